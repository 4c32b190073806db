#pragma once

#include <filesystem>
#include <string>

namespace norva::test {

/// Run `sql` on the database file at `path` through a connection of its own, opened with
/// SQLite's C interface as another program would: nothing of the program's connections takes
/// part. Returns SQLite's result code.
int write_from_outside(const std::filesystem::path& path, const std::string& sql);

} // namespace norva::test
