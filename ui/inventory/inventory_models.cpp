/*
 * Carries inventory data between the UTF-8 structs of the inventory code and the Qt properties and
 * models of the window's inventory area. One group of functions fills the record panel from a
 * stored or blank entry, and `details_from_record` reads the same fields back when the editor
 * saves. The install functions write the table, the relation rows, the server picker and the
 * relation targets. Nothing is kept here between calls: the area holds the state, and the caller
 * decides when a part needs writing again.
 */
#include "ui/inventory/inventory_models.hpp"

#include "ui/common/qt_text.hpp"

namespace norva::ui {
namespace {

// Keeps the order and carries each `selected` flag over, because a save collects the chosen
// servers from the flags in the area's list.
QList<ui::InventoryChoice> window_choices(std::span<const norva::InventoryChoice> choices) {
    QList<ui::InventoryChoice> out;
    out.reserve(static_cast<qsizetype>(choices.size()));
    for (const norva::InventoryChoice& choice : choices)
        out.append(
            {.label = to_qstring(choice.label), .id = choice.id, .selected = choice.selected});
    return out;
}

QList<ui::InventoryDetailRow> window_detail_rows(std::span<const norva::InventoryDetailRow> rows) {
    QList<ui::InventoryDetailRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const norva::InventoryDetailRow& row : rows) {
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
        // A row without a server list shows an empty one.
        if (row.servers)
            shown.servers = to_qstring_list(*row.servers);
        out.append(std::move(shown));
    }
    return out;
}

/// The fourteen texts of `details`, written one property each.
void show_details(ui::InventoryArea& area, const Details& d) {
    // `details_from_record` must read back each text written here: it starts from a default
    // `Details`, so a field shown but not read would be stored with its default at the next save.
    area.set_record_name(to_qstring(d.name));
    area.set_record_address(to_qstring(d.address));
    area.set_record_version(to_qstring(d.version));
    area.set_record_ports(to_qstring(d.ports));
    area.set_record_protocol(to_qstring(d.protocol));
    area.set_record_transport(to_qstring(d.transport));
    area.set_record_parent(to_qstring(d.parent));
    area.set_record_registrar(to_qstring(d.registrar));
    area.set_record_registered(to_qstring(d.registered));
    area.set_record_expires(to_qstring(d.expires));
    area.set_record_cdn(to_qstring(d.cdn));
    area.set_record_business(to_qstring(d.business));
    area.set_record_tags(to_qstring(d.tags));
    area.set_record_notes(to_qstring(d.notes));
}

} // namespace

// Writes the record's own properties only; the server picker, responsibility data and account
// texts are not touched, so the caller has to bring those in line with the entry.
void show_entry_record(ui::InventoryArea& area, const InventoryEntry& entry) {
    // The kind first: the page reacts to a change of kind before the texts arrive.
    area.set_record_kind(entry.kind);
    area.set_record_id(entry.id);
    show_details(area, entry.details);
    // An entry with no check date shows an empty text.
    area.set_record_verified_at(to_qstring(entry.verified_at.value_or("")));
    area.set_record_has_credentials(entry.has_credentials);
    area.set_record_pending_confirmation(entry.details.pending_confirmation);
}

// Id 0 stands for a record not stored yet. Writing a default `Details` replaces all fourteen
// texts, so nothing of the entry shown before can slip into the new one.
void show_blank_record(ui::InventoryArea& area, int kind) {
    area.set_record_kind(kind);
    area.set_record_id(0);
    show_details(area, Details{});
    area.set_record_verified_at(QString());
    area.set_record_has_credentials(false);
    area.set_record_pending_confirmation(false);
}

// The texts are taken as the form holds them, without any validation at this point.
Details details_from_record(const ui::InventoryArea& area) {
    Details details;
    details.name = to_utf8(area.record_name());
    details.address = to_utf8(area.record_address());
    details.version = to_utf8(area.record_version());
    details.ports = to_utf8(area.record_ports());
    details.parent = to_utf8(area.record_parent());
    details.registrar = to_utf8(area.record_registrar());
    details.registered = to_utf8(area.record_registered());
    details.expires = to_utf8(area.record_expires());
    details.cdn = to_utf8(area.record_cdn());
    details.business = to_utf8(area.record_business());
    details.tags = to_utf8(area.record_tags());
    details.notes = to_utf8(area.record_notes());
    details.protocol = to_utf8(area.record_protocol());
    details.transport = to_utf8(area.record_transport());
    // Saving counts as confirming, so a pending entry is stored as no longer pending, whatever the
    // panel showed.
    details.pending_confirmation = false;
    return details;
}

// Output row i belongs to input row i, and the id goes along because the table's model matches its
// rows by it.
QList<ui::GridRow> window_grid_rows(std::span<const GridRowData> rows) {
    QList<ui::GridRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const GridRowData& row : rows)
        out.append({.cells = isolated_names(row.cells), .id = row.id});
    return out;
}

// Takes the rows by value and moves them on; they are shared pointers, so no cell text is copied.
void install_inventory_listing(ui::InventoryArea& area,
                               const std::array<float, kInventoryColumns>& widths,
                               QList<std::shared_ptr<const ui::GridRow>> rows) {
    QList<double> shown_widths;
    for (float width : widths)
        shown_widths.append(width);
    area.set_inventory_table_widths(shown_widths);
    // By id, so a keystroke keeps the delegates of the rows that stay (and the view's place).
    area.inventory_rows()->update_shared_by_key(std::move(rows), &ui::GridRow::id);
}

// Absent server choices leave the picker alone, including ticks not saved yet. The relation rows
// are always replaced, so an empty list clears those of the entry shown before.
void install_inventory_panel(ui::InventoryArea& area, const InventoryPanelView& panel) {
    if (panel.server_choices)
        area.set_inventory_host_choices(window_choices(*panel.server_choices));
    area.set_inventory_relation_rows(window_detail_rows(panel.relations));
    area.set_inventory_server_filter_label(to_qstring(panel.server_filter_label));
}

// The order of `choices` is kept, since a target is chosen by its index and the caller's own list
// has to agree with what is shown.
void install_relation_targets(ui::InventoryArea& area,
                              std::span<const norva::InventoryChoice> choices) {
    QList<ui::ChoiceRow> rows;
    rows.reserve(static_cast<qsizetype>(choices.size()));
    for (const norva::InventoryChoice& choice : choices)
        rows.append({.text = to_qstring(choice.label), .key = QString(), .id = choice.id});
    // In place: a service added or renamed leaves the chosen target's entry where it is.
    area.relation_targets()->update_by_key(std::move(rows), &ui::ChoiceRow::update_key);
}

} // namespace norva::ui
