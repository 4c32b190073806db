#include "db/unique_violation.hpp"

#include <sqlite3.h>

namespace norva {

bool is_unique_violation(const AppError& error) {
    return error.is<errors::Database>() &&
           error.as<errors::Database>().error.extended_code == SQLITE_CONSTRAINT_UNIQUE;
}

} // namespace norva
