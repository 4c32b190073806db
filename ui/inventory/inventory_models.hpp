#pragma once

#include "inventory/inventory.hpp"
#include "tables/inventory_page.hpp"
#include "ui/areas/inventory_area.hpp"

#include <QList>

#include <memory>
#include <span>
#include <vector>

/// The conversions between the Inventory page's core model and the area's properties: how a
/// refresh's results and an opened entry are written into them, and what the editor's
/// properties make of an entry's details.
namespace norva::ui {

/// Write a listed entry into the record properties: its fourteen texts unchanged, its
/// verification date (empty when never verified), id, kind and both flags.
void show_entry_record(ui::InventoryArea& area, const InventoryEntry& entry);
/// Empty the record properties for a new entry of `kind` (0 service, 1 domain).
void show_blank_record(ui::InventoryArea& area, int kind);

/// The entry's `Details` as the editor's properties hold them; saving an entry confirms it, so
/// the pending flag is always false.
[[nodiscard]] Details details_from_record(const ui::InventoryArea& area);

/// The window rows of a table, cells and ids unchanged.
[[nodiscard]] QList<ui::GridRow> window_grid_rows(std::span<const GridRowData> rows);

/// Write the table part of a refresh, the rows (in window form) last: they are drawn with the
/// widths.
void install_inventory_listing(ui::InventoryArea& area,
                               const std::array<float, kInventoryColumns>& widths,
                               QList<std::shared_ptr<const ui::GridRow>> rows);
/// Write the panel part of a refresh. The server picker is replaced only when the view carries
/// one.
void install_inventory_panel(ui::InventoryArea& area, const InventoryPanelView& panel);
/// The labels of the relation targets (the entries the open one can be related to).
void install_relation_targets(ui::InventoryArea& area,
                              std::span<const norva::InventoryChoice> choices);

} // namespace norva::ui
