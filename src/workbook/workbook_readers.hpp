#pragma once

#include "import/import_table.hpp"

#include <cstdint>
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

// What a reader inflates is bounded by what a sheet within the limits can need, so that the
// reading child's peak stays well under its memory limit (about 300 MiB at most: the file, one
// part, the shared strings and the cells) on any file, by the readers' own checks.

/// Most bytes of a sheet part (an OpenDocument content part too) a reader inflates: its
/// cells' text twice over, as text and as the markup around it (some 60 bytes for each cell of
/// a full table). A longer part is read this far: a sheet past the row or column limit is
/// refused as such, any other as a spreadsheet that cannot be read.
inline constexpr std::uint64_t kMaxSheetPartBytes = 2 * kSheetMaxTextBytes;
/// Most bytes of a shared string table's part: its text twice over (as UTF-16 or within its
/// markup). A larger one is refused before anything is inflated.
inline constexpr std::uint64_t kMaxSharedStringsPartBytes = 2 * kSheetMaxTextBytes;
/// Most bytes of all the parts one read inflates: a full shared string table beside the sheet
/// that shows it, not a full table and a full sheet.
inline constexpr std::uint64_t kMaxReadPartsBytes = 160ull * 1024 * 1024;

} // namespace norva
