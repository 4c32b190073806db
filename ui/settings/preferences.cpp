/*
 * Copies a set of already loaded preferences into the properties of the window and the Settings
 * area, without touching the store.
 */
#include "ui/settings/preferences.hpp"

namespace norva::ui {

// Each call sets all eight properties, whatever they held before, so a value changed there but not
// yet in `preferences` is replaced.
void apply_preferences(ui::AppWindowState& window, ui::SettingsArea& settings,
                       const Preferences& preferences) {
    // load_settings clamps every value into its small range, so the narrowing is exact.
    window.set_theme_index(static_cast<int>(preferences.theme_index));
    window.set_font_size_step(static_cast<int>(preferences.font_size_step));
    window.set_table_density(static_cast<int>(preferences.table_density));
    window.set_show_cell_tooltips(preferences.show_cell_tooltips);
    window.set_fit_columns_on_open(preferences.fit_columns_on_open);
    window.set_site_fit_columns_on_open(preferences.site_fit_columns_on_open);
    settings.set_import_duplicate_policy(static_cast<int>(preferences.import_duplicate_policy));
    settings.set_backup_retention(static_cast<int>(preferences.backup_retention));
}

} // namespace norva::ui
