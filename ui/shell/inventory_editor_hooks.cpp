/*
 * Fills the record panel of a window straight from the store, for a record editor with no
 * inventory page controller behind it. Opening an entry resets the forms, reads the entry and its
 * responsibility data, writes both into the window and ends in the model rebuild. The rebuild
 * takes the open entry's id and kind from the window itself, so the record has to be written
 * before it runs. The hooks bind both steps to one window and workspace.
 */
#include "shell/inventory_editor_hooks.hpp"

#include "asset_context/asset_context.hpp"
#include "operational/inventory_page.hpp"
#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/status_line.hpp"

#include <algorithm>

namespace norva::shell {
namespace {

QList<ui::InventoryChoice> choices_of(const std::vector<InventoryChoice>& choices) {
    QList<ui::InventoryChoice> out;
    out.reserve(static_cast<qsizetype>(choices.size()));
    for (const InventoryChoice& choice : choices)
        out.append({.label = to_qstring(choice.label), .id = choice.id, .selected = choice.selected});
    return out;
}

QList<ui::InventoryDetailRow> relation_rows_of(const std::vector<InventoryDetailRow>& rows) {
    QList<ui::InventoryDetailRow> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const InventoryDetailRow& row : rows) {
        // Only title, detail and id are carried over; the other fields keep their defaults.
        ui::InventoryDetailRow relation;
        relation.title = to_qstring(row.title);
        relation.detail = to_qstring(row.detail);
        relation.id = row.id;
        out.append(relation);
    }
    return out;
}

// An entry without a verification date gets an empty text. The pending flag comes from the
// details, the credentials flag from the entry itself.
ui::InventoryRecord record_of(const InventoryEntry& entry) {
    const Details& d = entry.details;
    return {.address = to_qstring(d.address),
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
            .verified_at = to_qstring(entry.verified_at.value_or(std::string())),
            .id = entry.id,
            .kind = entry.kind,
            .has_credentials = entry.has_credentials,
            .pending_confirmation = d.pending_confirmation};
}

} // namespace

Status refresh_record_editor_models(ui::AppWindowState& window, Store& store) {
    const ui::InventoryRecord record = window.inventory_record();
    InventoryPageInput input;
    input.open_id = record.id;
    input.tab_kind = record.kind;
    input.show_hidden = window.show_hidden_inventory();
    input.server_choices_filled = window.inventory_host_choices()->count() > 0;
    // Runs before the first setter, so a failed read returns with the window untouched.
    NORVA_TRY(const InventoryPageView view, refresh_inventory(store, input));
    // No value here means the picker keeps its rows, and with them the user's selection.
    if (view.server_choices)
        window.set_inventory_host_choices(choices_of(*view.server_choices));
    window.set_relation_target_choices(choices_of(view.service_choices));
    window.set_inventory_text_choices(to_qstring_list(view.service_labels));
    window.set_inventory_detail_rows_b(relation_rows_of(view.relations));
    return {};
}

Status open_record_editor_entry(ui::AppWindowState& window, Store& store, std::int64_t id) {
    clear_revealed_credentials(window);
    window.set_relation_target_index(0);
    window.set_relation_notes(QString());
    // With the picker emptied, the rebuild below counts 0 rows and reports it as unfilled, so the
    // previous entry's selection isn't kept.
    window.set_inventory_host_choices({});
    NORVA_TRY(const std::vector<InventoryEntry> entries, list_inventory(store));
    const auto entry = std::ranges::find(entries, id, &InventoryEntry::id);
    if (entry != entries.end()) {
        // Loaded before either setter, so a failure can't leave the new record beside the old
        // responsibility data.
        NORVA_TRY(const AssetContextRecord context,
                  load_asset_context(store, inventory_resource_type(entry->kind), entry->id));
        window.set_inventory_record(record_of(*entry));
        window.set_inventory_responsibility(responsibility_record_from_context(context));
    }
    // Also reached when the id wasn't found; the models are then rebuilt for the record still in
    // the panel.
    return refresh_record_editor_models(window, store);
}

InventoryEditorHooks record_editor_hooks(ui::AppWindowState& window, Workspace& workspace) {
    // The lambdas hold references, so window and workspace must outlive the hooks. The store is
    // fetched on each call rather than captured.
    return {.refresh_page = [&window, &workspace] {
                return refresh_record_editor_models(window, workspace.store());
            },
            .open_entry = [&window, &workspace](std::int64_t id) {
                return open_record_editor_entry(window, workspace.store(), id);
            }};
}

} // namespace norva::shell
