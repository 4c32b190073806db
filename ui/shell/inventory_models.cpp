/*
 * Translates between the inventory core's UTF-8 structures and the Qt records the window holds. A
 * refresh starts by collecting its inputs from the window, and its results come back through the
 * install functions, which convert them and call the setters. Nothing here reads the store or
 * keeps state between calls. The conversions build new lists, so a span passed in only has to stay
 * valid during the call.
 */
#include "shell/inventory_models.hpp"

#include "shell/qt_text.hpp"

namespace norva::shell {
namespace {

// Order and selection flags are kept, so the result lines up index by index with the core's
// choices.
QList<ui::InventoryChoice> window_choices(std::span<const InventoryChoice> choices) {
    QList<ui::InventoryChoice> out;
    out.reserve(static_cast<qsizetype>(choices.size()));
    for (const InventoryChoice& choice : choices)
        out.append(
            {.label = to_qstring(choice.label), .id = choice.id, .selected = choice.selected});
    return out;
}

QList<ui::InventoryDetailRow> window_detail_rows(std::span<const InventoryDetailRow> rows) {
    QList<ui::InventoryDetailRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const InventoryDetailRow& row : rows) {
        // The server list starts empty because a row may come without one; the other fields are
        // copied for every row.
        ui::InventoryDetailRow shown{.servers = {},
                                     .title = to_qstring(row.title),
                                     .detail = to_qstring(row.detail),
                                     .subtitle = to_qstring(row.subtitle),
                                     .tags = to_qstring(row.tags),
                                     .updated = to_qstring(row.updated),
                                     .verification = to_qstring(row.verification),
                                     .id = row.id,
                                     .pending = row.pending,
                                     .checked = row.checked};
        // Tested before it is dereferenced; a row without servers keeps the empty list.
        if (row.servers)
            shown.servers = to_qstring_list(*row.servers);
        out.append(std::move(shown));
    }
    return out;
}

} // namespace

InventoryPageInput inventory_input_of(const ui::AppWindowState& window) {
    // One copy of the record supplies both id and kind, so the two belong to the same entry.
    const ui::InventoryRecord record = window.inventory_record();
    // The tab knows two kinds: 0 stays 0 and any other value becomes 1, so a record of kind 2
    // would give tab 1. The picker counts as filled from its first row on, whether or not a row is
    // selected.
    return InventoryPageInput{
        .open_id = record.id,
        .tab_kind = record.kind == 0 ? 0 : 1,
        .search = to_utf8(window.inventory_search()),
        .server_filter = window.inventory_server_filter(),
        .show_hidden = window.show_hidden_inventory(),
        .service_sort_key = window.service_sort(),
        .domain_sort_key = window.domain_sort(),
        .server_choices_filled = window.inventory_host_choices()->count() > 0,
    };
}

// A missing verification date becomes an empty text, so the window can't tell it from a date
// stored as empty. The pending flag is taken from the details, the credentials flag from the
// entry.
ui::InventoryRecord inventory_record_from_entry(const InventoryEntry& entry) {
    const Details& d = entry.details;
    return ui::InventoryRecord{.address = to_qstring(d.address),
                               .business = to_qstring(d.business),
                               .cdn = to_qstring(d.cdn),
                               .expires = to_qstring(d.expires),
                               .name = to_qstring(d.name),
                               .notes = to_qstring(d.notes),
                               .parent = to_qstring(d.parent),
                               .ports = to_qstring(d.ports),
                               .protocol = to_qstring(d.protocol),
                               .registered = to_qstring(d.registered),
                               .registrar = to_qstring(d.registrar),
                               .tags = to_qstring(d.tags),
                               .transport = to_qstring(d.transport),
                               .version = to_qstring(d.version),
                               .verified_at = to_qstring(entry.verified_at.value_or("")),
                               .id = entry.id,
                               .kind = entry.kind,
                               .has_credentials = entry.has_credentials,
                               .pending_confirmation = d.pending_confirmation};
}

// Keeps the order given; the ids go along because the window's row model matches rows by them.
QList<ui::GridRow> window_grid_rows(std::span<const GridRowData> rows) {
    QList<ui::GridRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const GridRowData& row : rows)
        out.append({.cells = to_qstring_list(row.cells), .id = row.id});
    return out;
}

// The way back from `window_grid_rows`: cells return to UTF-8 and ids stay, so rows sorted in the
// core can still be matched to those on display.
std::vector<GridRowData> grid_rows_of(const QList<ui::GridRow>& rows) {
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const ui::GridRow& row : rows) {
        GridRowData data;
        data.id = row.id;
        data.cells.reserve(static_cast<std::size_t>(row.cells.size()));
        for (const QString& cell : row.cells)
            data.cells.push_back(to_utf8(cell));
        // Moved only once all its cells are in, which saves copying the strings; `data` is built
        // anew for the next row.
        out.push_back(std::move(data));
    }
    return out;
}

// Widths go in before the rows, so new rows aren't laid out with the previous listing's columns.
void install_inventory_listing(ui::AppWindowState& window, const InventoryListing& listing) {
    QList<double> widths;
    for (float width : listing.widths)
        widths.append(width);
    window.set_inventory_table_widths(widths);
    // By id, so a keystroke keeps the delegates of the rows that stay (and the view's place).
    window.inventory_rows()->update_by_key(window_grid_rows(listing.rows), &ui::GridRow::id);
}

void install_inventory_panel(ui::AppWindowState& window, const InventoryPanelView& panel) {
    // Without a value the picker isn't touched and a selection in progress survives; the relation
    // rows and the filter label are replaced every time.
    if (panel.server_choices)
        window.set_inventory_host_choices(window_choices(*panel.server_choices));
    window.set_inventory_detail_rows_b(window_detail_rows(panel.relations));
    window.set_inventory_server_filter_label(to_qstring(panel.server_filter_label));
}

void install_relation_targets(ui::AppWindowState& window,
                              std::span<const InventoryChoice> choices) {
    // Both lists are made from the same choices and must be replaced together, or the label texts
    // would no longer match the targets.
    window.set_relation_target_choices(window_choices(choices));
    window.set_inventory_text_choices(to_qstring_list(choice_labels(choices)));
}

} // namespace norva::shell
