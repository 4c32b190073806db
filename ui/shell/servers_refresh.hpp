#pragma once

#include "shell/shared_cell.hpp"
#include "storage/app_error.hpp"
#include "storage/store.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "window/app_window_state.hpp"

namespace norva::shell {

/// The window's record of one servers-grid row.
ui::ServerRow window_server_row(const ServerRowData& row);

/// Rebuild everything the Servers page shows from the store and the list state: whether any
/// server exists, the sort key, the rows (searched, filtered and sorted), the listed and hidden
/// counts, the tag filter choices, the custom column headers and the column widths (completed
/// or cut to the custom columns, with their totals). Nothing else in the window changes: the
/// editor and any selection stay.
///
/// Fails with the first failed query. Nothing is written before the servers are loaded; a
/// failure to load the responsibility data leaves `has_servers` and `server_sort` written and
/// every other property as it was.
Status refresh_servers_page(ui::AppWindowState& window, Store& store, const ServerListState& state);

/// The same under shared borrows of the two cells, released on return.
Status refresh_servers_page(ui::AppWindowState& window, const SharedCell<Store>& store,
                            const SharedCell<ServerListState>& list);

} // namespace norva::shell
