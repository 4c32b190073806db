/*
 * Builds the demo estate in dependent steps: clear the old rows, seed the servers, save the
 * business, then the domains and services on their hosts, then what refers to them. The constant
 * tables point at one another by index, because row ids exist only after saving; `find_hosts`
 * turns server slots into ids, and `SeededIds` collects the ids of saved entries so that links and
 * responsibility data can use them. Table order and step order therefore both matter.
 */
#include "demo/demo_topology.hpp"

#include "asset_context/asset_context.hpp"
#include "businesses/businesses.hpp"
#include "demo/demo_servers.hpp"
#include "demo/demo_work.hpp"
#include "due/due_list.hpp"
#include "inventory/inventory.hpp"
#include "relationships/resource_links.hpp"
#include "servers/servers.hpp"
#include "work/work_items.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

namespace norva {

namespace {

constexpr std::string_view kHostMissing = "Demo host missing";
constexpr std::string_view kCdn = "Swiftedge CDN (demo)";

/// Indexes into `kDemoServerNames` of the servers the demo inventory runs on: the edge, API,
/// database primary and backup servers.
enum HostSlot : std::size_t { kEdge, kApi, kDatabase, kBackup, kHostSlots };
// Ordered as `HostSlot`. Slot and server index part ways because the worker at index 2 is skipped:
// `kDatabase` is slot 2 but server 3, "db-primary-01.demo.example".
constexpr std::array<std::size_t, kHostSlots> kHostServerIndexes = {0, 1, 3, 4};

struct DemoDomain {
    std::string_view name;
    bool is_apex;
    /// The origin server, or `kHostSlots` for none.
    std::size_t host;
};

// The apex has to stay first: `save_domains` takes the parent name from entry 0, and `kLinks`
// refers to these rows by index.
constexpr std::array<DemoDomain, 3> kDomains = {{
    {"demo.example", true, kHostSlots},
    {"portal.demo.example", false, kEdge},
    {"api.demo.example", false, kApi},
}};

struct DemoService {
    std::string_view name;
    std::string_view ports;
    std::string_view protocol;
    std::string_view version;
    std::size_t host;
};

constexpr std::array<DemoService, 4> kServices = {{
    {"Customer HTTPS", "443", "HTTPS", "1.26", kEdge},
    {"Orders API", "8080", "HTTP", "2.4", kApi},
    {"PostgreSQL primary", "5432", "PostgreSQL", "16.4", kDatabase},
    {"PostgreSQL replica", "5432", "PostgreSQL", "16.4", kBackup},
}};

/// One end of a demo link: the business, a domain or a service, by its place in its table.
enum class End { Business, Domain, Service };
// The indexes count within `kDomains` or `kServices`, as the `End` beside them says, so moving a
// row there changes what a link joins. For `End::Business` the index is ignored, there being one
// business.
struct DemoLink {
    End source;
    std::size_t source_index;
    std::string_view relation;
    End target;
    std::size_t target_index;
    std::string_view notes;
};

// Service 1 "depends_on" service 2, for example, resolves to Orders API depending on PostgreSQL
// primary.
constexpr std::array<DemoLink, 8> kLinks = {{
    {End::Domain, 0, "contains", End::Domain, 1, ""},
    {End::Domain, 0, "contains", End::Domain, 2, ""},
    {End::Business, 0, "owns", End::Domain, 0, ""},
    {End::Service, 0, "depends_on", End::Service, 1, "Portal calls the API"},
    {End::Service, 1, "depends_on", End::Service, 2, "API reads and writes orders"},
    {End::Service, 2, "replicates_to", End::Service, 3, "Streaming replication"},
    {End::Service, 2, "fails_over_to", End::Service, 3, "Promote replica during recovery"},
    {End::Service, 0, "balances_to", End::Service, 1, "Example upstream routing"},
}};

/// The ids the seeding has saved, to resolve the links' ends.
struct SeededIds {
    std::int64_t business = 0;
    // Filled in table order, so element `i` is the id of `kDomains[i]`; `services` follows
    // `kServices` likewise.
    std::vector<std::int64_t> domains;
    std::vector<std::int64_t> services;

    // Gives the same type words that `save_responsibilities` passes for these records. The return
    // after the switch is reached only by a value outside the enum.
    std::string_view type_of(End end) const {
        switch (end) {
        case End::Business:
            return "business";
        case End::Domain:
            return "domain";
        case End::Service:
            return "service";
        }
        return "service";
    }
    // `index` is not checked against the vectors, so both must be filled before a link is
    // resolved.
    std::int64_t id_of(End end, std::size_t index) const {
        switch (end) {
        case End::Business:
            return business;
        case End::Domain:
            return domains[index];
        case End::Service:
            return services[index];
        }
        return 0;
    }
};

ResponsibilityRecord demo_responsibility() {
    ResponsibilityRecord record;
    record.owner = "Alice (demo)";
    record.backup_contact = "Bruno (demo)";
    record.environment = "Production";
    record.documentation_state = 1;
    record.source = "Fictional demo; replace with your own information";
    return record;
}

/// Empty the tables the topology replaces. One transaction: a failure part way through must
/// not leave links gone while the entries they joined stay (or the other way round).
Status clear_topology(sql::Db& db) {
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(db.exec("DELETE FROM resource_links; DELETE FROM operational_relations; "
                        "DELETE FROM operational_inventory; DELETE FROM businesses;"));
    return tx.commit();
}

/// The ids of the hosting servers, found by their demo names among the active servers.
Result<std::array<std::int64_t, kHostSlots>> find_hosts(const std::vector<ServerRecord>& servers) {
    std::array<std::int64_t, kHostSlots> ids{};
    for (std::size_t slot = 0; slot < kHostSlots; ++slot) {
        const std::string_view name = kDemoServerNames[kHostServerIndexes[slot]];
        const auto found = std::ranges::find(servers, name, &ServerRecord::name);
        // A missing name stops the seeding before any domain or service is saved; otherwise the
        // slot would keep id 0.
        if (found == servers.end())
            return fail(invalid(std::string(kHostMissing)));
        ids[slot] = found->id;
    }
    return ids;
}

// Callers pass kind 1 for a domain and 0 for a service. The 0 given as the id asks for a new entry
// rather than a change to an existing one.
Result<std::int64_t> save_new_entry(Store& store, std::int32_t kind, const Details& details,
                                    std::span<const std::int64_t> hosts) {
    return save_inventory_record(store, 0, kind, details, hosts, KeepCredentials{}, std::nullopt);
}

Status save_domains(Store& store, const std::array<std::int64_t, kHostSlots>& hosts,
                    std::chrono::sys_days today, SeededIds& ids) {
    for (const DemoDomain& domain : kDomains) {
        Details details;
        details.name = std::string(domain.name);
        details.business = kDemoBusinessName;
        if (domain.is_apex) {
            details.registrar = "Example registrar";
            // The registration ends within the Due page's window, so the demo shows it there.
            details.registered = format_due_date(today - std::chrono::days(320));
            // With the start above, 320 + 45 makes a registration term of 365 days.
            details.expires = format_due_date(today + std::chrono::days(45));
        } else {
            details.parent = std::string(kDomains[0].name);
            details.cdn = std::string(kCdn);
        }
        std::vector<std::int64_t> host_ids;
        // `kHostSlots` is one past the last slot, so it must not be used to index `hosts`; the
        // apex is saved with an empty host list instead.
        if (domain.host != kHostSlots)
            host_ids.push_back(hosts[domain.host]);
        NORVA_TRY(const std::int64_t id, save_new_entry(store, 1, details, host_ids));
        ids.domains.push_back(id);
    }
    return {};
}

Status save_services(Store& store, const std::array<std::int64_t, kHostSlots>& hosts,
                     SeededIds& ids) {
    for (const DemoService& service : kServices) {
        Details details;
        details.name = std::string(service.name);
        details.ports = std::string(service.ports);
        details.protocol = std::string(service.protocol);
        details.version = std::string(service.version);
        details.transport = "TCP";
        details.notes = "Fictional demo data";
        details.business = kDemoBusinessName;
        // Every service row names a real slot, so there is no case for `kHostSlots` as there is
        // with the domains.
        const std::array<std::int64_t, 1> host_ids = {hosts[service.host]};
        NORVA_TRY(const std::int64_t id, save_new_entry(store, 0, details, host_ids));
        ids.services.push_back(id);
    }
    return {};
}

Status save_links(Store& store, const SeededIds& ids) {
    for (const DemoLink& link : kLinks) {
        NORVA_CHECK(save_resource_link(
            store, 0, ids.type_of(link.source), ids.id_of(link.source, link.source_index),
            ids.type_of(link.target), ids.id_of(link.target, link.target_index), link.relation,
            link.notes));
    }
    return {};
}

Status save_responsibilities(sql::Db& db, const std::vector<ServerRecord>& servers,
                             const SeededIds& ids) {
    // One record is shared by everything: 1 business, 8 servers, 3 domains and 4 services give 16
    // saves.
    const std::optional<ResponsibilityRecord> record = demo_responsibility();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(save_asset_context(db, "business", ids.business, record));
    for (const ServerRecord& server : servers)
        NORVA_CHECK(save_asset_context(db, "server", server.id, record));
    for (const std::int64_t id : ids.domains)
        NORVA_CHECK(save_asset_context(db, "domain", id, record));
    for (const std::int64_t id : ids.services)
        NORVA_CHECK(save_asset_context(db, "service", id, record));
    return tx.commit();
}

} // namespace

Status seed_demo_topology(Store& store) {
    // Takes the local calendar day; if its text does not read as a date, the system clock's day
    // stands in, which is counted in UTC and can differ from the local one.
    const auto today = read_due_date(local_today());
    return seed_demo_topology_on(store, today.value_or(std::chrono::floor<std::chrono::days>(
                                            std::chrono::system_clock::now())));
}

Status seed_demo_topology_on(Store& store, std::chrono::sys_days today) {
    NORVA_CHECK(clear_topology(store.db()));
    NORVA_CHECK(seed_demo_servers(store));

    SeededIds ids;
    // The domains and services carry the business by name, the links and responsibility data by
    // this id.
    NORVA_TRY(ids.business,
              save_business(store, 0, kDemoBusinessName, "production, customer-facing",
                            "Fictional business: portal, API, PostgreSQL and recovery",
                            std::nullopt));

    // `seed_demo_servers` returns no ids, so the servers are read back once it has committed.
    NORVA_TRY(const std::vector<ServerRecord> servers, list_servers(store, false));
    NORVA_TRY(const auto hosts, find_hosts(servers));
    NORVA_CHECK(save_domains(store, hosts, today, ids));
    NORVA_CHECK(save_services(store, hosts, ids));
    NORVA_CHECK(save_links(store, ids));
    NORVA_CHECK(save_responsibilities(store.db(), servers, ids));
    // Comes last because it looks up the replica and the servers by the names saved above.
    return seed_demo_work(store, today);
}

} // namespace norva
