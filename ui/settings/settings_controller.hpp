#pragma once

#include "ui/areas/settings_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/settings/options_controller.hpp"
#include "ui/sites/sites_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

namespace norva::ui {

/// The Settings area (QML `Settings`): saving the preferences, adding managed choices, tag
/// suggestions and custom server fields, the priority and media values of the Projects and
/// Operations views, and the two preferences that other pages store on their own (the text
/// size step and the fit-columns flags). Owns the page's entry fields and the option lists it
/// shows (through its OptionsController). Each action reports its outcome in the status line
/// except where a line below says otherwise.
class SettingsController final : public ui::SettingsArea {
    Q_OBJECT

  public:
    SettingsController(ui::AppWindowState& window, Workspace& workspace, SitesController& sites,
                       ServersController& servers, QObject* parent = nullptr);

    /// The option lists, the saved preferences and the Projects and Operations views.
    [[nodiscard]] OptionsController& options() { return m_options; }

    // The area's actions.

    /// Clamp the window's theme, text size step and row spacing (0..4, 1..3, 0..2) and the
    /// area's duplicate policy (1 or 2 kept, anything else 0) and backups kept (1..30), store
    /// them with the window's tooltips and fit-columns flags over the stored preferences in one
    /// save, then show the clamped values and report "Preferences saved". A failure shows the
    /// store's error and changes no value shown.
    void save_preferences() override;
    /// Store the step clamped to 1..3 and show it. Silent: a failure changes nothing.
    void set_font_size_step(int step) override;
    /// Store both fit-columns flags; a failure puts the stored flags back into the window and
    /// shows the error.
    void set_fit_columns_on_open(bool servers, bool sites) override;
    /// A label blank after trimming is ignored. Otherwise add an environment choice
    /// ("neutral", "slate", not the default), empty the entry field, reload the option lists
    /// and report "Managed choice added"; a refusal shows the store's message.
    void add_environment_choice() override;
    /// As add_environment_choice, for a status choice.
    void add_status_choice() override;
    /// As add_environment_choice, for a tag suggestion ("Tag suggestion added").
    void add_tag_suggestion() override;
    /// Add a visible server column of the chosen type (1 number, 2 date, 3 url, 4 boolean,
    /// anything else text) with an empty default, empty the name field (the type stays),
    /// rebuild the Servers page and the option lists and report "Custom field added"; the
    /// store judges the name.
    void add_custom_column() override;
    /// See OptionsController::add_priority_option, with the entry field's text.
    void add_priority_option() override;
    /// See OptionsController::delete_priority_option, with the chosen value.
    void delete_priority_option() override;
    void add_media_option() override;
    void delete_media_option() override;

  private:
    /// Add a choice of `kind` with the label typed; true when the store took it.
    bool add_choice(std::string_view kind, const QString& label);

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    ServersController& m_servers;
    OptionsController m_options;
};

} // namespace norva::ui
