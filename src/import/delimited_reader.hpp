#pragma once

#include "import/import_table.hpp"

#include <filesystem>
#include <string>

namespace norva {

/// Read a comma- (44) or tab-separated (9) file into an import table. The double quote quotes
/// a field (a doubled quote inside stands for one); lines end at CR, LF or CR LF; wholly empty
/// lines and rows blank in every field are skipped; a leading UTF-8 byte-order mark is dropped.
/// A file that cannot be opened, holds a record that is not UTF-8 or a quote that never closes
/// gives `Delimited` (for the quote, with the row where it opened as its place).
[[nodiscard]] ImportResult<ImportTable> read_delimited_file(const std::filesystem::path& path,
                                                            char delimiter);

/// The same over bytes already in memory (which become the table's own buffer).
[[nodiscard]] ImportResult<ImportTable> parse_delimited(std::string bytes, char delimiter);

} // namespace norva
