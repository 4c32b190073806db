#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The activity list of one resource.
namespace norva {

struct HistoryEntry {
    std::string action;
    std::string summary;
    std::string occurred_at;

    bool operator==(const HistoryEntry&) const = default;
};

/// Most entries the history list shows.
inline constexpr std::int64_t kHistoryListLimit = 100;

/// The newest 100 entries of the resource, newest first (equal times: the later entry first).
[[nodiscard]] Result<std::vector<HistoryEntry>>
list_resource_history(Store& store, std::string_view resource_type, std::int64_t resource_id);

} // namespace norva
