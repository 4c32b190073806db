#pragma once

#include <cstddef>

/// Limits that several kinds of record share. A record module may add limits of its own, but
/// one that servers, sites, services, domains and businesses must agree on lives here.
namespace norva::limits {

/// Longest record name (server, site, service, domain, business), in characters after trimming.
inline constexpr std::size_t kNameMax = 160;
/// Longest tag, in characters after trimming.
inline constexpr std::size_t kTagMax = 48;
/// Most tags a record keeps.
inline constexpr std::size_t kTagCountMax = 20;

} // namespace norva::limits
