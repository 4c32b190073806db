#include "ui/due/due_controller.hpp"

#include "ui/common/page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/window/status_line.hpp"
#include "work/work_items.hpp"

#include <algorithm>
#include <utility>

namespace norva::ui {

QList<DueListRow> due_window_rows(const std::vector<DueRow>& rows) {
    QList<DueListRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    bool unverified_opened = false;
    for (const DueRow& row : rows) {
        DueListRow shown;
        shown.date = to_qstring(row.date);
        shown.what = to_qstring(row.what);
        if (row.alike_entries > 0)
            shown.what += QStringLiteral(" · %1 alike entries").arg(row.alike_entries + 1);
        shown.opens_unverified = is_never_verified(row) && !std::exchange(unverified_opened, true);
        shown.name = isolated_name(row.name);
        shown.days_text = to_qstring(due_days_text(row.days_left));
        shown.overdue = is_overdue(row);
        shown.record_kind = static_cast<int>(row.record_kind);
        shown.record_id = row.record_id;
        // A record is listed at most once for each reason, and each kind of record has ids of
        // its own: the three together name the row.
        shown.key = (row.record_id * 3 + static_cast<qint64>(row.record_kind)) * 4 +
                    static_cast<qint64>(row.reason);
        out.append(std::move(shown));
    }
    return out;
}

DueController::DueController(ui::AppWindowState& window, Workspace& workspace,
                             PageNavigator& navigator, InventoryController& inventory,
                             WorkController& work, QObject* parent)
    : DueArea(parent), m_window(window), m_workspace(workspace), m_navigator(navigator),
      m_inventory(inventory), m_work(work), m_today(local_today) {
    // The list is read again when the store or the date moved, so the sidebar's late count
    // follows a write from any page and the turn of a day.
    connect(&workspace, &Workspace::store_changed, this, &DueController::follow_store);
    connect(&workspace, &Workspace::day_turned, this, &DueController::follow_store);
}

void DueController::set_today_source(TodaySource today) {
    m_today = std::move(today);
}

Status DueController::refresh() {
    const std::string today_text = m_today();
    const auto today = read_due_date(today_text);
    if (!today)
        return fail(invalid("Today's date cannot be read: " + today_text));
    NORVA_TRY(const StoreChangeMark mark, m_workspace.store().change_mark());
    NORVA_TRY(const std::vector<DueRow> rows, list_due(m_workspace.store(), *today));
    m_mark = mark;
    m_read_on = today_text;
    due_rows()->update_by_key(due_window_rows(rows), &DueListRow::key);
    set_due_row_count(static_cast<int>(rows.size()));
    set_overdue_count(static_cast<int>(count_overdue(rows)));
    set_unverified_row_count(static_cast<int>(std::ranges::count_if(rows, is_never_verified)));
    return {};
}

void DueController::follow_store() {
    const Result<StoreChangeMark> mark = m_workspace.store().change_mark();
    if (!mark || (m_mark && *mark == *m_mark && m_read_on == m_today()))
        return;
    // A read that fails is told once, and tried again at the next change.
    m_mark = *mark;
    m_read_on = m_today();
    refresh_due();
}

void DueController::refresh_due() {
    report_failure(m_window, refresh());
}

void DueController::open_due_record(int record_kind, qint64 id) {
    switch (static_cast<DueRecordKind>(record_kind)) {
    case DueRecordKind::Service:
    case DueRecordKind::Domain: {
        const int page = record_kind == static_cast<int>(DueRecordKind::Domain)
                             ? ui::Page::Domains
                             : ui::Page::Services;
        m_navigator.navigate(page);
        report_failure(m_window, m_inventory.open_record(page, id));
        return;
    }
    case DueRecordKind::WorkItem:
        m_navigator.navigate(ui::Page::Work);
        report_failure(m_window, m_work.open_record(ui::Page::Work, id));
        return;
    }
}

void DueController::enter_page(int) {
    refresh_due();
}

void DueController::workspace_switched() {
    // The other store's rows mean nothing here; a failed read leaves the list as it was and
    // says so.
    show_write_outcome(m_window, QString(), refresh());
}

} // namespace norva::ui
