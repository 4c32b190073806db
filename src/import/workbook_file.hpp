#pragma once

#include "import/import_table.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

// Reading a workbook file in this process: what the reading child runs (the program itself
// reads workbooks through `read_workbook_in_child`).
namespace norva {

/// How the file is read: by the extension written in lower case, or, for one written
/// otherwise, by the format its content shows.
enum class WorkbookFormat { Xls, Xlsx, Xlsb, Ods, Detect };

/// The format's name on the reading child's command line ("xls", ..., "detect").
[[nodiscard]] std::string_view workbook_format_name(WorkbookFormat format);
/// The format of a name `workbook_format_name` gives; nothing for any other text.
[[nodiscard]] std::optional<WorkbookFormat> parse_workbook_format(std::string_view name);

/// Read the first sheet of the workbook at `path`. A format detected from the content that is
/// none of the four is `Spreadsheet` ("Cannot detect file format").
[[nodiscard]] ImportResult<ImportTable> read_workbook_file(const std::filesystem::path& path,
                                                           WorkbookFormat format);

} // namespace norva
