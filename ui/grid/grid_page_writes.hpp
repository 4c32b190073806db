#pragma once

#include "base/app_error.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

#include <functional>

// How the grid pages (Servers, Sites) end their writes: the page is rebuilt from the store, and
// the status line says what became of the write and of the rebuild.
namespace norva::ui {

/// Rebuilds a grid page from the store and the page's own list state.
using GridPageRefresh = std::function<Status()>;

/// Rebuild the page; a failure goes to the status line. True when the page was rebuilt.
bool refresh_or_report(AppWindowState& window, const GridPageRefresh& refresh);

/// Empty the status line as the user rearranges the grid (a sort, a column's width, Fit
/// columns): an earlier outcome ("Cell saved", a refused value) speaks of a cell the user has
/// since moved on from, and, still there after the rows moved, would read as the outcome of
/// the rearrangement. A search or a filter leaves it: it narrows the rows it spoke of.
void clear_grid_status(AppWindowState& window);

/// Rebuild the page for a new order of its rows: the line is emptied first
/// (`clear_grid_status`), and a failed rebuild is then shown. True when the page was rebuilt.
bool refresh_view_or_report(AppWindowState& window, const GridPageRefresh& refresh);

/// From now on, the cell editor of the sites grid (`site`) or the servers grid closing unsaved
/// (Cancel, Escape) empties a refusal in the status line: the value it refused is gone with
/// the editor. A save closes the editor before it writes its own outcome.
void clear_cell_refusal_on_close(AppWindowState& window, QObject* context, bool site);

/// The end of a write: a refused one (`written` failed) is shown and ends there; a stored one
/// rebuilds the page, and a rebuilt page says `success`. True when stored and rebuilt.
bool finish_grid_write(AppWindowState& window, const Status& written,
                       const GridPageRefresh& refresh, const QString& success);

/// Open the window's one cell editor on a cell of the sites grid (`site`) or the servers grid,
/// the status line emptied: from then on it speaks of the cell, as the dialog shows it.
void open_grid_cell_editor(AppWindowState& window, bool site, qint64 row, int column,
                           const QString& text);

/// The end of a cell's save: a refusal is shown and keeps the editor open with what was typed;
/// a stored cell closes it, and the rebuilt page says "Cell saved".
void finish_grid_cell_save(AppWindowState& window, const Status& saved,
                           const GridPageRefresh& refresh);

} // namespace norva::ui
