/*
 * Reads one resource's history with a single bound query, stepping until no row is left. A failing
 * prepare or step returns its error, and the rows gathered so far are dropped.
 */
#include "relationships/resource_history.hpp"

namespace norva {

Result<std::vector<HistoryEntry>>
list_resource_history(Store& store, std::string_view resource_type, std::int64_t resource_id) {
    NORVA_TRY(auto stmt,
              store.db().prepare("SELECT action, summary, occurred_at FROM resource_history "
                                 "WHERE resource_type = ?1 AND resource_id = ?2 "
                                 "ORDER BY occurred_at DESC, id DESC LIMIT ?3"));
    stmt.bind_all(resource_type, resource_id, kHistoryListLimit);
    std::vector<HistoryEntry> entries;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        // A resource without history gets an empty list, not an error.
        if (!row)
            return entries;
        entries.push_back(HistoryEntry{stmt.text(0), stmt.text(1), stmt.text(2)});
    }
}

} // namespace norva
