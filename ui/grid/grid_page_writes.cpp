/*
 * Orders the steps around a grid write: the outcome in the status line, the rebuild and the cell
 * editor's state. Each step runs only if the one before succeeded, so a refused write skips the
 * rebuild and a failed rebuild keeps its message instead of the success text. A negative column
 * index means the editor is closed.
 */
#include "ui/grid/grid_page_writes.hpp"

#include "ui/window/status_line.hpp"

namespace norva::ui {

bool refresh_or_report(AppWindowState& window, const GridPageRefresh& refresh) {
    return report_failure(window, refresh());
}

void clear_grid_status(AppWindowState& window) {
    show_success(window, QString());
}

bool refresh_view_or_report(AppWindowState& window, const GridPageRefresh& refresh) {
    clear_grid_status(window);
    return refresh_or_report(window, refresh);
}

void clear_cell_refusal_on_close(AppWindowState& window, QObject* context, bool site) {
    QObject::connect(&window, &AppWindowState::edit_cell_column_index_changed, context,
                     [&window, site] {
                         // Both grids share this signal and editor, so the site flag picks out the
                         // closings that belong to this one.
                         if (window.edit_cell_column_index() < 0 &&
                             window.edit_cell_is_site() == site && window.status_is_error())
                             clear_grid_status(window);
                     });
}

bool finish_grid_write(AppWindowState& window, const Status& written,
                       const GridPageRefresh& refresh, const QString& success) {
    if (!report_failure(window, written) || !refresh_or_report(window, refresh))
        return false;
    show_success(window, success);
    return true;
}

void open_grid_cell_editor(AppWindowState& window, bool site, qint64 row, int column,
                           const QString& text) {
    // The dialog shows the refusals of its value: an earlier outcome speaks of something else.
    clear_grid_status(window);
    window.set_edit_cell_is_site(site);
    window.set_edit_cell_record_id(row);
    window.set_edit_cell_column_index(column);
    window.set_edit_cell_text(text);
}

void finish_grid_cell_save(AppWindowState& window, const Status& saved,
                           const GridPageRefresh& refresh) {
    if (!report_failure(window, saved))
        return;
    // Closing comes before the rebuild because it can trigger the handler that clears errors;
    // closing afterwards could wipe the message of a failed rebuild.
    window.set_edit_cell_column_index(-1);
    if (refresh_or_report(window, refresh))
        show_success(window, QStringLiteral("Cell saved"));
}

} // namespace norva::ui
