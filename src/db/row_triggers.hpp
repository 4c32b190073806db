#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

namespace norva::sql {

/// Keeps the connection's triggers from firing while it lives, and lets them fire again after
/// (unless they were off already when it began). A writer that turns them off writes what they
/// would have written itself: the rows they keep in step with the ones written, and the history
/// rows, with statements of many rows each instead of a program run per row. Only this
/// connection is affected: every other connection's triggers fire as usual.
///
/// Switching them over makes the connection's prepared statements compile again at their next
/// run, so a writer switches once for many rows.
class RowTriggersOff {
  public:
    [[nodiscard]] static Result<RowTriggersOff> begin(Db& db);
    RowTriggersOff(RowTriggersOff&& other) noexcept;
    RowTriggersOff& operator=(RowTriggersOff&&) = delete;
    RowTriggersOff(const RowTriggersOff&) = delete;
    ~RowTriggersOff();

  private:
    explicit RowTriggersOff(Db* db) : m_db(db) {}
    Db* m_db; ///< null when the triggers were off already (or for a moved-from guard)
};

} // namespace norva::sql
