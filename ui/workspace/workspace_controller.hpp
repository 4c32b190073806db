#pragma once

#include "base/app_error.hpp"
#include "ui/areas/workspace_area.hpp"
#include "ui/common/workspace.hpp"
#include "ui/settings/settings_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <functional>

namespace norva::ui {

/// Fills a freshly opened demo store with the demo workspace's records.
using DemoSeeder = std::function<Status(Store&)>;

/// The Workspace area (QML `Workspace`): the demo workspace and the backups. After each switch (a
/// reset included) every page registered with `navigation` rebuilds from the store now in use and
/// empties its editors, then the option lists, the priority and media values and the Projects and
/// Operations views.
class WorkspaceController final : public ui::WorkspaceArea {
    Q_OBJECT

  public:
    WorkspaceController(ui::AppWindowState& window, Workspace& workspace, Navigation& navigation,
                        SettingsController& settings, DemoSeeder seed, QObject* parent = nullptr);

    /// Set the user's store aside (still open) and work on a new in-memory store
    /// filled by the seeder. Does nothing while the demo is open; a failure changes nothing.
    void open_demo() override;
    /// Fill the demo store again (only while the demo is open).
    void reset_demo() override;
    /// Put the user's store back, drop the demo store and reload the preferences.
    void exit_demo() override;
    /// Back the open store up now, keeping the Settings area's `backup_retention` (1..30)
    /// copies.
    void create_backup() override;

  private:
    /// What a switch of stores forgets, then every page rebuilt.
    void after_switch();
    /// Every registered page rebuilt from the store in use (each empties its editors), then
    /// the option lists and the Projects and Operations views. The status line is emptied
    /// first, so what it says afterwards is what a rebuild could not read.
    void rebuild_pages();
    /// Say `done` in the status line; after what a rebuild could not read, when it failed.
    void say_switched(const QString& done);
    /// Close the window's cell editor and hide confirmations, which name records by id.
    void forget_pending_edits();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation& m_navigation;
    SettingsController& m_settings;
    DemoSeeder m_seed;
};

} // namespace norva::ui
