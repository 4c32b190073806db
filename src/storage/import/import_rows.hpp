#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// The cell of a row at a column; a column beyond the end of the row reads as empty.
inline std::string_view import_cell(const std::vector<std::string>& row, std::size_t column) {
    return column < row.size() ? std::string_view(row[column]) : std::string_view();
}

} // namespace norva
