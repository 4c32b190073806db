// Servers page rebuild timings: what one search keystroke or sort click costs once the records
// are loaded (search and tag filter, sort, row conversion, tag choices and widths) over 10,000
// servers with 8 custom columns. Loading the records is measured in servers_bench.cpp.

#include "support/servers_page_view.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norva {
namespace {

constexpr int kServers = 10000;
constexpr int kColumns = 8;

struct Fixture {
    std::vector<CustomColumn> columns;
    std::vector<ServerRecord> active;
    std::vector<ServerRecord> hidden;
    AssetContextMap contexts;
};

/// Servers shaped like a real inventory: a handful of environments and tags, mixed custom
/// values (numbers and texts), a few IPv6 hosts, and a responsibility record on every fourth.
const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture out;
        for (int c = 0; c < kColumns; ++c)
            out.columns.push_back(CustomColumn{c + 1, "Field " + std::to_string(c), "text", ""});
        const char* environments[] = {"Production", "Staging", "Development", "Test"};
        const char* tags[] = {"web", "db", "cache", "edge", "Batch", "legacy", "eu", "us"};
        const char* owners[] = {"Alice Jones", "Bob Stone", "Carla Diaz", "Dev Patel"};
        for (int i = 0; i < kServers; ++i) {
            ServerRecord s;
            s.id = i + 1;
            s.name = "server-" + std::to_string(i);
            s.tags = {tags[i % 8], tags[(i / 8) % 8]};
            s.ip_address = i % 10 == 0
                               ? "2001:db8::" + std::to_string(i % 9999)
                               : "10." + std::to_string(i / 65536) + "." +
                                     std::to_string(i / 256 % 256) + "." + std::to_string(i % 256);
            s.ports = i % 3 == 0 ? "22, 443" : "22";
            s.environment = environments[i % 4];
            s.status = i % 7 == 0 ? "Maintenance" : "Active";
            s.purpose = "application host for team " + std::to_string(i % 40);
            for (int c = 0; c < kColumns; ++c)
                s.custom_values.push_back(c % 2 == 0 ? std::to_string((i * 37 + c) % 1000) + ".5"
                                                     : "value " + std::to_string(i % 97));
            out.active.push_back(std::move(s));
            if (i % 4 == 0) {
                AssetContextRecord context;
                context.context.owner = owners[(i / 4) % 4];
                context.context.environment = environments[i % 4];
                out.contexts.emplace(AssetContextKey{"server", i + 1}, context);
            }
        }
        for (int i = 0; i < 50; ++i)
            out.hidden.push_back(ServerRecord{.id = kServers + i + 1,
                                              .name = "retired-" + std::to_string(i),
                                              .tags = {"legacy"},
                                              .ip_address = "192.168.0." + std::to_string(i),
                                              .ports = "22",
                                              .environment = "Production",
                                              .status = "Retired",
                                              .purpose = "",
                                              .custom_values = std::vector<std::string>(kColumns)});
        return out;
    }();
    return f;
}

/// One page rebuild per iteration, over records loaded once, as the window's refresh lists
/// them.
void run(benchmark::State& state, const ServerListState& list) {
    const Fixture& f = fixture();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto view = test::build_servers_page(f.columns, f.active, f.hidden, f.contexts, list, {});
        rows = view.rows.size();
        benchmark::DoNotOptimize(view);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ServersPage_NoSearch(benchmark::State& state) {
    run(state, ServerListState{.search = "", .tag_filter = "", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_ServersPage_NoSearch)->Unit(benchmark::kMillisecond);

// A keystroke in the middle of a name: few direct hits, so almost every server is also tested
// against its responsibility record.
void BM_ServersPage_SearchKeystroke(benchmark::State& state) {
    run(state,
        ServerListState{.search = "server-12", .tag_filter = "", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_ServersPage_SearchKeystroke)->Unit(benchmark::kMillisecond);

// A search that matches nothing anywhere: every field of every server is lower-cased and tried.
void BM_ServersPage_SearchNoHit(benchmark::State& state) {
    run(state, ServerListState{.search = "zzz", .tag_filter = "", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_ServersPage_SearchNoHit)->Unit(benchmark::kMillisecond);

void BM_ServersPage_SearchContact(benchmark::State& state) {
    run(state,
        ServerListState{.search = "Alice", .tag_filter = "web", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_ServersPage_SearchContact)->Unit(benchmark::kMillisecond);

// Sort clicks over the whole list: by IP address (parsed), ports, tags (joined) and a custom
// column (numbers and texts mixed), each descending.
void BM_ServersPage_SortColumn(benchmark::State& state) {
    run(state, ServerListState{.search = "",
                               .tag_filter = "",
                               .sort = static_cast<std::uint32_t>(state.range(0)),
                               .show_hidden = false});
}
BENCHMARK(BM_ServersPage_SortColumn)
    ->Arg(3)
    ->Arg(5)
    ->Arg(13)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva
