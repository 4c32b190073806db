#pragma once

#include "import/import_table.hpp"
#include "import/sheet_cells.hpp"

#include <string>
#include <string_view>

namespace norva {

/// Adds the inline-string cells (`t="inlineStr"`) of an xlsx workbook's first sheet to
/// `cells`. Writers that skip the shared string table (Python's openpyxl, so every pandas
/// export, and several streaming writers) store all their text this way, and the workbook
/// library hands such cells to no one. A workbook without them is left as it is. False when a
/// limit of `cells` was passed; `Spreadsheet` when the parts it needs are damaged.
[[nodiscard]] ImportResult<bool> add_xlsx_inline_strings(std::string_view workbook_bytes,
                                                         SheetCells& cells);

} // namespace norva
