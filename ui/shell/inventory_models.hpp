#pragma once

#include "inventory/inventory.hpp"
#include "tables/inventory_page.hpp"
// window_records.hpp needs QObject declared before its gadgets.
#include <QObject>

#include "window/app_window_state.hpp"
#include "window/row_records.hpp"
#include "window/window_records.hpp"

#include <QList>

#include <span>
#include <vector>

/// The conversions between the Inventory page's core model and the window: what a refresh
/// reads from the window, and how its results and an opened entry are written back.
namespace norva::shell {

/// The page's inputs as the window holds them: the open record's id and kind, the search,
/// the server filter, the hidden switch, both sort keys and whether the server picker is
/// already filled (a filled one is left as it is).
[[nodiscard]] InventoryPageInput inventory_input_of(const ui::AppWindowState& window);

/// The window record of a listed entry: its fourteen texts unchanged, its verification date
/// (empty when never verified), id, kind and both flags.
[[nodiscard]] ui::InventoryRecord inventory_record_from_entry(const InventoryEntry& entry);

/// The window rows of a table, cells and ids unchanged.
[[nodiscard]] QList<ui::GridRow> window_grid_rows(std::span<const GridRowData> rows);
/// The table rows as the core sorts them.
[[nodiscard]] std::vector<GridRowData> grid_rows_of(const QList<ui::GridRow>& rows);

/// Write the table part of a refresh into the window, the rows last (they are drawn with the
/// widths).
void install_inventory_listing(ui::AppWindowState& window, const InventoryListing& listing);
/// Write the panel part of a refresh into the window. The server picker is replaced only when
/// the view carries one.
void install_inventory_panel(ui::AppWindowState& window, const InventoryPanelView& panel);
/// Write the relation targets (the entries the open one can be related to) into the window.
void install_relation_targets(ui::AppWindowState& window, std::span<const InventoryChoice> choices);

} // namespace norva::shell
