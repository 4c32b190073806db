/*
 * Reads the Inventory area's properties back as plain values, so a test can take one before an
 * action and one after and compare them in a single check. record_shown copies a fixed set through
 * the getters, while area_state walks the area's Qt meta-object and so picks up new properties
 * without a change here.
 */
#pragma once

#include "ui/areas/inventory_area.hpp"

#include <QMetaProperty>
#include <QString>

namespace norva::test {

/// What the Inventory area's record properties hold, as one value the tests can compare.
struct RecordShown {
    QString address, business, cdn, expires, name, notes, parent, ports, protocol, registered,
        registrar, tags, transport, version, verified_at;
    qint64 id = 0;
    int kind = 0;
    bool has_credentials = false;
    bool pending_confirmation = false;

    // A field added above joins this comparison by itself, but record_shown must fill it too: left
    // out there, it holds its default on both sides and hides a change.
    bool operator==(const RecordShown&) const = default;
};

inline RecordShown record_shown(const ui::InventoryArea& area) {
    // Designated initialisers must keep the order in which the fields are declared.
    return {.address = area.record_address(),
            .business = area.record_business(),
            .cdn = area.record_cdn(),
            .expires = area.record_expires(),
            .name = area.record_name(),
            .notes = area.record_notes(),
            .parent = area.record_parent(),
            .ports = area.record_ports(),
            .protocol = area.record_protocol(),
            .registered = area.record_registered(),
            .registrar = area.record_registrar(),
            .tags = area.record_tags(),
            .transport = area.record_transport(),
            .version = area.record_version(),
            .verified_at = area.record_verified_at(),
            .id = area.record_id(),
            .kind = area.record_kind(),
            .has_credentials = area.record_has_credentials(),
            .pending_confirmation = area.record_pending_confirmation()};
}

/// Every property of the area by name, list models as the field maps of their rows: what a
/// "changes nothing" compares.
inline QVariantMap area_state(const ui::InventoryArea& area) {
    QVariantMap state;
    const QMetaObject& meta = ui::InventoryArea::staticMetaObject;
    // Starting at propertyOffset leaves out what the base classes declare, such as objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        QVariant value = property.read(&area);
        // The property holds a pointer to the model, which stays equal when rows change, so the
        // rows themselves are copied out.
        if (auto* model = value.value<ui::RowListModel*>()) {
            QVariantList rows;
            for (int row = 0; row < model->count(); ++row)
                rows.append(model->get(row));
            value = rows;
        }
        state.insert(QString::fromLatin1(property.name()), value);
    }
    return state;
}

} // namespace norva::test
