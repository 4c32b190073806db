#pragma once

#include "storage/app_error.hpp"
#include "storage/store.hpp"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace norva::crash {

/// What kind of record a save wrote; the crash test looks each one up afterwards.
enum class RecordKind : std::int32_t { Server, InventoryEntry, Relation, WorkItem };

/// One acknowledged save, as the child sends it over the pipe.
struct SavedRecord {
    RecordKind kind;
    std::int32_t pad = 0;
    std::int64_t id;
};

/// The child's loop body: each call saves one record (a mix of kinds) and returns what it
/// wrote once the store reported success.
class Workload {
public:
    Workload(Store& store, std::uint64_t seed) : m_store(store), m_random(seed) {}
    [[nodiscard]] Result<SavedRecord> save_one();

private:
    Store& m_store;
    std::mt19937_64 m_random;
    std::int64_t m_counter = 0;
};

/// How many of `records` the store does not hold.
[[nodiscard]] Result<std::int64_t> count_missing(Store& store,
                                                 const std::vector<SavedRecord>& records);

std::map<std::string, std::size_t> count_by_kind(const std::vector<SavedRecord>& records);

} // namespace norva::crash
