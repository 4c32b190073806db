#pragma once

#include "import/import_table.hpp"

#include <filesystem>
#include <string_view>

// The workbook readers behind `read_import_file`, one per format. Each reads the first sheet
// (hidden or not) under the import limits; a file it cannot make sense of is `Spreadsheet`.
namespace norva {

/// Office Open XML (xlsx), our own reader of the sheet part.
[[nodiscard]] ImportResult<ImportTable> read_xlsx_workbook(std::string_view bytes);
/// OpenDocument spreadsheet (ods), our own reader of content.xml.
[[nodiscard]] ImportResult<ImportTable> read_ods_workbook(std::string_view bytes);
/// Binary Office Open XML (xlsb), our own reader over libzip.
[[nodiscard]] ImportResult<ImportTable> read_xlsb_workbook(std::string_view bytes);
/// Legacy binary workbook (xls, BIFF8), our own reader of the compound file's Workbook stream.
[[nodiscard]] ImportResult<ImportTable> read_xls_bytes(std::string_view bytes);

/// Refuse a zip archive whose entries would inflate to more than the readers may hold, whose
/// directory is damaged or read differently by the zip libraries, or that is no zip archive
/// (all `Spreadsheet`: the file itself is within the size limit).
[[nodiscard]] ImportResult<void> check_zip_inflated_size(std::string_view bytes);

/// Most bytes the entries of one workbook archive may inflate to, all together.
inline constexpr std::uint64_t kMaxInflatedBytes = 256ull * 1024 * 1024;

} // namespace norva
