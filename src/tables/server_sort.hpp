#pragma once

#include "servers/servers.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The user-chosen orders of the Servers page.
namespace norva {

/// The order of two servers under a sort key (column = key >> 1, descending when odd):
///
/// | Column | Field                        | Comparison                            |
/// |--------|------------------------------|---------------------------------------|
/// | 0      | name                         | `compare_text_ascii`                  |
/// | 1      | IP address                   | `compare_ip_text`                     |
/// | 2      | ports                        | `first_port_number`, numerically      |
/// | 3-5    | environment, status, purpose | `compare_text_ascii`                  |
/// | 6      | tags joined with ", "        | `compare_text_ascii`                  |
/// | 7 + j  | j-th custom value            | `compare_custom_value` ("" past the end) |
///
/// Descending puts the greater first; equal values put the lower id first in both directions.
[[nodiscard]] std::weak_ordering compare_servers(const ServerRecord& a, const ServerRecord& b,
                                                 std::uint32_t sort_key);

/// Sort `order` (indexes into `servers`) stably by `compare_servers`. Each server's field is
/// parsed once, not once per comparison.
void sort_server_indices(std::span<const ServerRecord> servers, std::vector<std::size_t>& order,
                         std::uint32_t sort_key);

} // namespace norva
