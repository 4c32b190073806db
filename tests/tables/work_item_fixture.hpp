#pragma once

#include "work/work_items.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace norva::test {

/// A work item with the fields the Work lists search, filter and sort by.
inline WorkItem work_item(std::int64_t id, std::string title, WorkKind kind, WorkStatus status,
                          std::string priority = "P2", std::string due = "", std::string owner = "",
                          std::string notes = "") {
    WorkItem w;
    w.id = id;
    w.title = std::move(title);
    w.kind = kind;
    w.status = status;
    w.priority = std::move(priority);
    w.due_at = std::move(due);
    w.owner = std::move(owner);
    w.notes = std::move(notes);
    return w;
}

} // namespace norva::test
