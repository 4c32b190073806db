/*
 * Checks a column number against the fixed columns plus the custom ones shown.
 */
#include "ui/servers/server_cells.hpp"

#include "servers/servers.hpp"

#include <algorithm>
#include <cstdint>

namespace norva::ui {

bool is_server_grid_column(int column, int custom_columns) {
    // Summed in 64 bits so a huge count cannot overflow; a negative one counts as none.
    const std::int64_t columns =
        static_cast<std::int64_t>(kFirstCustomField) + std::max(custom_columns, 0);
    return column >= 0 && column < columns;
}

} // namespace norva::ui
