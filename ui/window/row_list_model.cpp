#include "window/row_list_model.hpp"

#include <QMetaProperty>

namespace norva::ui {

RowListModel::RowListModel(const QMetaObject& row_type, QObject* parent)
    : QAbstractListModel(parent), m_row_type(&row_type) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = role - Qt::UserRole;
    if (field < 0 || field >= m_row_type->propertyCount())
        return {};
    return m_row_type->property(field).readOnGadget(m_rows.at(index.row()).constData());
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int field = 0; field < m_row_type->propertyCount(); ++field)
        names.insert(Qt::UserRole + field, m_row_type->property(field).name());
    return names;
}

QVariantMap RowListModel::get(int index) const {
    QVariantMap fields;
    if (index < 0 || index >= count())
        return fields;
    const void* row = m_rows.at(index).constData();
    for (int field = 0; field < m_row_type->propertyCount(); ++field) {
        const QMetaProperty property = m_row_type->property(field);
        fields.insert(QString::fromLatin1(property.name()), property.readOnGadget(row));
    }
    return fields;
}

bool RowListModel::replace_variants(QList<QVariant> rows) {
    const QMetaType type = m_row_type->metaType();
    for (const QVariant& row : rows)
        if (row.metaType() != type)
            return false;
    replace_values(std::move(rows));
    return true;
}

void RowListModel::replace_values(QList<QVariant> values) {
    const bool count_changes = values.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(values);
    endResetModel();
    if (count_changes)
        emit count_changed();
}

} // namespace norva::ui
