#pragma once

#include "base/app_error.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/areas/settings_area.hpp"
#include "ui/areas/sites_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

namespace norva::ui {

/// The option lists (environment and status choices, tag suggestions, custom field names),
/// the saved preferences, and the Projects and Operations views with their priority and media
/// values, as the window and the Settings area show them. Adding and removing priority and
/// media values never writes the status line and drops every refusal. Each value list is kept
/// row by row by label, and its chosen value by label, so a list that changes under the
/// drop-down never changes what Remove acts on.
class OptionsController {
  public:
    OptionsController(ui::AppWindowState& window, ui::SettingsArea& settings, ui::SitesArea& sites,
                      ui::ServersArea& servers, Workspace& workspace);

    /// Reload the option lists from the store in use (see refresh_option_lists).
    [[nodiscard]] Status refresh();
    /// Read the lists again after a write made elsewhere (another page, an import, another
    /// program): the choices and custom field names (see show_option_lists: the editors keep
    /// what they show) and the Projects and Operations views with their values, row by row.
    [[nodiscard]] Status follow_store();
    /// Put the store's saved preferences into the window and the Settings area (reading them
    /// cannot fail: missing or unreadable values take their defaults).
    void load_preferences();
    /// Reload the project and operation rows and the priority and media values from the store
    /// in use. Nothing is set unless every read succeeds, so a failure keeps what was shown.
    [[nodiscard]] Status load_views();

    /// Append the trimmed label (colour "#126a57") unless it is blank or listed already (ASCII
    /// letters compared without case); the list and the entry field change only when the store
    /// took it. The chosen value stays chosen.
    void add_priority_option(const QString& label);
    /// Remove the value labelled `chosen` (exactly as listed) while more than one is listed;
    /// the entry leaves the list only when the store deleted it, and the value that takes its
    /// place (the one before it, when it was the last) becomes the chosen one. A label that is
    /// not listed removes nothing.
    void delete_priority_option(const QString& chosen);
    /// As add_priority_option, for the media values (no colour).
    void add_media_option(const QString& label);
    /// As delete_priority_option, for the media values.
    void delete_media_option(const QString& chosen);

  private:
    ui::AppWindowState& m_window;
    ui::SettingsArea& m_settings;
    ui::SitesArea& m_sites;
    ui::ServersArea& m_servers;
    Workspace& m_workspace;
};

} // namespace norva::ui
