#pragma once

#include "import/delimited_reader.hpp"
#include "import/import_table.hpp"
#include "platform/limited_process.hpp"

#include <filesystem>

namespace norva {

/// Read the file the user chose into an import table. Files above 20 MiB are refused before
/// anything is read; the format follows the extension (csv, tsv, xlsx, xlsm, xlsb, xls, ods,
/// in any letter case; a workbook extension not in lower case has its format detected from
/// the content). xlam and every other extension are `UnsupportedFormat`. `stop` ends the
/// reading child of a workbook early (the read is then refused).
[[nodiscard]] ImportResult<ImportTable> read_import_file(const std::filesystem::path& path,
                                                         platform::ProcessStop* stop = nullptr);

} // namespace norva
