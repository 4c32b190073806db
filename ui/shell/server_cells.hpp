#pragma once

#include "shell/app_state.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// Grid column numbers of the servers grid: 0 name, 1 IP address, 2 ports, 3 environment,
/// 4 status, 5 purpose, 6 tags, then 7 + i for the i-th custom column the grid shows.
/// True when `column` (not negative) names one of them while the grid shows
/// `custom_columns` custom columns.
bool is_server_grid_column(int column, int custom_columns);

/// open_server_cell_editor: open the edit-cell popup on a servers-grid cell (record id, column,
/// text). A column past the grid's last one opens nothing.
void install_open_server_cell_editor(ui::AppWindowState& window);

/// save_server_cell: store the edited cell (a negative column counts as 0), close the popup,
/// rebuild the page and report "Cell saved". A refusal shows the store's message and keeps the
/// popup open; a column past the grid's last one is ignored.
void install_save_server_cell(ui::AppWindowState& window, const AppState& state);

} // namespace norva::shell
