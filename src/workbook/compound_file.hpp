#pragma once

#include "import/import_table.hpp"

#include <string>
#include <string_view>

namespace norva {

/// The stream of that name (compared without regard to ASCII case) in the root storage of a
/// compound file, the container of legacy Office documents. `Spreadsheet` when the bytes are
/// no compound file, the stream is missing, or a sector chain is broken or loops.
[[nodiscard]] ImportResult<std::string> compound_file_stream(std::string_view bytes,
                                                             std::u16string_view name);

} // namespace norva
