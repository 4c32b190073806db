/*
 * Serves a list of gadget values to Qt views, with one role for each property of the row type,
 * read through its meta-object. Rows are replaced whole, by a model reset, or updated by key with
 * removals, insertions and change signals, so that views keep what belongs to the rows that stay.
 * `m_keys` runs parallel to `m_rows` when the keys are known and is empty otherwise.
 */
#include "window/row_list_model.hpp"

#include <QMetaProperty>
#include <QSet>

namespace norva::ui {

RowListModel::RowListModel(const QMetaObject& row_type, QObject* parent)
    : QAbstractListModel(parent), m_row_type(&row_type) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Property n has role Qt::UserRole + n, as in roleNames; built-in roles such as
    // Qt::DisplayRole come out negative and give an empty value.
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

bool RowListModel::set(int index, const QVariantMap& fields) {
    if (index < 0 || index >= count())
        return false;
    // Edited as a copy, so that the old row is still there to compare with and an edit that
    // changes nothing emits nothing.
    QVariant row = m_rows.at(index);
    for (int field = 0; field < m_row_type->propertyCount(); ++field) {
        const QMetaProperty property = m_row_type->property(field);
        const auto found = fields.constFind(QString::fromLatin1(property.name()));
        if (found != fields.constEnd())
            property.writeOnGadget(row.data(), *found);
    }
    if (row == m_rows.at(index))
        return false;
    m_rows[index] = std::move(row);
    emit dataChanged(this->index(index), this->index(index));
    return true;
}

bool RowListModel::replace_variants(QList<QVariant> rows) {
    const QMetaType type = m_row_type->metaType();
    // One row of another type refuses the whole list before anything changes: readOnGadget reads a
    // row's raw memory as the row type.
    for (const QVariant& row : rows)
        if (row.metaType() != type)
            return false;
    replace_values(std::move(rows));
    return true;
}

void RowListModel::replace_values(QList<QVariant> values) {
    // The old keys don't describe the new rows; a caller that knows the new ones stores them
    // afterwards.
    m_keys.clear();
    const bool count_changes = values.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(values);
    endResetModel();
    if (count_changes)
        emit count_changed();
}

void RowListModel::update_values(
    QList<QVariant> values, QList<qint64> keys,
    const std::function<bool(const QVariant&, const QVariant&)>& same) {
    const QSet<qint64> new_keys(keys.begin(), keys.end());
    const bool unique = new_keys.size() == keys.size();
    // An empty model without keys counts as keyed, so a first fill is an insertion, not a reset.
    const bool keyed = m_keys.size() == m_rows.size() &&
                       QSet<qint64>(m_keys.begin(), m_keys.end()).size() == m_keys.size();
    // The rows that stay must keep their order among themselves.
    bool same_order = unique && keyed;
    if (same_order) {
        const QSet<qint64> old_keys(m_keys.begin(), m_keys.end());
        qsizetype next = 0;
        for (qint64 key : keys) {
            if (!old_keys.contains(key))
                continue;
            // Skips old rows that are going, so the next old key must be the one wanted. Old
            // 1,2,3,4 and new 1,4,5,3: after 1, key 2 is skipped, then 3 meets 4 and the order has
            // changed.
            while (next < m_keys.size() && !new_keys.contains(m_keys.at(next)))
                ++next;
            if (next >= m_keys.size() || m_keys.at(next) != key) {
                same_order = false;
                break;
            }
            ++next;
        }
    }
    if (!same_order) {
        replace_values(std::move(values));
        // Duplicate keys are not kept, so the next update of a list that isn't empty resets again.
        if (unique)
            m_keys = std::move(keys);
        return;
    }

    const qsizetype count_before = m_rows.size();
    // Removals, last run first, so that the earlier indexes stay valid.
    for (qsizetype end = m_keys.size(); end > 0;) {
        if (new_keys.contains(m_keys.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !new_keys.contains(m_keys.at(begin - 1)))
            --begin;
        // Old 1,2,3,4,5 and new 1,4 remove row 4 first, then rows 1 to 2.
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        m_rows.remove(begin, end - begin);
        m_keys.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }
    // What stays is now in the new order: insert the new keys in runs, report changed rows.
    for (qsizetype i = 0; i < keys.size();) {
        if (i < m_keys.size() && m_keys.at(i) == keys.at(i)) {
            if (!same(m_rows.at(i), values.at(i))) {
                m_rows[i] = values.at(i);
                emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
            }
            ++i;
            continue;
        }
        // New keys up to the next row that stays (there is none past the last one).
        const bool kept_follows = i < m_keys.size();
        qsizetype end = i + 1;
        // With 1,4 left and new keys 1,7,8,4,9, the run at 1 stops before key 4 and inserts rows 1
        // to 2; the last run inserts row 4.
        while (end < keys.size() && (!kept_follows || keys.at(end) != m_keys.at(i)))
            ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        for (qsizetype j = i; j < end; ++j) {
            m_rows.insert(j, values.at(j));
            m_keys.insert(j, keys.at(j));
        }
        endInsertRows();
        i = end;
    }
    // Only a net difference counts: one row removed and another inserted leaves the count as it
    // was.
    if (m_rows.size() != count_before)
        emit count_changed();
}

} // namespace norva::ui
