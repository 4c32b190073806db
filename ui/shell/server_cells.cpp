/*
 * Opens and saves single cells of the servers grid through the edit popup. Opening puts the record
 * id, column and text into window properties; saving sends the text to the store, closes the popup
 * and rebuilds the page. Both check the column against the custom columns the window counts at
 * that moment.
 */
#include "shell/server_cells.hpp"

#include "shell/qt_text.hpp"
#include "shell/servers_refresh.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "storage/servers.hpp"

#include <algorithm>
#include <cstdint>

namespace norva::shell {

// With two custom columns the valid numbers are 0 to 8, and 9 is refused. A negative count is
// taken as none, and the sum is made in 64 bits so that a huge count cannot overflow.
bool is_server_grid_column(int column, int custom_columns) {
    const std::int64_t columns =
        static_cast<std::int64_t>(kFirstCustomField) + std::max(custom_columns, 0);
    return column >= 0 && column < columns;
}

void install_open_server_cell_editor(ui::AppWindowState& window) {
    window.on_open_server_cell_editor(
        [handle = WindowHandle(window)](qint64 row, int column, const QString& text) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // A negative column leaves the popup closed, as the popup's own rule has it.
            if (column >= 0 && !is_server_grid_column(column, w->server_custom_column_count()))
                return;
            w->set_edit_cell_is_site(false);
            w->set_edit_cell_record_id(row);
            w->set_edit_cell_column_index(column);
            w->set_edit_cell_text(text);
        });
}

void install_save_server_cell(ui::AppWindowState& window, const AppState& state) {
    window.on_save_server_cell(
        [handle = WindowHandle(window), store = state.store,
         list = state.server_list](qint64 row, int column, const QString& text) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // Clamped before the check and the cast below, where -1 would turn into an enormous
            // index.
            const int field = std::max(column, 0);
            // The grid's own numbering decides: a column it does not show is nobody's cell.
            if (!is_server_grid_column(field, w->server_custom_column_count()))
                return;
            Status saved = [&] {
                auto open = store->borrow_mut();
                return save_server_cell(*open, row, static_cast<std::size_t>(field), to_utf8(text));
            }();
            if (!saved) {
                show_status(*w, saved.error());
                return;
            }
            // A negative column closes the popup. This comes before the rebuild, because the cell
            // is stored even if the rebuild then fails.
            w->set_edit_cell_column_index(-1);
            if (Status refreshed = refresh_servers_page(*w, store, list); !refreshed) {
                show_status(*w, refreshed.error());
                return;
            }
            show_success(*w, QStringLiteral("Cell saved"));
        });
}

} // namespace norva::shell
