#include "ui/app/shell.hpp"

#include "db/options.hpp"
#include "db/settings.hpp"
#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/window/status_line.hpp"

#include <QTimer>

#include <utility>
#include <vector>

namespace norva::ui {
namespace {

/// More server rows than the tallest window shows at the grid's row height: the first frame's
/// grid gets these, the others follow right after it.
constexpr std::size_t kFirstFrameServerRows = 120;

QList<double> widths_of(const std::vector<float>& widths) {
    QList<double> out;
    for (float width : widths)
        out.append(width);
    return out;
}

} // namespace

Shell::Shell(ui::AppWindowState& window, Workspace& workspace, const PlatformServices& services,
             DemoSeeder seed)
    // The clipboard keeps the Ports area, built later, only to tell it what a browser action
    // came to: it calls nothing on it while the shell is being built.
    : m_window(window), m_workspace(workspace), m_navigation(window),
      m_clipboard(window, services, m_ports), m_inventory(window, workspace, services, m_clipboard),
      m_servers(window, workspace, m_navigation, m_inventory), m_sites(window, workspace),
      m_work(window, workspace), m_settings(window, workspace, m_sites, m_servers),
      m_appearance(window, workspace, m_settings),
      m_workspace_controller(window, workspace, m_navigation, m_settings, std::move(seed)),
      m_ports(window, workspace, m_servers),
      m_import(window, workspace, m_servers, m_sites, qt_import_file_dialogs()),
      m_guide(window, m_import, m_servers),
      m_relationships(window, workspace, m_navigation, m_servers, m_inventory),
      m_due(window, workspace, m_navigation, m_inventory, m_work) {
    m_navigation.register_page(ui::Page::Servers, m_servers);
    m_navigation.register_page(ui::Page::Services, m_inventory);
    m_navigation.register_page(ui::Page::Domains, m_inventory);
    ui::InventoryArea::provide_instance(&m_inventory);
    m_navigation.register_page(ui::Page::Sites, m_sites);
    ui::SitesArea::provide_instance(&m_sites);
    m_navigation.register_page(ui::Page::Work, m_work);
    ui::WorkArea::provide_instance(&m_work);
    ui::ImportArea::provide_instance(&m_import);
    ui::SettingsArea::provide_instance(&m_settings);
    ui::AppearanceArea::provide_instance(&m_appearance);
    ui::GuideArea::provide_instance(&m_guide);
    ui::WorkspaceArea::provide_instance(&m_workspace_controller);
    ui::ClipboardArea::provide_instance(&m_clipboard);
    m_navigation.register_page(ui::Page::Businesses, m_relationships);
    m_navigation.register_page(ui::Page::Connections, m_relationships);
    ui::RelationshipsArea::provide_instance(&m_relationships);
    ui::ServersArea::provide_instance(&m_servers);
    ui::PortsArea::provide_instance(&m_ports);
    m_navigation.register_page(ui::Page::Due, m_due);
    ui::DueArea::provide_instance(&m_due);
    // One watch for every list that follows the store.
    m_store_watch = std::make_unique<StoreWatch>(m_workspace, services.timers);
}

Shell::~Shell() {
    ui::SitesArea::provide_instance(nullptr);
    ui::InventoryArea::provide_instance(nullptr);
    ui::WorkArea::provide_instance(nullptr);
    ui::ImportArea::provide_instance(nullptr);
    ui::SettingsArea::provide_instance(nullptr);
    ui::AppearanceArea::provide_instance(nullptr);
    ui::GuideArea::provide_instance(nullptr);
    ui::WorkspaceArea::provide_instance(nullptr);
    ui::ClipboardArea::provide_instance(nullptr);
    ui::RelationshipsArea::provide_instance(nullptr);
    ui::ServersArea::provide_instance(nullptr);
    ui::PortsArea::provide_instance(nullptr);
    ui::DueArea::provide_instance(nullptr);
}

Status Shell::load() {
    NORVA_CHECK(load_first_page());
    return load_other_pages();
}

Status Shell::load_first_page() {
    Store& store = m_workspace.store();
    OptionsController& options = m_settings.options();
    options.load_preferences();
    m_servers.set_server_column_widths(widths_of(load_column_widths(store)));

    NORVA_CHECK(options.load_views());

    // Columns fitted on open are fitted to every row, so then every row comes first.
    NORVA_CHECK(
        m_servers.refresh(m_window.fit_columns_on_open() ? kAllServerRows : kFirstFrameServerRows));
    NORVA_CHECK(m_sites.refresh());
    // The sidebar shows the overdue count from the start.
    NORVA_CHECK(m_due.refresh());
    NORVA_CHECK(options.refresh());
    // Fitted for this session only: the saved widths stay those the user last set.
    if (m_window.fit_columns_on_open())
        m_servers.fit_columns_to_rows();

    // The refresh counts hidden servers too: a store holding only hidden ones opens without
    // the guide.
    m_window.set_show_guide(!m_servers.has_servers());
    // Said at once, not at the first refused save: in the status line, and by the notice
    // that stays while the file is in use.
    m_window.set_store_read_only(store.is_read_only());
    if (store.is_read_only())
        show_status(m_window, kReadOnlyStoreMessage);
    return {};
}

Status Shell::load_other_pages() {
    if (m_other_pages_loaded)
        return {};
    m_other_pages_loaded = true;
    // The server rows the first frame had no room for, after those it showed.
    NORVA_CHECK(m_servers.refresh());
    // The Work editor's scope choices list every server and resource: with a large estate,
    // the longest part of the start that no first page shows.
    m_work.blank_editor();
    NORVA_CHECK(m_work.refresh());
    // Not a start-up failure: entering the Services or Domains page rebuilds them again and
    // reports what fails there.
    (void)m_inventory.refresh();
    return {};
}

void Shell::window_shown() {
    // Once the first frame is out, ahead of anything queued after it: the pages not shown are
    // ready by the time they can be opened, and the frame itself never waits for them.
    QTimer::singleShot(0, &m_servers, [this] {
        if (Status loaded = load_other_pages(); !loaded)
            show_status(m_window, loaded.error());
    });
    m_relationships.read_ahead();
}

} // namespace norva::ui
