#pragma once

#include "base/app_error.hpp"
#include "shell/navigation.hpp"
#include "shell/options_controller.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"

#include <QObject>

#include <functional>

namespace norva::shell {

/// Fills a freshly opened demo store with the demo workspace's records.
using DemoSeeder = std::function<Status(Store&)>;

/// The demo workspace and the backups: serves open_demo, reset_demo, exit_demo and
/// create_backup. After each switch (a reset included) every page registered with
/// `navigation` rebuilds from the store now in use and empties its editors, then the option
/// lists, the priority and media values and the Projects and Operations views.
class WorkspaceController : public QObject {
    Q_OBJECT

  public:
    WorkspaceController(ui::AppWindowState& window, Workspace& workspace, Navigation& navigation,
                        OptionsController& options, DemoSeeder seed, QObject* parent = nullptr);

    /// open_demo: set the user's store aside (still open) and work on a new in-memory store
    /// filled by the seeder. Does nothing while the demo is open; a failure changes nothing.
    void open_demo();
    /// reset_demo: fill the demo store again (only while the demo is open).
    void reset_demo();
    /// exit_demo: put the user's store back, drop the demo store and reload the preferences.
    void exit_demo();
    /// create_backup: back the open store up now, keeping `backup_retention` (1..30) copies.
    void create_backup();

  private:
    /// What a switch of stores forgets, then every page rebuilt.
    void after_switch();
    /// Every registered page rebuilt from the store in use (each empties its editors), then
    /// the option lists and the Projects and Operations views.
    void rebuild_pages();
    /// Close the window's cell editor and hide confirmations, which name records by id.
    void forget_pending_edits();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation& m_navigation;
    OptionsController& m_options;
    DemoSeeder m_seed;
};

} // namespace norva::shell
