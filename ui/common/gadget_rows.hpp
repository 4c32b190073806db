#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

// Records and lists from the plain values a QML test writes (maps of a gadget's field names,
// arrays of numbers): what the areas' test doubles use to set any property by name.
namespace norva::ui {

/// A record of gadget type `Row` from `value`: the record itself, or a map of its field names
/// (fields the map leaves out keep their defaults; names the type lacks are ignored).
template <typename Row> Row gadget_value(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Row>())
        return value.value<Row>();
    const QVariantMap map = value.toMap();
    Row row;
    const QMetaObject& type = Row::staticMetaObject;
    for (int i = 0; i < type.propertyCount(); ++i) {
        const QMetaProperty field = type.property(i);
        const auto found = map.constFind(QString::fromLatin1(field.name()));
        if (found != map.constEnd())
            field.writeOnGadget(&row, *found);
    }
    return row;
}

/// Rows of gadget type `Row`, each from a map as `gadget_value` reads it.
template <typename Row> QList<Row> gadget_rows(const QVariantList& maps) {
    QList<Row> out;
    out.reserve(maps.size());
    for (const QVariant& value : maps)
        out.append(gadget_value<Row>(value));
    return out;
}

/// The numbers of a list value.
inline QList<double> doubles_of(const QVariant& value) {
    QList<double> out;
    for (const QVariant& item : value.toList())
        out.append(item.toDouble());
    return out;
}

} // namespace norva::ui
