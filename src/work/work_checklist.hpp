#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The ordered checklist of a work item: its execution steps, listed by position, then id.
namespace norva {

struct ChecklistItem {
    std::int64_t id = 0;
    std::string title;
    bool completed = false;

    bool operator==(const ChecklistItem&) const = default;
};

inline constexpr std::size_t kChecklistTitleMax = 240;

/// The work item's checklist in order (position, then id).
[[nodiscard]] Result<std::vector<ChecklistItem>> list_checklist_items(Store& store,
                                                                      std::int64_t work_item_id);

/// Append an open step after the last one and give its id. The title is trimmed and must hold
/// 1..240 characters (`Validation`); a work item id that names no item fails (`Database`).
[[nodiscard]] Result<std::int64_t> add_checklist_item(Store& store, std::int64_t work_item_id,
                                                      std::string_view title);

/// Exchange the step with its neighbour in list order: the one before it for a negative
/// direction, else the one after it. The first step moved up, or the last moved down, stays
/// where it is. A missing step is a `Database` failure; nothing changes on any failure.
[[nodiscard]] Status move_checklist_item(Store& store, std::int64_t checklist_item_id,
                                         std::int64_t direction);

/// Delete the step; a missing one is a `Conflict`.
[[nodiscard]] Status delete_checklist_item(Store& store, std::int64_t checklist_item_id);

/// Tick or untick the step; a missing one is a `Conflict`.
[[nodiscard]] Status set_checklist_item_completed(Store& store, std::int64_t checklist_item_id,
                                                  bool completed);

} // namespace norva
