/*
 * Recognises SQLite's unique-key refusals and rewords one as a conflict the user can read, leaving
 * other results untouched.
 */
#include "db/unique_violation.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace norva {

bool is_unique_violation(const AppError& error) {
    return error.is<errors::Database>() &&
           error.as<errors::Database>().error.extended_code == SQLITE_CONSTRAINT_UNIQUE;
}

Status naming_duplicate(Status written, std::string_view column, std::string_view what,
                        std::string_view name) {
    // The success test comes first because `error()` has a meaning only on a failed status.
    if (written || !is_unique_violation(written.error()))
        return written;
    // SQLite names the columns of the key it refused: "UNIQUE constraint failed: t.a, t.b".
    const std::string& refused = written.error().as<errors::Database>().error.message;
    const std::size_t colon = refused.find(':');
    if (colon == std::string::npos)
        return written;
    bool names_column = false;
    // Walks the comma-separated list: once leading spaces are dropped, " t.a, t.b" gives the parts
    // "t.a" and "t.b". Whole parts are compared, so "t.a" does not match "t.ab". The last part has
    // no comma after it; `min` ends it at the end of the text.
    for (std::size_t at = colon + 1; at < refused.size();) {
        const std::size_t end = std::min(refused.find(',', at), refused.size());
        std::string_view part(refused.data() + at, end - at);
        while (part.starts_with(' '))
            part.remove_prefix(1);
        names_column = names_column || part == column;
        at = end + 1;
    }
    if (!names_column)
        return written;
    return fail(conflict(std::string(what) + " named " + std::string(name) + " already exists"));
}

} // namespace norva
