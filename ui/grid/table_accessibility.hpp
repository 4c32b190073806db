#pragma once

namespace norva::ui {

/// Tells assistive technology that the window's tables are tables. An item whose QML says
/// `Accessible.role: Accessible.Table` becomes a table node with row and column counts and its
/// cells by row and column; an item inside it that says `Accessible.Row` is one of its rows (a
/// row whose item has an `index` property is the list's row of that index; one without is the
/// header row); an item inside a row that says `Accessible.Cell` or `Accessible.ColumnHeader`
/// is a cell, which knows its row and column and its column's header. A cell is named with its
/// row's record ("web-021, Region: Tokyo") unless its own name already names it; the texts
/// inside a cell are part of it, the controls inside it (a row's Edit and Hide, a column's sort
/// button) stay nodes of their own below it. A row whose QML says `Accessible.selected` reports
/// the selected state, and tells when it changes.
///
/// The rows are those of the list in sight: a row the list has not made has no cell to hand
/// out (its count is still the list's). A cell that copies (`GridCell`) or a header that sorts
/// (`GridColumnHeader`) presses as a click does, and a cell that holds the keyboard focus
/// itself, or through an inner strip, can take it; behind an open modal dialog neither does
/// anything.
///
/// Call it after `install_drawn_control_accessibility()`: factories are asked last installed
/// first, and the cells that are drawn controls are table cells here. Safe to call again.
void install_table_accessibility();

} // namespace norva::ui
