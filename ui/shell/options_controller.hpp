#pragma once

#include "areas/servers_area.hpp"
#include "areas/sites_area.hpp"
#include "base/app_error.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

namespace norva::shell {

/// The option lists (environment and status choices, tag suggestions, custom field names),
/// the saved preferences, and the Projects and Operations views with their priority and media
/// values, as the window shows them. Serves the callbacks that add and remove priority and
/// media values; those four never write the status line and drop every refusal.
class OptionsController : public QObject {
    Q_OBJECT

  public:
    OptionsController(ui::AppWindowState& window, ui::SitesArea& sites, ui::ServersArea& servers,
                      Workspace& workspace, QObject* parent = nullptr);

    /// Reload the option lists from the store in use (see refresh_option_lists).
    [[nodiscard]] Status refresh();
    /// Put the store's saved preferences into the window (reading them cannot fail: missing
    /// or unreadable values take their defaults).
    void load_preferences();
    /// Reload the project and operation rows and the priority and media values from the store
    /// in use. Nothing is set unless every read succeeds, so a failure keeps what was shown.
    [[nodiscard]] Status load_views();

    /// add_priority_option: append the trimmed label (colour "#126a57") unless it is blank or
    /// listed already (ASCII letters compared without case); the list and the entry field
    /// change only when the store took it.
    void add_priority_option(const QString& label);
    /// delete_priority_option: remove the value at `index` (a negative one counts as 0) while
    /// more than one is listed; the entry leaves the list only when the store deleted it.
    void delete_priority_option(int index);
    /// add_media_option: as add_priority_option, for the media values (no colour).
    void add_media_option(const QString& label);
    /// delete_media_option: as delete_priority_option, for the media values.
    void delete_media_option(int index);

  private:
    ui::AppWindowState& m_window;
    ui::SitesArea& m_sites;
    ui::ServersArea& m_servers;
    Workspace& m_workspace;
};

} // namespace norva::shell
