#pragma once

#include "base/app_error.hpp"
#include "base/json_records.hpp"
#include "db/store.hpp"
#include "servers/servers.hpp"

#include <cstdint>
#include <string>
#include <vector>

/// What the list of linkable resources is built from, read straight from the store: the
/// inventory with its hosts, the active businesses and the servers under the names the
/// inventory's choosers show.
namespace norva {

/// One inventory entry as the resource list needs it.
struct LinkableInventoryEntry {
    std::int64_t id = 0;
    std::int32_t kind = 0; ///< 0 service, 1 domain
    /// The stored details, with `name` replaced by the entry's display name.
    Details details;
    bool hidden = false;
    /// The servers that host the entry, ascending.
    std::vector<std::int64_t> host_server_ids;
};

/// One active business.
struct LinkableBusiness {
    std::int64_t id = 0;
    std::string name;
    std::string tags;
};

/// One server under its display name.
struct LinkableServer {
    std::int64_t id = 0;
    std::string display_name;
    std::string ip_address;
};

struct LinkableSources {
    /// Every entry, hidden ones included, newest first.
    std::vector<LinkableInventoryEntry> inventory;
    /// Active businesses by lower-cased name, then id.
    std::vector<LinkableBusiness> businesses;
    /// Active servers in list order (position, then id).
    std::vector<LinkableServer> active_servers;
};

/// Read the inventory (refused with "Inventory exceeds the 5000-record limit" above 5000
/// entries), the active businesses and the active servers, through the stores' own listings
/// (so names are displayed as the inventory's choosers show them). The first failing read is
/// returned; a stored details text that does not read is `Json`.
[[nodiscard]] Result<LinkableSources> read_linkable_sources(Store& store);

} // namespace norva
