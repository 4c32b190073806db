/*
 * Treats an appearance change as a small transaction on the window's live values. Opening takes a
 * snapshot, a previewed change raises the pending flag, and closing either saves through the
 * settings controller or writes the snapshot back. The flag can outlive the popup; a successful
 * save or a store switch clears it.
 */
#include "ui/appearance/appearance_controller.hpp"

namespace norva::ui {

AppearanceController::AppearanceController(ui::AppWindowState& window, Workspace& workspace,
                                           SettingsController& settings, QObject* parent)
    : ui::AppearanceArea(parent), m_window(window), m_settings(settings) {
    // The previewed choices belonged to the store that was in use. The switch puts the stored
    // preferences back into the window (see WorkspaceController), so what it shows then is no
    // preview.
    connect(&workspace, &Workspace::store_switched, this,
            [this] { set_appearance_preview_pending(false); });
}

void AppearanceController::open_appearance() {
    // Taken before the message is cleared below, so that cancelling can bring the old one back.
    m_remembered = {.theme_index = m_window.theme_index(),
                    .font_size_step = m_window.font_size_step(),
                    .table_density = m_window.table_density(),
                    .preview_pending = appearance_preview_pending(),
                    .status = appearance_status(),
                    .status_is_error = appearance_status_is_error()};
    set_appearance_status(QString());
    set_appearance_status_is_error(false);
    set_appearance_open(true);
}

void AppearanceController::preview_changed() {
    set_appearance_preview_pending(true);
    set_appearance_status(QString());
    set_appearance_status_is_error(false);
}

void AppearanceController::apply_appearance() {
    m_settings.save_preferences();
    // The save's outcome is read from the window's status line, so this must come straight after
    // it. On an error the pending flag stays up.
    set_appearance_status(m_window.status_text());
    set_appearance_status_is_error(m_window.status_is_error());
    if (m_window.status_is_error())
        return;
    set_appearance_preview_pending(false);
    set_appearance_open(false);
}

void AppearanceController::cancel_appearance() {
    m_window.set_theme_index(m_remembered.theme_index);
    m_window.set_font_size_step(m_remembered.font_size_step);
    m_window.set_table_density(m_remembered.table_density);
    // A preview already pending at opening is pending again after a cancel, since its values
    // return too.
    set_appearance_preview_pending(m_remembered.preview_pending);
    set_appearance_status(m_remembered.status);
    set_appearance_status_is_error(m_remembered.status_is_error);
    set_appearance_open(false);
}

} // namespace norva::ui
