/*
 * Turns work items into the two views of an inbox: items are filtered by kind, status and text,
 * sorted by one of four choices, and each one kept becomes a card and a table row.
 * `build_work_page` runs these steps in that order and then sorts the rows alone by a table
 * column, so both views hold the same items but may order them differently. Labels are looked up
 * by enum value in fixed arrays, whose sizes also bound the chooser rows. Nothing is remembered
 * between calls.
 */
#include "tables/work_list.hpp"

#include "base/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace norva {
namespace {

// Each label's position is the numeric value of its enumerator, so adding or reordering a kind
// needs the same change here. The array size is also the upper bound in `work_kind_at`; the status
// labels below work alike.
constexpr std::array<std::string_view, 7> kKindLabels = {
    "Change", "Task", "Renewal", "Incident", "Migration", "Launch", "Maintenance"};
constexpr std::array<std::string_view, 7> kStatusLabels = {
    "Inbox", "Planned", "Ready", "In progress", "Blocked", "Done", "Cancelled"};
constexpr std::array<std::string_view, 6> kDueLabels = {"Overdue",   "Due today", "Due soon",
                                                        "Scheduled", "Flexible",  "No due date"};

/// An item with its sort texts lower-cased once.
struct SortEntry {
    // Filled for sort 1 (priority) and sort 2 (due text); the other choices leave it empty and
    // never compare it.
    std::string key;
    std::string title;
    // Set under sort 2 only, to send blank due texts behind the dated ones.
    bool undated = false;
    std::int64_t status = 0;
    std::int64_t id = 0;
    // Position in the unsorted list, by which the item is fetched once the entries are in order.
    std::size_t index = 0;
};

/// One kind of the scope as the card counts it.
struct ScopeKind {
    // A pointer to member, so one loop can read every count of an item.
    std::int64_t WorkItem::*count;
    std::string_view letter;
    std::string_view one;
    std::string_view many;
};

constexpr std::array<ScopeKind, 6> kScopeKinds = {{
    {&WorkItem::project_count, "P", "project", "projects"},
    {&WorkItem::server_count, "S", "server", "servers"},
    {&WorkItem::service_count, "Svc", "service", "services"},
    {&WorkItem::domain_count, "D", "domain", "domains"},
    {&WorkItem::business_count, "B", "business", "businesses"},
    {&WorkItem::asset_count, "A", "project asset", "project assets"},
}};

/// The card's scope, short and in words. Only the kinds present are named: six kinds with
/// their zeros would not fit the card, and a zero says nothing the whole words leave out.
void set_scope_texts(WorkCardData& card, const WorkItem& item) {
    // One project and two servers give "1P · 2S" and "Scope: 1 project, 2 servers". Whether a text
    // is still empty decides if it gets its opening or a separator.
    for (const ScopeKind& kind : kScopeKinds) {
        const std::int64_t n = item.*kind.count;
        if (n == 0)
            continue;
        const std::string number = std::to_string(n);
        card.scope.append(card.scope.empty() ? "" : " · ").append(number).append(kind.letter);
        card.scope_words.append(card.scope_words.empty() ? "Scope: " : ", ")
            .append(number)
            .append(" ")
            .append(n == 1 ? kind.one : kind.many);
    }
    // Still empty here means that every count was zero.
    if (card.scope.empty()) {
        card.scope = "No scope";
        card.scope_words = "No scope yet";
    }
}

} // namespace

std::string_view work_kind_label(WorkKind kind) {
    return text_at(kKindLabels, static_cast<std::int64_t>(kind));
}

std::string_view work_status_label(WorkStatus status) {
    return text_at(kStatusLabels, static_cast<std::int64_t>(status));
}

std::string_view due_state_label(DueState state) {
    return text_at(kDueLabels, static_cast<std::int64_t>(state));
}

std::optional<WorkKind> work_kind_at(std::int64_t index) {
    // The range is checked before the cast, so a kind returned here always has a label.
    if (index < 0 || index >= static_cast<std::int64_t>(kKindLabels.size()))
        return std::nullopt;
    return static_cast<WorkKind>(index);
}

std::optional<WorkStatus> work_status_at(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(kStatusLabels.size()))
        return std::nullopt;
    return static_cast<WorkStatus>(index);
}

std::vector<WorkItem> filter_work_items(std::span<const WorkItem> items, const WorkListState& state,
                                        std::string_view lowered_query) {
    std::vector<WorkItem> kept;
    for (const WorkItem& item : items) {
        // Filters hold the index plus 1 because 0 means all: "Renewal" has index 2 and passes
        // under filter 3.
        if (state.kind_filter != 0 && state.kind_filter != static_cast<std::int32_t>(item.kind) + 1)
            continue;
        if (state.status_filter != 0 &&
            state.status_filter != static_cast<std::int32_t>(item.status) + 1)
            continue;
        // Each field is tested by itself, so a query cannot match across the end of the title and
        // the start of the owner.
        if (!lowered_query.empty() && !contains_lowered(item.title, lowered_query) &&
            !contains_lowered(item.owner, lowered_query) &&
            !contains_lowered(item.notes, lowered_query))
            continue;
        kept.push_back(item);
    }
    return kept;
}

bool work_sort_orders_items(std::int32_t sort) {
    return sort >= 1 && sort <= 4;
}

void sort_work_items(std::vector<WorkItem>& items, std::int32_t sort) {
    if (!work_sort_orders_items(sort))
        return;
    std::vector<SortEntry> entries;
    entries.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const WorkItem& item = items[i];
        SortEntry& e = entries.emplace_back();
        e.index = i;
        e.id = item.id;
        // Lowered for every choice, since the title settles ties in all of them.
        e.title = lower_text(item.title);
        if (sort == 1)
            e.key = lower_text(item.priority);
        else if (sort == 2) {
            // Blank due texts get a flag because an empty key would compare before every other
            // text and put undated items first.
            e.undated = text::is_blank(item.due_at);
            e.key = lower_text(item.due_at);
        }
        e.status = static_cast<std::int64_t>(item.status);
    }
    // The lowered texts sit in the entries so that comparisons do no case conversion. The chain
    // runs from the chosen key to the title to the id; under sort 4 none of the first three tests
    // applies and the title decides at once.
    std::ranges::stable_sort(entries, [sort](const SortEntry& a, const SortEntry& b) {
        // When only `b` is undated this returns true and `a` goes first; when only `a` is undated
        // it returns false.
        if (sort == 2 && a.undated != b.undated)
            return b.undated;
        if (sort == 3 && a.status != b.status)
            return a.status < b.status;
        if ((sort == 1 || sort == 2) && a.key != b.key)
            return a.key < b.key;
        if (a.title != b.title)
            return a.title < b.title;
        return a.id < b.id;
    });
    // Every index occurs once among the entries, so each item is moved out exactly once before the
    // old list is replaced.
    std::vector<WorkItem> sorted;
    sorted.reserve(items.size());
    for (const SortEntry& e : entries)
        sorted.push_back(std::move(items[e.index]));
    items = std::move(sorted);
}

bool work_table_sort_accepted(std::int32_t key) {
    // With six columns the last key is 11, which is column 5 (11 >> 1) descending.
    return key >= 0 && key < static_cast<std::int32_t>(2 * kWorkTableColumns);
}

WorkStatusChange work_card_status_change(WorkStatus status) {
    switch (status) {
    case WorkStatus::InProgress:
        return {.label = "Done", .status = WorkStatus::Done};
    case WorkStatus::Blocked:
        return {.label = "Resume", .status = WorkStatus::InProgress};
    case WorkStatus::Done:
    case WorkStatus::Cancelled:
        return {.label = "Reopen", .status = WorkStatus::Planned};
    case WorkStatus::Inbox:
    case WorkStatus::Planned:
    case WorkStatus::Ready:
        // These statuses share the return after the switch. Naming them instead of using a default
        // lets a compiler that checks switches point out a new status.
        break;
    }
    return {.label = "Start", .status = WorkStatus::InProgress};
}

bool work_card_can_block(WorkStatus status) {
    return status == WorkStatus::Ready || status == WorkStatus::InProgress;
}

WorkCardData work_card(const WorkItem& item) {
    WorkCardData card;
    card.checklist = std::to_string(item.checklist_done) + "/" +
                     std::to_string(item.checklist_total) + " checked";
    card.due_at = item.due_at;
    card.due_label = due_state_label(item.due_state);
    card.kind_label = work_kind_label(item.kind);
    card.owner = item.owner;
    card.priority = item.priority;
    // Appends to both scope texts, so they must still be empty, as they are in this fresh card.
    set_scope_texts(card, item);
    card.status_label = work_status_label(item.status);
    card.title = item.title;
    card.id = item.id;
    card.status = work_status_word(item.status);
    const WorkStatusChange change = work_card_status_change(item.status);
    card.next_status_label = change.label;
    card.next_status = work_status_word(change.status);
    card.can_block = work_card_can_block(item.status);
    return card;
}

GridRowData work_grid_row(const WorkItem& item) {
    // The cell order fixes what a table sort key means: key 6 is column 3, the status label. That
    // column therefore sorts by label text, whereas inbox sort 3 follows the numeric order of the
    // statuses.
    return grid_row_from_cells({item.title, std::string(work_kind_label(item.kind)), item.owner,
                                std::string(work_status_label(item.status)), item.priority,
                                item.due_at},
                               item.id);
}

WorkPageView build_work_page(std::span<const WorkItem> items, const WorkListState& state) {
    // Trimmed and lowered once for all items; a search of blanks becomes empty and filters
    // nothing.
    const std::string query = text::lower_for_search(text::trim(state.search));
    std::vector<WorkItem> kept = filter_work_items(items, state, query);
    sort_work_items(kept, state.sort);
    WorkPageView view;
    view.cards.reserve(kept.size());
    view.rows.reserve(kept.size());
    for (const WorkItem& item : kept) {
        view.cards.push_back(work_card(item));
        view.rows.push_back(work_grid_row(item));
    }
    // Cards are already built, so this sort leaves them alone. With a refused key, such as the
    // default -1, the rows stay in card order.
    if (work_table_sort_accepted(state.table_sort))
        view.rows = sort_rows(std::move(view.rows), state.table_sort);
    return view;
}

} // namespace norva
