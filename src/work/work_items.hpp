#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Work items: one piece of operational work with a status, a priority, an owner, optional
/// start and due texts, notes and a checklist (work_checklist.hpp). Only active (not archived)
/// items are listed, updated or have their status changed.
namespace norva {

/// What kind of work an item is. Stored as its lower-case word; the value is its index.
enum class WorkKind : std::int64_t {
    Change = 0,
    Task = 1,
    Renewal = 2,
    Incident = 3,
    Migration = 4,
    Launch = 5,
    Maintenance = 6,
};

/// Where a work item stands. Stored as its word ("in_progress" for `InProgress`).
enum class WorkStatus : std::int64_t {
    Inbox = 0,
    Planned = 1,
    Ready = 2,
    InProgress = 3,
    Blocked = 4,
    Done = 5,
    Cancelled = 6,
};

/// How close the due text is, against the local calendar date of the machine.
enum class DueState : std::int64_t {
    Overdue = 0,
    Today = 1,
    Soon = 2,      ///< within the next seven days (inclusive)
    Scheduled = 3, ///< a later calendar date
    Flexible = 4,  ///< a due text that is not a YYYY-MM-DD calendar date
    None = 5,      ///< no due text
};

/// One active work item as the work list shows it.
struct WorkItem {
    std::int64_t id = 0;
    std::string title;
    WorkKind kind = WorkKind::Task;
    WorkStatus status = WorkStatus::Inbox;
    std::string priority;
    std::string owner;
    std::string start_at;
    std::string due_at;
    std::string notes;
    std::int64_t position = 0; ///< the stored order within its status group
    std::int64_t checklist_total = 0;
    std::int64_t checklist_done = 0;
    std::int64_t project_count = 0;
    std::int64_t server_count = 0;
    std::int64_t asset_count = 0;
    /// The estate's resources in the scope that the editor lists: services, domains and
    /// businesses, hidden and archived ones included.
    std::int64_t service_count = 0;
    std::int64_t domain_count = 0;
    std::int64_t business_count = 0;
    DueState due_state = DueState::None;

    bool operator==(const WorkItem&) const = default;
};

/// What the editor hands over to save a work item.
struct WorkItemInput {
    std::string title;
    std::string priority;
    std::string owner;
    std::string start_at;
    std::string due_at;
    std::string notes;
    WorkKind kind = WorkKind::Change;
    WorkStatus status = WorkStatus::Inbox;
};

inline constexpr std::size_t kWorkTitleMax = 200;
inline constexpr std::size_t kWorkPriorityMax = 48;
inline constexpr std::size_t kWorkOwnerMax = 160;
inline constexpr std::size_t kWorkDateTextMax = 80;
inline constexpr std::size_t kWorkNotesMax = 4000;

/// Entry `index` of `texts`, or the first entry for an index outside them: the words and
/// labels of the enumerations below, whose stored values may come from an older file.
template <std::size_t N>
[[nodiscard]] std::string_view text_at(const std::array<std::string_view, N>& texts,
                                       std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return texts[0];
    return texts[static_cast<std::size_t>(index)];
}

/// The stored word of a kind or status ("in_progress", "task", ...). A value outside the
/// enumeration gives the word of the first value.
[[nodiscard]] std::string_view work_kind_word(WorkKind kind);
[[nodiscard]] std::string_view work_status_word(WorkStatus status);

/// The kind or status of exactly this word (case-sensitive, untrimmed); nothing otherwise.
[[nodiscard]] std::optional<WorkKind> parse_work_kind(std::string_view word);
[[nodiscard]] std::optional<WorkStatus> parse_work_status(std::string_view word);
/// The due state of this word; any other text, "none" included, gives `None`.
[[nodiscard]] DueState parse_due_state(std::string_view word);

/// Today's date on the machine's local calendar, as "YYYY-MM-DD".
[[nodiscard]] std::string local_today();

/// The active work items: the open ones first, then the done, then the cancelled ones, each
/// group by position, then id; with their checklist progress, scope counts and due state, the
/// due state taken against `today` ("YYYY-MM-DD").
[[nodiscard]] Result<std::vector<WorkItem>> list_work_items(Store& store, std::string_view today);
/// The same against `local_today()`.
[[nodiscard]] Result<std::vector<WorkItem>> list_work_items(Store& store);

/// Give item `id` of `items` (listed by `list_work_items`) the status `status` and move it to
/// where that list now puts it, as a fresh read after `set_work_status` would list them; false
/// when no item has that id.
bool apply_work_status(std::vector<WorkItem>& items, std::int64_t id, WorkStatus status);

/// Validate, then update the active item `id` or (without an id) create one and give its id.
/// Texts are trimmed; title 1..200 and priority 1..48 characters (`Validation`), owner up to
/// 160, start and due up to 80, notes up to 4000 (`InvalidImport`). `Done` is refused while the
/// item has open checklist items, and always for a new item (it starts with open steps).
/// An archived or missing item is a `Conflict` and nothing is written. `Ready` is refused while
/// the item's stored scope has impact nobody reviewed (as `save_work_item_with_scope` refuses
/// it). A new item is created
/// with its three starter checklist steps in one transaction: a failure leaves neither.
[[nodiscard]] Result<std::int64_t> save_work_item(Store& store, std::optional<std::int64_t> id,
                                                  const WorkItemInput& input);

/// Set the status of an active item. `Done` needs every checklist item completed (an empty
/// checklist counts as complete), `Ready` a scope without impact nobody reviewed; an archived
/// or missing item is a `Conflict`.
[[nodiscard]] Status set_work_status(Store& store, std::int64_t work_item_id, WorkStatus status);

/// Archive an item for good: true when it was active and is archived now; archiving one that is
/// archived already or missing changes nothing and gives false.
[[nodiscard]] Result<bool> archive_work_item(Store& store, std::int64_t work_item_id);

namespace work_detail {
/// `save_work_item` without a transaction of its own, for writes that go with others.
[[nodiscard]] Result<std::int64_t> write_work_item(sql::Db& db, std::optional<std::int64_t> id,
                                                   const WorkItemInput& input);
} // namespace work_detail

} // namespace norva
