#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace norva::crash {

/// What kind of record a save wrote; the crash test looks each one up afterwards.
enum class RecordKind : std::int32_t { Server, InventoryEntry, Relation, WorkItem };
inline constexpr std::size_t kRecordKinds = 4;

/// One acknowledged save, as the child sends it over the pipe.
struct SavedRecord {
    RecordKind kind;
    std::int32_t pad = 0;
    std::int64_t id;
};

/// Figures per record kind, indexed by `RecordKind`.
using KindCounts = std::array<std::int64_t, kRecordKinds>;

/// The plural word a kind is reported under.
[[nodiscard]] const char* kind_word(RecordKind kind);

/// The child's loop body: each call saves one record and returns what it wrote once the store
/// reported success. The first call adds the hosting server the entries run on (or finds the
/// one an earlier child added); later calls save a mix of services on that host (without an
/// access account), service relations between known services and work items with their starter
/// checklist. Services and relations stop short of their limits, so a long run keeps saving.
class Workload {
  public:
    Workload(Store& store, std::uint64_t seed) : m_store(store), m_random(seed) {}
    [[nodiscard]] Result<SavedRecord> save_one();

  private:
    /// Find or add the hosting server and load what the earlier children left; true when the
    /// server was added now.
    [[nodiscard]] Result<bool> prepare_host();
    [[nodiscard]] Result<SavedRecord> save_service();
    [[nodiscard]] Result<SavedRecord> save_relation();
    [[nodiscard]] Result<SavedRecord> save_work_item();

    Store& m_store;
    std::mt19937_64 m_random;
    std::int64_t m_counter = 0;
    std::int64_t m_host_id = 0;
    std::int64_t m_inventory_count = 0;
    std::int64_t m_relation_count = 0;
    /// Visible services a relation may join: the latest ones of earlier children, then ours.
    std::vector<std::int64_t> m_services;
};

/// How many of `records` the store does not hold whole, per kind: an entry without its host
/// row, a relation without its mirrored link or a work item without its three starter steps
/// counts as missing.
[[nodiscard]] Result<KindCounts> count_missing(Store& store,
                                               const std::vector<SavedRecord>& records);

[[nodiscard]] KindCounts count_by_kind(const std::vector<SavedRecord>& records);

} // namespace norva::crash
