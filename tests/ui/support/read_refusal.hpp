#pragma once

#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace norva::test {

/// Makes a store refuse reads, as a store whose file went away under the program does: what a
/// page's refresh meets after a write that succeeded. The refusal starts with `refuse_now`,
/// or once a row of the table named in `refuse_after_write_to` is written (the write itself
/// runs to its end), and is lifted when this is destroyed. It holds the connection, not the
/// `Db`, so a store moved after it was made (into the workspace) keeps its refusal.
class ReadRefusal {
  public:
    /// `table` names the one table whose reads are refused; empty refuses every read.
    explicit ReadRefusal(sql::Db& db, std::string table = {});
    ~ReadRefusal();
    ReadRefusal(const ReadRefusal&) = delete;
    ReadRefusal& operator=(const ReadRefusal&) = delete;

    void refuse_after_write_to(std::string_view table);
    void refuse_now();
    /// Reads are allowed again (the triggers stay, but refuse nothing more).
    void lift();

  private:
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);

    sqlite3* m_db;
    std::string m_table;
    bool m_refusing = false;
    std::string m_triggers;
};

} // namespace norva::test
