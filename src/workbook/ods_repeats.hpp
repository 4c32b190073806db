#pragma once

#include "import/import_table.hpp"

#include <cstdint>
#include <string_view>

// OpenDocument writes runs of equal cells, rows and columns once with a repeat count, so a
// few bytes can declare a sheet far larger than any spreadsheet holds. The ODS reader caps
// each count it expands, but not what the counts add up to over a whole table; this pass adds
// them up first and refuses a table no spreadsheet can hold before the reader starts on it.
namespace norva {

/// Most columns and rows of an OpenDocument sheet (those of the largest sheets LibreOffice
/// writes).
inline constexpr std::uint64_t kOdsMaxColumns = 16384;
inline constexpr std::uint64_t kOdsMaxRows = 16'777'216;

/// `Spreadsheet` when a table of the archive's content.xml has a row wider than
/// `kOdsMaxColumns` cells, more column declarations than that or more than `kOdsMaxRows`
/// rows, counting the repeats; also when content.xml is missing or no well-formed XML.
[[nodiscard]] ImportResult<void> check_ods_repeats(std::string_view archive);

} // namespace norva
