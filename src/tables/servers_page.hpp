#pragma once

#include "servers/servers.hpp"
#include "tables/list_state.hpp"
#include "tables/server_search.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Which servers the Servers page lists and in what order, from the loaded store records and
/// the list state; nothing here touches the store or the window.
namespace norva {

/// The servers the page lists out of `shown`, as positions in it: those that pass the list
/// state's search and tag filter (`server_matches_search`, the responsibility texts looked up
/// in `contexts`), in the order of `compare_servers` under the state's sort key, sorted stably.
/// `contexts` is only read when the search is not blank. Cannot fail.
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts);

/// Every position of `shown`, in the order of `compare_servers` under `sort`, sorted stably: the
/// order that `listed_server_positions` lists in, worked out once for any number of searches.
[[nodiscard]] std::vector<std::size_t> sorted_server_positions(std::span<const ServerRecord> shown,
                                                               std::uint32_t sort);

/// The same servers in the same order as `listed_server_positions(shown, state, contexts)`,
/// taken from `sorted`, which is `sorted_server_positions(shown, state.sort)`: filtering the
/// sorted servers keeps their order, so a keystroke sorts nothing.
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               std::span<const std::size_t> sorted,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts);

/// The same, with the search tested on `texts`, made from `shown` and `contexts` (see
/// `ServerSearchTexts`).
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               std::span<const std::size_t> sorted,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts,
                                                               const ServerSearchTexts& texts);

} // namespace norva
