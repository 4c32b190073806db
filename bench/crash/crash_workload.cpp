#include "crash_workload.hpp"

#include "storage/servers.hpp"

#include <string>

namespace norva::crash {

namespace {

const char* kind_word(RecordKind kind) {
    switch (kind) {
    case RecordKind::Server: return "servers";
    case RecordKind::InventoryEntry: return "inventory entries";
    case RecordKind::Relation: return "relations";
    case RecordKind::WorkItem: return "work items";
    }
    return "?";
}

const char* kind_table(RecordKind kind) {
    switch (kind) {
    case RecordKind::Server: return "SELECT count(*) FROM server_records WHERE id = ?1";
    case RecordKind::InventoryEntry:
        return "SELECT count(*) FROM operational_inventory WHERE id = ?1";
    case RecordKind::Relation: return "SELECT count(*) FROM operational_relations WHERE id = ?1";
    case RecordKind::WorkItem: return "SELECT count(*) FROM work_items WHERE id = ?1";
    }
    return "SELECT 0";
}

} // namespace

Result<SavedRecord> Workload::save_one() {
    ++m_counter;
    ServerInput input;
    input.name = "crash-" + std::to_string(m_random() % 1000000) + "-" + std::to_string(m_counter);
    input.ip_address = "10." + std::to_string(m_counter % 250) + ".0." +
                       std::to_string(1 + m_random() % 250);
    input.ports = "22, " + std::to_string(1000 + m_random() % 60000);
    input.environment = "Production";
    input.status = "Active";
    input.purpose = "Crash test";
    input.tags = {"crash"};
    NORVA_TRY(auto id, save_server(m_store, std::nullopt, input, std::nullopt));
    return SavedRecord{RecordKind::Server, 0, id};
}

Result<std::int64_t> count_missing(Store& store, const std::vector<SavedRecord>& records) {
    std::int64_t missing = 0;
    for (const SavedRecord& r : records) {
        NORVA_TRY(auto n, store.db().query_int(kind_table(r.kind), r.id));
        if (n != 1)
            ++missing;
    }
    return missing;
}

std::map<std::string, std::size_t> count_by_kind(const std::vector<SavedRecord>& records) {
    std::map<std::string, std::size_t> counts;
    for (const SavedRecord& r : records)
        ++counts[kind_word(r.kind)];
    return counts;
}

} // namespace norva::crash
