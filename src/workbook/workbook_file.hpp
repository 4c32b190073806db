#pragma once

#include "import/import_table.hpp"
#include "import/workbook_format.hpp"

#include <filesystem>

// Reading a workbook file in this process: what the reading child runs (the program itself
// reads workbooks through `read_workbook_in_child`).
namespace norva {

/// Read the first sheet of the workbook at `path`. A format detected from the content that is
/// none of the four is `Spreadsheet` ("Cannot detect file format").
[[nodiscard]] ImportResult<ImportTable> read_workbook_file(const std::filesystem::path& path,
                                                           WorkbookFormat format);

} // namespace norva
