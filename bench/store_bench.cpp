// Start-up cost of the store: opening a current database (what every start pays) and
// migrating an empty file through every step (what the first start pays).
#include "db/store.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// A private folder under the temporary directory, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "norva-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's own writable
        // buffer. When it fails, m_path stays empty, and ok() reports that.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !m_path.empty(); }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

void BM_OpenCurrentStore(benchmark::State& state) {
    ScratchDir dir;
    // This untimed open leaves a current database in the folder. Its temporary result is destroyed
    // before the loop starts, so no iteration overlaps with it.
    if (!dir.ok() || !norva::open_store_in(dir.path())) {
        state.SkipWithError("cannot prepare a current store");
        return;
    }
    for (auto _ : state) {
        // The store goes out of scope at the end of each iteration, so closing it is timed too.
        auto store = norva::open_store_in(dir.path());
        if (!store) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(store->db().raw());
    }
}
BENCHMARK(BM_OpenCurrentStore)->Unit(benchmark::kMillisecond);

void BM_MigrateEmptyFile(benchmark::State& state) {
    ScratchDir dir;
    if (!dir.ok()) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration takes a new subfolder ("0", then "1", and so on), because reopening an
        // earlier one would find a database already migrated.
        const fs::path data = dir.path() / std::to_string(round++);
        state.ResumeTiming();
        auto store = norva::open_store_in(data);
        if (!store) {
            state.SkipWithError("migration failed");
            break;
        }
        benchmark::DoNotOptimize(store->db().raw());
    }
}
BENCHMARK(BM_MigrateEmptyFile)->Unit(benchmark::kMillisecond);

void BM_OpenMemoryStore(benchmark::State& state) {
    for (auto _ : state) {
        // Nothing carries over between iterations, so this needs no scratch folder or round
        // counter.
        auto store = norva::open_memory_store();
        if (!store) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(store->db().raw());
    }
}
BENCHMARK(BM_OpenMemoryStore)->Unit(benchmark::kMillisecond);

} // namespace
