#pragma once

#include "tables/table_rows.hpp"
#include "work/work_items.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The work inbox in memory: its search and filters, its four orders, and the rows of its two
/// views (the six-column table and the cards).
namespace norva {

/// What the work inbox remembers: the search as typed, the kind and status choices (0 all,
/// else the kind's or status's index plus 1), the sort choice (0 the store's order, 1 priority,
/// 2 due date, 3 status, 4 title) and the table's column sort key (-1 none).
struct WorkListState {
    std::string search;
    std::int32_t kind_filter = 0;
    std::int32_t status_filter = 0;
    std::int32_t sort = 0;
    std::int32_t table_sort = -1;
};

/// "Change", "Task", ... and "Inbox", "Planned", "In progress", ...
[[nodiscard]] std::string_view work_kind_label(WorkKind kind);
[[nodiscard]] std::string_view work_status_label(WorkStatus status);
/// "Overdue", "Due today", "Due soon", "Scheduled", "Flexible", "No due date".
[[nodiscard]] std::string_view due_state_label(DueState state);

/// The kind or status at a chooser row (0..6); nothing for any other row.
[[nodiscard]] std::optional<WorkKind> work_kind_at(std::int64_t index);
[[nodiscard]] std::optional<WorkStatus> work_status_at(std::int64_t index);

/// The items that pass the kind and status filters and whose title, owner or notes contain
/// the query (trimmed and lower-cased by the caller with `text::lower_for_search`; empty keeps
/// every item), in their order.
[[nodiscard]] std::vector<WorkItem> filter_work_items(std::span<const WorkItem> items,
                                                      const WorkListState& state,
                                                      std::string_view lowered_query);

/// Sort stably by the inbox's sort choice: 1 priority text, 2 due text with undated items last,
/// 3 status in status order, 4 title; each then by title and id (texts without regard to
/// case). Any other choice keeps the order given.
void sort_work_items(std::vector<WorkItem>& items, std::int32_t sort);
/// Whether `sort_work_items` orders the items by the sort choice `sort` (else it keeps them).
[[nodiscard]] bool work_sort_orders_items(std::int32_t sort);

/// Number of columns of the work table: Title, Type, Owner, Status, Priority, Due date.
inline constexpr std::size_t kWorkTableColumns = 6;

/// Whether a column sort key names a column of the work table (0 to 11); a key past its
/// columns would order every row by id alone.
[[nodiscard]] bool work_table_sort_accepted(std::int32_t key);

/// One work card, its texts as the card shows them.
struct WorkCardData {
    std::string checklist; ///< "2/5 checked"
    std::string due_at;
    std::string due_label;
    std::string kind_label;
    std::string owner;
    std::string priority;
    /// The kinds in the scope, short: "1P · 2S · 1Svc · 1D · 1B · 3A" (projects, servers,
    /// services, domains, businesses, project assets), only those present; "No scope".
    std::string scope;
    /// The same in whole words: "Scope: 1 project, 2 servers, 3 project assets".
    std::string scope_words;
    std::string status_label;
    std::string title;
    std::int64_t id = 0;
    /// The item's status word ("in_progress").
    std::string status;
    /// The one status change the card offers: its button's label ("Start", "Done", "Resume"
    /// or "Reopen") and the status word it sets.
    std::string next_status_label;
    std::string next_status;
    /// "Block" applies: ready or in-progress work.
    bool can_block = false;

    bool operator==(const WorkCardData&) const = default;
};

/// The status change a card offers from `status`: in-progress work is done, blocked work
/// resumes, finished (done or cancelled) work is reopened as planned, and anything else starts.
struct WorkStatusChange {
    std::string_view label;
    WorkStatus status = WorkStatus::InProgress;

    bool operator==(const WorkStatusChange&) const = default;
};
[[nodiscard]] WorkStatusChange work_card_status_change(WorkStatus status);
/// Whether work of `status` can be blocked from its card: ready or in progress.
[[nodiscard]] bool work_card_can_block(WorkStatus status);

[[nodiscard]] WorkCardData work_card(const WorkItem& item);
/// The six cells of the item's table row.
[[nodiscard]] GridRowData work_grid_row(const WorkItem& item);

/// Both views of the inbox, built from the active items.
struct WorkPageView {
    std::vector<WorkCardData> cards; ///< in the inbox's order
    std::vector<GridRowData> rows;   ///< the same items, then sorted by the table's key
};

/// Filter with the state's search (trimmed, lower-cased) and choices, sort by its sort
/// choice, and convert; the table rows are then sorted by the state's column key when the
/// table accepts it.
[[nodiscard]] WorkPageView build_work_page(std::span<const WorkItem> items,
                                           const WorkListState& state);

} // namespace norva
