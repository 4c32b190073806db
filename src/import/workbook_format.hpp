#pragma once

#include <optional>
#include <string_view>

// The workbook formats the import reads, by the names the reading child takes on its command
// line. The program needs only these names; the readers themselves live in the reading child.
namespace norva {

/// How the file is read: by the extension written in lower case, or, for one written
/// otherwise, by the format its content shows.
enum class WorkbookFormat { Xls, Xlsx, Xlsb, Ods, Detect };

/// The format's name on the reading child's command line ("xls", ..., "detect").
[[nodiscard]] std::string_view workbook_format_name(WorkbookFormat format);
/// The format of a name `workbook_format_name` gives; nothing for any other text.
[[nodiscard]] std::optional<WorkbookFormat> parse_workbook_format(std::string_view name);
/// The format of a workbook file by its extension in lower case ("xlsx"; "xlsm", a workbook
/// with macros, is read as xlsx: its cells only, nothing in it is run); nothing for any other
/// extension ("xlam", an add-in, holds no sheet to import).
[[nodiscard]] std::optional<WorkbookFormat>
workbook_format_of_extension(std::string_view extension);

} // namespace norva
