// Schema step 22: work items reach the estate's linked resources.
//
// This step is fixed history: databases of every earlier version must reach exactly the same
// schema, so its text is applied as it stands and never rewritten in place. Later changes go
// into new steps.

#include "db/schema_steps.hpp"

#include <string>
#include <string_view>

namespace norva {

namespace {

// Step 22: a work item's scope holds services, domains and businesses beside its servers, and
// the impact review over the links remembers what the user left out. A resource is named by
// its type word and id, as a link names its ends; rows of a resource that is gone are passed
// over by every reader.
constexpr std::string_view kStep22 = R"sql(
CREATE TABLE work_item_resources (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    resource_type TEXT NOT NULL CHECK (resource_type IN ('business', 'domain', 'service')),
    resource_id INTEGER NOT NULL,
    origin TEXT NOT NULL DEFAULT 'manual' CHECK (origin IN ('direct', 'manual')),
    PRIMARY KEY (work_item_id, resource_type, resource_id)
);
CREATE INDEX work_item_resources_resource_idx
    ON work_item_resources (resource_type, resource_id, work_item_id);
CREATE TABLE work_item_link_reviews (
    work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
    resource_type TEXT NOT NULL
        CHECK (resource_type IN ('business', 'domain', 'service', 'server')),
    resource_id INTEGER NOT NULL,
    decision TEXT NOT NULL CHECK (decision IN ('excluded')),
    created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (work_item_id, resource_type, resource_id)
);
)sql";

} // namespace

Status run_work_link_step(sql::Db& db, int step) {
    if (step == 22)
        return db.exec(kStep22);
    return fail(sql::misuse("not a work link schema step: " + std::to_string(step)));
}

} // namespace norva
