/*
 * Switches a connection's triggers off through SQLite's own setting, and back on when the guard is
 * destroyed.
 */
#include "db/row_triggers.hpp"

#include <sqlite3.h>

namespace norva::sql {
namespace {

/// Sets whether the connection's triggers fire (-1 leaves it) and returns whether they do.
Result<bool> set_triggers(Db& db, int fire) {
    int fires = 0;
    if (sqlite3_db_config(db.raw(), SQLITE_DBCONFIG_ENABLE_TRIGGER, fire, &fires) != SQLITE_OK)
        return fail(misuse("the connection's triggers could not be switched"));
    return fires != 0;
}

} // namespace

Result<RowTriggersOff> RowTriggersOff::begin(Db& db) {
    NORVA_TRY(const bool fired, set_triggers(db, -1));
    // A null guard restores nothing, so one begun inside another cannot switch the triggers on
    // early.
    if (!fired)
        return RowTriggersOff(nullptr);
    NORVA_TRY(const bool fires, set_triggers(db, 0));
    if (fires)
        return fail(misuse("the connection's triggers could not be turned off"));
    return RowTriggersOff(&db);
}

RowTriggersOff::RowTriggersOff(RowTriggersOff&& other) noexcept : m_db(other.m_db) {
    // Otherwise the moved-from guard's destructor would switch the triggers on too early.
    other.m_db = nullptr;
}

RowTriggersOff::~RowTriggersOff() {
    // A destructor cannot return the failure.
    if (m_db)
        (void)set_triggers(*m_db, 1);
}

} // namespace norva::sql
