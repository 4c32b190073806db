#pragma once

namespace norva::ui {

/// Grid column numbers of the servers grid: 0 name, 1 IP address, 2 ports, 3 environment,
/// 4 status, 5 purpose, 6 tags, then 7 + i for the i-th custom column the grid shows.
/// True when `column` (not negative) names one of them while the grid shows
/// `custom_columns` custom columns.
[[nodiscard]] bool is_server_grid_column(int column, int custom_columns);

} // namespace norva::ui
