#pragma once

#include "db/store.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

/// Rows for the work tests, written with plain SQL: projects, resources and their
/// relationships, servers and work items.
namespace norva::test {

/// A migrated in-memory store without the seeded projects and work items, so each test sees
/// only the rows it writes.
Store empty_work_store();

/// Run one statement with its bound arguments; a failure fails the test and gives 0, else the
/// last inserted row id.
template <typename... Args>
std::int64_t insert_row(Store& store, std::string_view sql, const Args&... args) {
    auto status = store.db().run(sql, args...);
    if (!status) {
        ADD_FAILURE() << "statement failed: " << sql << ": " << error_structured(status.error());
        return 0;
    }
    return store.db().last_insert_rowid();
}

/// One integer read back, -1 (and a failed test) when the query fails.
template <typename... Args>
std::int64_t query_count(Store& store, std::string_view sql, const Args&... args) {
    auto value = store.db().query_int(sql, args...);
    if (!value) {
        ADD_FAILURE() << "query failed: " << sql << ": " << error_structured(value.error());
        return -1;
    }
    return *value;
}

std::int64_t add_project(Store& store, std::string_view name, std::int64_t position = 0);
/// A resource of `kind` ("website", "domain", "certificate", "server", "service").
std::int64_t add_asset(Store& store, std::int64_t project_id, std::string_view kind,
                       std::string_view name, std::int64_t position = 0);
std::int64_t relate(Store& store, std::int64_t source_asset_id, std::int64_t target_asset_id,
                    std::string_view kind = "depends_on");
std::int64_t add_server(Store& store, std::string_view tags, std::string_view ip_address);
/// An active work item with no checklist.
std::int64_t add_work_item(Store& store, std::string_view title, std::string_view status = "inbox",
                           std::int64_t position = 0);
/// Put a resource into a work item's scope.
void scope_asset(Store& store, std::int64_t work_item_id, std::int64_t asset_id,
                 std::string_view origin = "direct");

} // namespace norva::test
