#pragma once

// Import files generated for the benchmarks: servers as CSV and as a minimal xlsx workbook.
#include <filesystem>

namespace norva::bench {

/// A CSV of `rows` servers × `columns` columns (name, ip, ports, then fillers of
/// `filler_width` characters) in `dir`.
std::filesystem::path write_csv(const std::filesystem::path& dir, int rows, int columns,
                                int filler_width);

/// A CSV of `rows` servers in the shape of the servers import template: name, address, port 22,
/// environment, status, purpose, tags and notes (a custom column), in `dir`.
std::filesystem::path write_template_csv(const std::filesystem::path& dir, int rows);

/// How a generated workbook stores its texts: in the shared string table, as spreadsheet
/// programs do, or inline in the sheet, as openpyxl (and so pandas) does.
enum class XlsxStrings { Shared, Inline };

/// A minimal xlsx workbook of `rows` × `columns` text cells (name, address, ports, then
/// fillers) in `dir`, written with libzip. With a `random_width`, the fillers are that many
/// pseudo-random letters, which hardly compress (so a workbook as large on disk as the import
/// takes can be made).
std::filesystem::path write_xlsx(const std::filesystem::path& dir, int rows, int columns,
                                 XlsxStrings strings = XlsxStrings::Shared, int random_width = 0);

} // namespace norva::bench
