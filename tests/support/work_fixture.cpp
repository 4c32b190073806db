/*
 * Builds the rows of the work tests through `insert_row`, starting from a store emptied of its
 * seeded projects and work items. The ids returned by the helpers link later rows: a project's id
 * goes into its assets, and asset ids go into relationships and work item scopes. A failed insert
 * is recorded as a test failure and returns 0, so the test goes on running with that id.
 */
#include "support/work_fixture.hpp"

#include <cstdlib>

namespace norva::test {

Store empty_work_store() {
    auto store = open_memory_store();
    if (!store) {
        ADD_FAILURE() << "cannot open the memory store: " << error_structured(store.error());
        // `ADD_FAILURE` only records the failure, and without a store there is nothing to return.
        std::abort();
    }
    // Deleting the projects takes their resources, relationships and scope rows with them.
    auto cleared = store->db().exec("DELETE FROM work_items; DELETE FROM projects;");
    // Here a store does exist, so the failure is recorded and the store is still returned, perhaps
    // with seeded rows in it.
    if (!cleared)
        ADD_FAILURE() << "cannot clear the seeded rows: " << error_structured(cleared.error());
    return std::move(*store);
}

std::int64_t add_project(Store& store, std::string_view name, std::int64_t position) {
    return insert_row(store, "INSERT INTO projects (name, position) VALUES (?1, ?2)", name,
                      position);
}

std::int64_t add_asset(Store& store, std::int64_t project_id, std::string_view kind,
                       std::string_view name, std::int64_t position) {
    return insert_row(store,
                      "INSERT INTO assets (project_id, kind, name, position) "
                      "VALUES (?1, ?2, ?3, ?4)",
                      project_id, kind, name, position);
}

std::int64_t relate(Store& store, std::int64_t source_asset_id, std::int64_t target_asset_id,
                    std::string_view kind) {
    return insert_row(store,
                      "INSERT INTO relationships (source_asset_id, target_asset_id, kind) "
                      "VALUES (?1, ?2, ?3)",
                      source_asset_id, target_asset_id, kind);
}

// The tags text is bound once and used twice, as the name and as the tags. The position follows
// the highest one present: MAX over an empty table is NULL, which COALESCE turns into 0, while
// positions 0 and 1 give 2.
std::int64_t add_server(Store& store, std::string_view tags, std::string_view ip_address) {
    return insert_row(store,
                      "INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
                      "position) VALUES (?1, 'test server', ?1, ?2, '22', "
                      "(SELECT COALESCE(MAX(position) + 1, 0) FROM server_records))",
                      tags, ip_address);
}

std::int64_t add_work_item(Store& store, std::string_view title, std::string_view status,
                           std::int64_t position) {
    return insert_row(store,
                      "INSERT INTO work_items (title, kind, status, position) "
                      "VALUES (?1, 'task', ?2, ?3)",
                      title, status, position);
}

// The row id is dropped, but `insert_row` still reports a failure.
void scope_asset(Store& store, std::int64_t work_item_id, std::int64_t asset_id,
                 std::string_view origin) {
    insert_row(store,
               "INSERT INTO work_item_assets (work_item_id, asset_id, origin) VALUES (?1, ?2, ?3)",
               work_item_id, asset_id, origin);
}

} // namespace norva::test
