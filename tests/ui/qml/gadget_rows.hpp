#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace norva::test {

/// Rows of a gadget type from maps of its field names, as a test writes them in QML; fields
/// a map leaves out keep their defaults, and names the type does not have are ignored.
template <typename Row> QList<Row> gadget_rows(const QVariantList& maps) {
    QList<Row> out;
    out.reserve(maps.size());
    for (const QVariant& value : maps) {
        const QVariantMap map = value.toMap();
        Row row;
        const QMetaObject& type = Row::staticMetaObject;
        for (int i = 0; i < type.propertyCount(); ++i) {
            const QMetaProperty field = type.property(i);
            const auto found = map.constFind(QString::fromLatin1(field.name()));
            if (found != map.constEnd())
                field.writeOnGadget(&row, *found);
        }
        out.append(std::move(row));
    }
    return out;
}

} // namespace norva::test
