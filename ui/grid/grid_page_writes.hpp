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

/// The end of a write: a refused one (`written` failed) is shown and ends there; a stored one
/// rebuilds the page, and a rebuilt page says `success`. True when stored and rebuilt.
bool finish_grid_write(AppWindowState& window, const Status& written,
                       const GridPageRefresh& refresh, const QString& success);

/// Open the window's one cell editor on a cell of the sites grid (`site`) or the servers grid.
void open_grid_cell_editor(AppWindowState& window, bool site, qint64 row, int column,
                           const QString& text);

/// The end of a cell's save: a refusal is shown and keeps the editor open with what was typed;
/// a stored cell closes it, and the rebuilt page says "Cell saved".
void finish_grid_cell_save(AppWindowState& window, const Status& saved,
                           const GridPageRefresh& refresh);

} // namespace norva::ui
