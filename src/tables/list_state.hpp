#pragma once

#include <cstdint>
#include <string>

/// What the Servers and Sites pages remember between refreshes: the user's search, filter,
/// sort key and list choice. The handlers write them; the page builders only read them.
namespace norva {

struct ServerListState {
    std::string search;
    std::string tag_filter;
    /// Column = sort >> 1 (see `compare_servers`), descending when odd.
    std::uint32_t sort = 0;
    bool show_hidden = false;
};

struct SiteListState {
    std::string search;
    /// Column = sort >> 1 (see `compare_sites`), descending when odd.
    std::uint32_t sort = 0;
    bool show_hidden = false;
};

} // namespace norva
