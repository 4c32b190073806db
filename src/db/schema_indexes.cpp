// Schema step 24: two indexes that an import writes a key into for every row it adds, made
// lighter.
//
// This step is fixed history: databases of every earlier version must reach exactly the same
// schema, so its text is applied as it stands and never rewritten in place. Later changes go
// into new steps.

#include "db/schema_steps.hpp"

#include <string>
#include <string_view>

namespace norva {

namespace {

// Step 24:
//  - The history's lookup index kept each row's time and id after its resource. A resource's
//    history is read by its resource and put in order of time among that resource's rows, so
//    an index of the resource alone finds the same rows; its keys are less than half as long,
//    and a new row's key is placed without comparing times.
//  - The custom values' index by column goes. The reads of one column's values it served (a
//    column retyped or removed, a host named after a note column) are rare and read the whole
//    table instead: tens of milliseconds for the largest table a workspace holds (32 columns
//    of 10,000 servers). The primary key's index, which leads with the server, serves every
//    other read and keeps one value per server and column; a value written places no second
//    key any more.
// No row and no constraint changes.
constexpr std::string_view kStep24 = R"sql(
DROP INDEX server_custom_values_column_idx;
DROP INDEX resource_history_lookup;
CREATE INDEX resource_history_lookup ON resource_history (resource_type, resource_id);
)sql";

} // namespace

Status run_index_step(sql::Db& db, int step) {
    if (step == 24)
        return db.exec(kStep24);
    return fail(sql::misuse("not an index schema step: " + std::to_string(step)));
}

} // namespace norva
