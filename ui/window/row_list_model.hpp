#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <utility>

namespace norva::ui {

/// A list model over rows of one Q_GADGET record type. Each property of the record is a role
/// (from Qt::UserRole, in declaration order) named after the property, so a delegate can say
/// `required property string name`. The shell replaces the rows as a whole; the model object
/// itself lives as long as the window.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are provided by the application")
    Q_PROPERTY(int count READ count NOTIFY count_changed)

  public:
    /// A model whose rows are records of the gadget type described by `row_type`.
    RowListModel(const QMetaObject& row_type, QObject* parent = nullptr);

    template <typename Row> static RowListModel* create_for(QObject* parent) {
        return new RowListModel(Row::staticMetaObject, parent);
    }

    int count() const { return static_cast<int>(m_rows.size()); }

    /// Replace every row (one model reset).
    template <typename Row> void replace(const QList<Row>& rows) {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.append(QVariant::fromValue(row));
        replace_values(std::move(values));
    }

    /// Make the rows `rows`, row by row where the keys allow it: rows whose key is gone are
    /// removed, new keys inserted and rows whose fields changed reported as changed, so views
    /// keep the delegates (and their focus and tooltips) of the rows that stay. Keys must be
    /// unique; when they are not, or when the rows that stay come in another order (a new
    /// sort), the model is reset once instead.
    template <typename Row, typename Key> void update_by_key(const QList<Row>& rows, Key key_of) {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        QList<qint64> keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.append(static_cast<qint64>(std::invoke(key_of, row)));
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.append(QVariant::fromValue(row));
        update_values(std::move(values), std::move(keys), [](const QVariant& a, const QVariant& b) {
            return a.value<Row>() == b.value<Row>();
        });
    }

    /// The row at `index` (a default record when out of range).
    template <typename Row> Row row(int index) const {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        if (index < 0 || index >= count())
            return Row{};
        return m_rows.at(index).template value<Row>();
    }

    /// Every row, in order.
    template <typename Row> QList<Row> rows() const {
        QList<Row> out;
        out.reserve(m_rows.size());
        for (int i = 0; i < count(); ++i)
            out.append(row<Row>(i));
        return out;
    }

    /// Replace every row with records held as variants; refused (false, nothing changes) when
    /// one is not of the model's row type.
    bool replace_variants(QList<QVariant> rows);
    const QMetaObject& row_type() const { return *m_row_type; }

    /// The row at `index` as a map of field name to value, for script code; empty when out
    /// of range.
    Q_INVOKABLE QVariantMap get(int index) const;
    /// Give the row at `index` the values of `fields` (field name to value; other fields keep
    /// theirs) and report it as changed; false when out of range or nothing changed.
    Q_INVOKABLE bool set(int index, const QVariantMap& fields);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void count_changed();

  private:
    void replace_values(QList<QVariant> values);
    void update_values(QList<QVariant> values, QList<qint64> keys,
                       const std::function<bool(const QVariant&, const QVariant&)>& same);

    /// The key of each row while the rows were last set by key; empty otherwise.
    QList<qint64> m_keys;
    const QMetaObject* m_row_type;
    QList<QVariant> m_rows;
};

} // namespace norva::ui
