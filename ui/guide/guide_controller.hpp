#pragma once

#include "ui/areas/guide_area.hpp"
#include "ui/import/import_controller.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/window/app_window_state.hpp"

namespace norva::ui {

/// The Guide area (QML `Guide`): the first-run guide's ways in and out. Its flag is the
/// window's `show_guide`; the import dialog it opens is the Import area's, the server editor the
/// Servers area's.
class GuideController final : public ui::GuideArea {
    Q_OBJECT

  public:
    GuideController(ui::AppWindowState& window, ImportController& import,
                    ServersController& servers, QObject* parent = nullptr);

    void open_guide() override;
    void close_guide() override;
    /// Close the guide and open the server editor beside the Servers page.
    void add_first_server() override;
    /// Close the guide and open the import dialog for servers afresh: its kind, its defaults
    /// and an empty path, so nothing of an earlier import reaches this one.
    void import_table() override;

  private:
    ui::AppWindowState& m_window;
    ImportController& m_import;
    ServersController& m_servers;
};

} // namespace norva::ui
