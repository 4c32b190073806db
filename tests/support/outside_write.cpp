/*
 * Runs SQL over a separate SQLite connection, which waits up to five seconds for a lock.
 */
#include "support/outside_write.hpp"

#include <sqlite3.h>

namespace norva::test {

int write_from_outside(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* other = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(other, 5000);
        rc = sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Needed after a failed open too, which can still leave a handle.
    sqlite3_close(other);
    return rc;
}

} // namespace norva::test
