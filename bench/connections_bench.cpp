// The Relationships page over a full estate: 5,000 inventory entries with three hosts each,
// 20,000 service relations (each also a link), responsibility data for every entry and a map
// that draws 200 resources.
#include "base/json_records.hpp"
#include "db/store.hpp"
#include "topology/connections_layout.hpp"
#include "topology/connections_page.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <optional>
#include <string>

namespace {

constexpr int kServers = 300;
// Services are inserted ahead of the domains, and the relations further down take the ids 1 to
// 4000 to be services. Another order of insertion would join the wrong entries.
constexpr int kServices = 4000;
constexpr int kDomains = 1000;
constexpr int kBusinesses = 50;
constexpr int kRelationRounds = 5; // 5 × 4000 relations

// All rows go in within one transaction, which takes effect with the commit at the end. A
// statement that fails ends the function early with its error.
norva::Status fill(norva::Store& store) {
    using norva::Details;
    norva::sql::Db& db = store.db();
    NORVA_TRY(auto tx, norva::sql::Transaction::begin(db));
    // The third part of the address moves on after 250 servers, which keeps the last part between
    // 1 and 250: server 299 gets 10.0.1.50.
    for (int s = 0; s < kServers; ++s)
        NORVA_CHECK(db.run("INSERT INTO server_records (name, purpose, ip_address, ports, tags, "
                           "position) VALUES (?1, 'web', ?2, '22, 443', '', ?3)",
                           "server-" + std::to_string(s),
                           "10.0." + std::to_string(s / 250) + "." + std::to_string(s % 250 + 1),
                           s));
    for (int b = 0; b < kBusinesses; ++b)
        NORVA_CHECK(db.run("INSERT INTO businesses (name, tags) VALUES (?1, 'bench')",
                           "business-" + std::to_string(b)));
    // One running number covers both kinds: 0 to 3999 are services, 4000 to 4999 are domains, so
    // the first domain is named domain-4000.example.
    for (int e = 0; e < kServices + kDomains; ++e) {
        const bool domain = e >= kServices;
        Details d;
        d.name = (domain ? "domain-" : "service-") + std::to_string(e) + (domain ? ".example" : "");
        d.address = "10.1.0." + std::to_string(e % 250 + 1);
        d.ports = domain ? "" : "443";
        d.protocol = domain ? "" : "HTTPS";
        d.tags = "bench, load";
        d.notes = "generated for the connections benchmark";
        NORVA_CHECK(db.run("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)",
                           domain ? 1 : 0, norva::serialize_details(d)));
        // Read before the host rows are written, because each later insert changes what the
        // connection reports as its last row id.
        const std::int64_t id = db.last_insert_rowid();
        // The hosts are three neighbouring servers, wrapping at the end: entry 299 gets servers
        // 300, 1 and 2. They differ as long as there are at least three servers.
        for (int h = 0; h < 3; ++h)
            NORVA_CHECK(db.run("INSERT INTO operational_hosts (inventory_id, server_id) "
                               "VALUES (?1, ?2)",
                               id, static_cast<std::int64_t>((e + h) % kServers + 1)));
        // The domains are dealt out evenly, 20 to each of the 50 businesses. Domain 4000 goes to
        // business 1, as 4000 % 50 + 1 is 1.
        if (domain)
            NORVA_CHECK(db.run("INSERT INTO resource_links (source_type, source_id, "
                               "target_type, target_id, relation_type) "
                               "VALUES ('business', ?1, 'domain', ?2, 'owns')",
                               static_cast<std::int64_t>(e % kBusinesses + 1), id));
    }
    // Every entry carries responsibility data, as after the upgrade that introduced it.
    NORVA_CHECK(db.exec("INSERT INTO asset_context (resource_type, resource_id, data) "
                        "SELECT CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, id, "
                        "'{\"owner\":\"ops team\",\"environment\":\"production\"}' "
                        "FROM operational_inventory"));
    // Each round points a service at one further along the ring, so none points at itself: in
    // round 0 service 1 gets target 2, and in round 4 service 4000 gets target 5. Round 4 uses
    // kind 0 again, but with a different distance than round 0, so no combination of source,
    // target and kind repeats.
    for (int round = 0; round < kRelationRounds; ++round)
        for (int s = 0; s < kServices; ++s)
            NORVA_CHECK(db.run("INSERT INTO operational_relations (source_id, target_id, kind) "
                               "VALUES (?1, ?2, ?3)",
                               static_cast<std::int64_t>(s + 1),
                               static_cast<std::int64_t>((s + round + 1) % kServices + 1),
                               round % 4));
    return tx.commit();
}

/// One filled in-memory store for every benchmark of this file.
norva::Store* estate() {
    // The initialiser runs once, at the first call. A failure is kept as an empty value, so later
    // benchmarks skip as well instead of trying to fill the store again.
    static std::optional<norva::Store> store = [] {
        std::optional<norva::Store> filled;
        auto opened = norva::open_memory_store();
        if (opened && fill(*opened))
            filled.emplace(std::move(*opened));
        return filled;
    }();
    return store ? &*store : nullptr;
}

// The figure is the highest memory use of the whole process so far, including filling the store
// and the benchmarks run earlier. To compare one benchmark's figure, run it alone. Linux reports
// kilobytes, hence the division.
void report_peak_memory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Times the full refresh: each iteration reads the sources again and builds the page from them.
void BM_RefreshConnections(benchmark::State& state) {
    norva::Store* store = estate();
    if (!store) {
        state.SkipWithError("cannot fill the store");
        return;
    }
    for (auto _ : state) {
        auto sources = norva::read_connections_sources(*store, false);
        // The page is empty exactly when reading failed, so the branch below may ask `sources` for
        // its error.
        auto page =
            sources ? std::optional(norva::build_connections_page(*sources, {})) : std::nullopt;
        if (!page) {
            state.SkipWithError(norva::error_message(sources.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(page->edges.data());
    }
    report_peak_memory(state);
}
BENCHMARK(BM_RefreshConnections)->Unit(benchmark::kMillisecond);

void BM_BuildConnectionsPage(benchmark::State& state) {
    norva::Store* store = estate();
    // Read once, ahead of the timed loop, so that only building the page is measured. Without a
    // store a placeholder result stands here, and the test of `store` below keeps it from being
    // used.
    auto sources = store ? norva::read_connections_sources(*store, false)
                         : norva::Result<norva::ConnectionsSources>{};
    if (!store || !sources) {
        state.SkipWithError("cannot read the store");
        return;
    }
    norva::ConnectionsPageInput input;
    input.collapsed_keys = "business:1\nserver:2";
    for (auto _ : state) {
        const norva::ConnectionsPage page = norva::build_connections_page(*sources, input);
        benchmark::DoNotOptimize(page.edges.data());
    }
    state.counters["links"] = static_cast<double>(sources->links.size());
    state.counters["resources"] = static_cast<double>(sources->resources.size());
    report_peak_memory(state);
}
BENCHMARK(BM_BuildConnectionsPage)->Unit(benchmark::kMillisecond);

// Times the reading half alone, to be set against the full refresh.
void BM_ReadConnectionsSources(benchmark::State& state) {
    norva::Store* store = estate();
    if (!store) {
        state.SkipWithError("cannot fill the store");
        return;
    }
    for (auto _ : state) {
        auto sources = norva::read_connections_sources(*store, false);
        benchmark::DoNotOptimize(sources.has_value());
    }
}
BENCHMARK(BM_ReadConnectionsSources)->Unit(benchmark::kMillisecond);

} // namespace
