#pragma once

#include "base/app_error.hpp"
#include "ui/appearance/appearance_controller.hpp"
#include "ui/clipboard/clipboard_controller.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/common/store_watch.hpp"
#include "ui/common/workspace.hpp"
#include "ui/due/due_controller.hpp"
#include "ui/guide/guide_controller.hpp"
#include "ui/import/import_controller.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/ports/ports_controller.hpp"
#include "ui/relationships/relationships_controller.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/settings/settings_controller.hpp"
#include "ui/sites/sites_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"
#include "ui/work/work_controller.hpp"
#include "ui/workspace/workspace_controller.hpp"

#include <memory>

namespace norva::ui {

/// Every controller of one window, connected to the window's callbacks when built, and the
/// loading of the window's first contents. The controllers of the areas are the areas' QML
/// types: while the shell lives, QML engines are handed them (`Sites`, ...). A page joins by adding
/// its controller here: a member built after `m_navigation` (and after any controller it calls),
/// registered with `m_navigation` for its page numbers in the constructor, and its first refresh in
/// `load_other_pages` (or in `load_first_page` when the first frame shows what it reads).
/// What the status line says from the start when the workspace file can only be read.
inline const QString kReadOnlyStoreMessage =
    QStringLiteral("The workspace file is read-only: changes cannot be saved");

class Shell {
  public:
    Shell(ui::AppWindowState& window, Workspace& workspace, const PlatformServices& services,
          DemoSeeder seed = {});
    /// The areas' QML types are handed out no more.
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    /// Put the saved preferences, the column widths and the first contents of the list models
    /// into the window; the first-run guide opens when the store holds no server at all.
    /// Returns the first failure (loading the preferences themselves cannot fail).
    /// `load_first_page`, then `load_other_pages`.
    [[nodiscard]] Status load();
    /// What the window's first frame shows: the preferences, the first page (of the servers
    /// grid, the rows a window can show), the sidebar.
    [[nodiscard]] Status load_first_page();
    /// The rest of the servers grid and the first contents of the pages not shown at start;
    /// once (later calls do nothing).
    [[nodiscard]] Status load_other_pages();
    /// The window has drawn its first frame: the pages not loaded before it are loaded at the
    /// event loop's next turn, and the Connections page reads ahead, in the background, what
    /// its first opening would otherwise wait for.
    void window_shown();

    [[nodiscard]] Navigation& navigation() { return m_navigation; }
    [[nodiscard]] ServersController& servers() { return m_servers; }
    [[nodiscard]] SettingsController& settings() { return m_settings; }
    [[nodiscard]] OptionsController& options() { return m_settings.options(); }
    [[nodiscard]] InventoryController& inventory() { return m_inventory; }
    [[nodiscard]] SitesController& sites() { return m_sites; }
    [[nodiscard]] WorkController& work() { return m_work; }
    [[nodiscard]] PortsController& ports() { return m_ports; }
    [[nodiscard]] ImportController& import_controller() { return m_import; }
    [[nodiscard]] AppearanceController& appearance() { return m_appearance; }
    [[nodiscard]] GuideController& guide() { return m_guide; }
    [[nodiscard]] WorkspaceController& workspace_controller() { return m_workspace_controller; }
    [[nodiscard]] ClipboardController& clipboard() { return m_clipboard; }
    [[nodiscard]] RelationshipsController& relationships() { return m_relationships; }
    [[nodiscard]] DueController& due() { return m_due; }

  private:
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    Navigation m_navigation;
    ClipboardController m_clipboard;
    InventoryController m_inventory;
    ServersController m_servers;
    SitesController m_sites;
    WorkController m_work;
    SettingsController m_settings;
    AppearanceController m_appearance;
    WorkspaceController m_workspace_controller;
    PortsController m_ports;
    ImportController m_import;
    GuideController m_guide;
    RelationshipsController m_relationships;
    DueController m_due;
    // The workspace's one watch of the store, which the lists above follow; it stops before
    // they go.
    std::unique_ptr<StoreWatch> m_store_watch;
    bool m_other_pages_loaded = false;
};

} // namespace norva::ui
