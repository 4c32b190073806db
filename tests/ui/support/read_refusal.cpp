/*
 * Makes reads on one SQLite connection fail on demand, by an authorizer that denies them while
 * statements are prepared. Temporary triggers can set it off: a written row fires a trigger, which
 * calls an SQL function registered here, which calls refuse_now. The function and the authorizer
 * both hold a pointer to this object, so it has to stay at its address while they are in use.
 */
#include "support/read_refusal.hpp"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <utility>

namespace norva::test {

namespace {

void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    // SQLite allocates the message, so it is freed here; freeing null does nothing.
    sqlite3_free(error);
}

} // namespace

ReadRefusal::ReadRefusal(sql::Db& db, std::string table)
    : m_db(db.raw()), m_table(std::move(table)) {
    // Called by the triggers once a write has happened.
    const int made = sqlite3_create_function(
        m_db, "refuse_reads_from_now", 0, SQLITE_UTF8, this,
        [](sqlite3_context* context, int, sqlite3_value**) {
            static_cast<ReadRefusal*>(sqlite3_user_data(context))->refuse_now();
        },
        nullptr, nullptr);
    EXPECT_EQ(made, SQLITE_OK);
}

ReadRefusal::~ReadRefusal() {
    // Lifted first, so the refusal does not meet the drops below. The triggers must go because
    // their function points to this object.
    lift();
    for (std::size_t at = 0; at < m_triggers.size();) {
        // Each name is followed by a space, so one is found every time and the last step lands on
        // the size, which ends the loop.
        const std::size_t end = m_triggers.find(' ', at);
        run(m_db, "DROP TRIGGER IF EXISTS temp." + m_triggers.substr(at, end - at));
        at = end + 1;
    }
}

void ReadRefusal::refuse_after_write_to(std::string_view table) {
    for (const char* when : {"INSERT", "UPDATE", "DELETE"}) {
        const std::string name =
            "refuse_reads_after_" + std::string(when) + "_" + std::string(table);
        // A TEMP trigger belongs to this connection and leaves the store's own schema alone. The
        // table name goes in unquoted, so it must be a plain identifier. A statement that touches
        // no row fires nothing.
        run(m_db, "CREATE TEMP TRIGGER " + name + " AFTER " + when + " ON " + std::string(table) +
                      " BEGIN SELECT refuse_reads_from_now(); END;");
        m_triggers += name + " ";
    }
}

void ReadRefusal::refuse_now() {
    m_refusing = true;
    // Setting the authorizer marks every prepared statement to be prepared again before its
    // next run, so the statements the store keeps prepared meet the refusal too; a statement
    // that is running runs to its end.
    sqlite3_set_authorizer(m_db, &ReadRefusal::authorize, this);
}

void ReadRefusal::lift() {
    m_refusing = false;
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

// For a read, the first argument is the table's name, compared exactly. With no table set, an
// INSERT of plain values passes, but an UPDATE that reads a column in its WHERE is denied too.
int ReadRefusal::authorize(void* self, int action, const char* first, const char*, const char*,
                           const char*) {
    const auto& refusal = *static_cast<const ReadRefusal*>(self);
    if (!refusal.m_refusing)
        return SQLITE_OK;
    if (refusal.m_table.empty())
        return action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_PRAGMA
                   ? SQLITE_DENY
                   : SQLITE_OK;
    return action == SQLITE_READ && first != nullptr && refusal.m_table == first ? SQLITE_DENY
                                                                                 : SQLITE_OK;
}

} // namespace norva::test
