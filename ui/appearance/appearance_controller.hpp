#pragma once

#include "ui/areas/appearance_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/settings/settings_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

namespace norva::ui {

/// The Appearance area (QML `Appearance`): the popup that previews the theme, the text size
/// and the row spacing on the window itself, and the preview state the Settings page shares.
/// Storing goes through the Settings area's save, so both save the same preferences.
class AppearanceController final : public ui::AppearanceArea {
    Q_OBJECT

  public:
    /// A switch of `workspace`'s store (a restore, the demo opened or closed) ends a preview,
    /// its look put back to the stored one by the switch: the Settings footer then says the
    /// switch's outcome, not "Preview only". A refused restore switches nothing, and a preview
    /// stays one.
    AppearanceController(ui::AppWindowState& window, Workspace& workspace,
                         SettingsController& settings, QObject* parent = nullptr);

    /// Remember the window's theme, text size and row spacing and the preview state, clear the
    /// popup's message and open the popup.
    void open_appearance() override;
    /// The shown values are a preview not saved yet; the popup's message goes.
    void preview_changed() override;
    /// Save every preference (see SettingsController::save_preferences) and show the status
    /// line's outcome in the popup's footer. A success ends the preview and closes the popup;
    /// a failure keeps it open with the error.
    void apply_appearance() override;
    /// Put back the values remembered at opening, the message and the preview state included,
    /// and close the popup.
    void cancel_appearance() override;

  private:
    /// What the window showed when the popup opened.
    struct Remembered {
        int theme_index = 0;
        int font_size_step = 2;
        int table_density = 1;
        bool preview_pending = false;
        QString status;
        bool status_is_error = false;
    };

    ui::AppWindowState& m_window;
    SettingsController& m_settings;
    Remembered m_remembered;
};

} // namespace norva::ui
