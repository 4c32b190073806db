/*
 * Builds the store the inventory benchmarks run on and reads the process's memory use. Servers go
 * in first, then entries with their host links, then relations selected from the stored entries,
 * all in one transaction. Host links compute server ids as 1 to 300 instead of reading them back,
 * so the store has to start empty. A failure at any step reaches the caller as false or null.
 */
#include "inventory_fixture.hpp"

#include "storage/json_records.hpp"

#include <cstdint>
#include <fstream>
#include <string>

namespace norva::bench {

/// Resident memory of the process in bytes, from /proc (0 where it cannot be read).
double resident_bytes() {
    // The second number in statm is the resident size in pages, taken here as 4096 bytes each:
    // 25,600 pages give 100 MiB.
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0;
    long pages_resident = 0;
    if (!(statm >> pages_total >> pages_resident))
        return 0;
    return static_cast<double>(pages_resident) * 4096.0;
}

bool fill_inventory_fixture(Store& store) {
    sql::Db& db = store.db();
    auto tx = sql::Transaction::begin(db);
    if (!tx)
        return false;
    for (int i = 0; i < kInventoryServers; ++i)
        if (!db.run("INSERT INTO server_records (name, purpose, ip_address, ports, position) "
                    "VALUES (?1, 'application host', ?2, '22, 443', ?3)",
                    "server-" + std::to_string(i),
                    "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                    std::int64_t{i}))
            return false;
    for (int i = 0; i < kInventoryEntries; ++i) {
        Details d;
        d.name = "service-" + std::to_string(i);
        d.address = "https://service-" + std::to_string(i) + ".example.com";
        d.ports = "443, 8443";
        d.protocol = "HTTPS";
        d.version = "2." + std::to_string(i % 10);
        d.tags = "prod, web";
        d.notes = "Runs the customer portal for region " + std::to_string(i % 12);
        if (!db.run("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)",
                    std::int64_t{i % 5 == 0 ? 1 : 0}, serialize_details(d)))
            return false;
        // Read before the host inserts, which change the last rowid.
        const std::int64_t id = db.last_insert_rowid();
        // The offsets 0, 97 and 194 stay below 300, so an entry's three hosts always differ: i =
        // 250 gets servers 251, 48 and 145.
        for (int h = 0; h < kInventoryHostsPerEntry; ++h)
            if (!db.run("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)",
                        id, std::int64_t{(i + h * 97) % kInventoryServers + 1}))
                return false;
    }
    // Relations between services only (every fifth entry is a domain), each pair once per kind.
    if (!db.run("INSERT INTO operational_relations (source_id, target_id, kind) "
                "SELECT a.id, b.id, (a.id + b.id) % 4 FROM operational_inventory AS a "
                "JOIN operational_inventory AS b ON b.id BETWEEN a.id + 1 AND a.id + 8 "
                "WHERE a.kind = 0 AND b.kind = 0 LIMIT ?1",
                std::int64_t{kInventoryRelations}))
        return false;
    // Every earlier return leaves the transaction uncommitted.
    if (!tx->commit())
        return false;
    return true;
}

std::unique_ptr<Store> make_inventory_fixture() {
    auto opened = open_memory_store();
    if (!opened)
        return nullptr;
    auto store = std::make_unique<Store>(std::move(*opened));
    // On failure the unique_ptr frees the partly filled store, so callers never receive one.
    if (!fill_inventory_fixture(*store))
        return nullptr;
    return store;
}

} // namespace norva::bench
