#pragma once

#include "base/app_error.hpp"
#include "due/due_list.hpp"
#include "ui/areas/due_area.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/page_navigator.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/work/work_controller.hpp"

#include <QList>

#include <optional>
#include <string>
#include <vector>

namespace norva::ui {

/// The window's rows of a due list, each keyed by its record and reason.
[[nodiscard]] QList<DueListRow> due_window_rows(const std::vector<DueRow>& rows);

/// The Due area (QML `Due`): what falls due across the workspace, nearest first, read at
/// start-up, on entering the page, when the workspace switches and whenever anything has
/// written to the store (any page, an import, another program) or the day has turned since the
/// last read, so the sidebar's count of late rows is current from any page. A row opens its
/// record where it lives: an entry on the Services or Domains page, a work item in the Work
/// editor.
class DueController final : public ui::DueArea, public PageController {
    Q_OBJECT

  public:
    DueController(ui::AppWindowState& window, Workspace& workspace, PageNavigator& navigator,
                  InventoryController& inventory, WorkController& work, QObject* parent = nullptr);

    /// The one place today's date comes from ("YYYY-MM-DD"); tests hand in a fixed one.
    void set_today_source(TodaySource today);

    /// Read the due list again; rows stay in place where their record and reason do.
    [[nodiscard]] Status refresh();

    /// Read the list again when the store's mark or today's date differs from the last read's;
    /// a failure goes to the status line, as a refresh's does. Runs at each change of the store
    /// the workspace's watch tells, and at the turn of the day.
    void follow_store();

    void refresh_due() override;
    void open_due_record(int record_kind, qint64 id) override;

    void enter_page(int page) override;
    void workspace_switched() override;

  private:
    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    PageNavigator& m_navigator;
    InventoryController& m_inventory;
    WorkController& m_work;
    TodaySource m_today;
    /// The store's mark and the date of the last read; empty before the first.
    std::optional<StoreChangeMark> m_mark;
    std::string m_read_on;
};

} // namespace norva::ui
