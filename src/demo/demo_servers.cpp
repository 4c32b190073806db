/*
 * Replaces the stored servers, custom columns and sites with fixed rows from constant tables,
 * inside one transaction. Columns are inserted before servers, because a custom value needs both a
 * column id and a server id, and those ids are known only after the inserts. Array order carries
 * meaning throughout: it becomes the stored `position`, and it pairs servers with their names and
 * values with their columns.
 */
#include "demo/demo_servers.hpp"

#include <array>
#include <string_view>

namespace norva {

namespace {

// Has no name field: the name is the entry of `kDemoServerNames` at the same index, so rows here
// and names there must be reordered together. The views point at string literals, which live as
// long as the program.
struct DemoServer {
    std::string_view ip_address;
    std::string_view ports;
    std::string_view environment;
    std::string_view status;
    std::string_view purpose;
    std::string_view tags;
    // Provider, Region, Project, Owner: the custom values, in column position order.
    std::array<std::string_view, 4> custom;
};

// Addresses: RFC 5737 documentation ranges for the outward-facing machines, a private network
// for the database and backup servers.
constexpr std::array<DemoServer, 8> kServers = {{
    {"192.0.2.10",
     "22, 80, 443",
     "Production",
     "Active",
     "Customer traffic entry point",
     "customer-facing, production",
     {"Northwind Hosting", "Singapore", "Customer portal", "Alice"}},
    {"192.0.2.20",
     "22, 443, 8080",
     "Production",
     "Active",
     "Public API",
     "api, production",
     {"Bluepeak Cloud", "Singapore", "Platform API", "Alice"}},
    {"198.51.100.30",
     "22, 9000",
     "Production",
     "Maintenance",
     "Background jobs",
     "worker, production",
     {"Bluepeak Cloud", "Singapore", "Platform API", "Bruno"}},
    {"10.20.0.40",
     "5432",
     "Production",
     "Attention",
     "Primary database",
     "database, production",
     {"Bluepeak Cloud", "Singapore", "Platform API", "Bruno"}},
    {"10.20.0.50",
     "22",
     "Production",
     "Active",
     "Encrypted backups",
     "backup, internal",
     {"Fjordvault", "Helsinki", "Continuity", "Alice"}},
    {"198.51.100.60",
     "22, 443",
     "Staging",
     "Active",
     "Pre-release API",
     "api, staging",
     {"Bluepeak Cloud", "Singapore", "Platform API", "Bruno"}},
    {"203.0.113.70",
     "22, 3000",
     "Development",
     "Active",
     "Developer experiments",
     "development, internal",
     {"Local", "Office", "Lab", "Alice"}},
    {"203.0.113.80",
     "22, 8080",
     "Production",
     "Offline",
     "Legacy reporting",
     "legacy, internal",
     {"Sakura Racks", "Tokyo", "Reports", "Bruno"}},
}};

// The index of a column here is its stored position and also its place in `DemoServer::custom`.
// Swapping two names without swapping the values in the server rows would file, say, "Singapore"
// under Project.
constexpr std::array<std::string_view, 4> kColumns = {"Provider", "Region", "Project", "Owner"};

struct DemoSite {
    std::string_view name;
    std::string_view url;
    std::string_view environment;
    std::string_view status;
    std::string_view purpose;
    std::string_view tags;
};

constexpr std::array<DemoSite, 5> kSites = {{
    {"Customer portal", "https://portal.demo.example", "Production", "Active", "Customer workspace",
     "customer-facing, production"},
    {"Public website", "https://www.demo.example", "Production", "Active", "Product website",
     "customer-facing, marketing"},
    {"Status page", "https://status.demo.example", "Production", "Active", "Incident communication",
     "customer-facing, status"},
    {"Internal admin", "https://admin.demo.example", "Production", "Attention",
     "Operations console", "internal, admin"},
    {"Staging portal", "https://staging.demo.example", "Staging", "Maintenance",
     "Release verification", "staging, internal"},
}};

} // namespace

Status seed_demo_servers(Store& store) {
    sql::Db& db = store.db();
    // Opened before the deletes so that they and the inserts stand or fall together.
    NORVA_TRY(auto tx, sql::Transaction::begin(db));

    // The inventory goes first: its host rows reference servers without an ON DELETE action.
    NORVA_CHECK(db.exec("DELETE FROM operational_inventory; DELETE FROM server_custom_values; "
                        "DELETE FROM server_custom_columns; DELETE FROM server_records; "
                        "DELETE FROM sites;"));

    // Keeps the id given to each column, in `kColumns` order, for the value rows written with the
    // servers below.
    std::array<std::int64_t, kColumns.size()> column_ids{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        NORVA_CHECK(db.run("INSERT INTO server_custom_columns (name, value_type, default_value, "
                           "position) VALUES (?1, 'text', '', ?2)",
                           kColumns[i], static_cast<std::int64_t>(i)));
        // Reports the connection's latest insert, so it has to be read before the next one runs.
        column_ids[i] = db.last_insert_rowid();
    }

    // The bound comes from `kServers` alone, while `kDemoServerNames` is a separate array of
    // eight; a ninth server needs a ninth name, or the lookup runs past the end.
    for (std::size_t i = 0; i < kServers.size(); ++i) {
        const DemoServer& s = kServers[i];
        NORVA_CHECK(db.run("INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
                           "environment, status, position) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           std::string_view(kDemoServerNames[i]), s.purpose, s.tags, s.ip_address,
                           s.ports, s.environment, s.status, static_cast<std::int64_t>(i)));
        // Taken before the inner loop, whose own inserts would replace the value.
        const std::int64_t server_id = db.last_insert_rowid();
        // Writes one row per column, 8 times 4 = 32 over the whole seeding. For the first server,
        // `c` = 1 pairs the id of Region with "Singapore".
        for (std::size_t c = 0; c < column_ids.size(); ++c)
            NORVA_CHECK(db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                               "VALUES (?1, ?2, ?3)",
                               server_id, column_ids[c], s.custom[c]));
    }

    for (std::size_t i = 0; i < kSites.size(); ++i) {
        const DemoSite& s = kSites[i];
        NORVA_CHECK(db.run("INSERT INTO sites (name, url, environment, status, purpose, tags, "
                           "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           s.name, s.url, s.environment, s.status, s.purpose, s.tags,
                           static_cast<std::int64_t>(i)));
    }
    return tx.commit();
}

} // namespace norva
