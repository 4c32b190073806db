#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva {

/// One listed entry or relation as the record panel shows it.
struct InventoryDetailRow {
    /// One text per hosting server; absent in relation rows.
    std::optional<std::vector<std::string>> servers;
    std::string title;
    std::string detail;
    std::string subtitle;
    std::string tags;
    std::string updated;
    std::string verification;
    std::int64_t id = 0;
    bool pending = false;
    bool checked = false;

    bool operator==(const InventoryDetailRow&) const = default;
};

} // namespace norva
