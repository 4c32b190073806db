#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace norva::ui {

/// Each of `rows` as an immutable record to share with a list model (`update_shared_by_key`),
/// for rows a caller keeps converted.
template <typename Row>
[[nodiscard]] QList<std::shared_ptr<const Row>> shared_rows(QList<Row> rows) {
    QList<std::shared_ptr<const Row>> shared;
    shared.reserve(rows.size());
    for (Row& row : rows)
        shared.append(std::make_shared<const Row>(std::move(row)));
    return shared;
}

/// A list model over rows of one Q_GADGET record type. Each property of the record is a role
/// (from Qt::UserRole, in declaration order) named after the property, so a delegate can say
/// `required property string name`; `roleNames()` is the one place that numbering is made, and
/// `data()` reads it back. The shell replaces the rows as a whole; the model object itself lives
/// as long as the window. The rows are kept as records of their own type (not as variants), so
/// an update of 10,000 rows moves and compares records without copying them. Rows equal to the
/// current ones change nothing and notify nobody; a row that changes is reported with the roles
/// of the fields that changed, so a delegate re-evaluates only the bindings on those.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are provided by the application")
    Q_PROPERTY(int count READ count NOTIFY count_changed)

  public:
    /// The rows of a model, held as records of the row type; the model's own logic reaches
    /// them through this interface, which does not name the type.
    class Rows {
      public:
        virtual ~Rows() = default;
        [[nodiscard]] virtual qsizetype size() const = 0;
        [[nodiscard]] virtual const void* at(qsizetype index) const = 0;
        /// Whether row `index` equals row `other_index` of `other` (rows of the same type).
        [[nodiscard]] virtual bool equals(qsizetype index, const Rows& other,
                                          qsizetype other_index) const = 0;
        /// Row `index` becomes row `other_index` of `other`, which is left moved from.
        virtual void take(qsizetype index, Rows& other, qsizetype other_index) = 0;
        /// Row `to` becomes row `from`, which is left moved from.
        virtual void move_within(qsizetype to, qsizetype from) = 0;
        /// Row `from` is taken out and put back so that it ends at `to`; the rows between
        /// shift by one.
        virtual void move_row(qsizetype from, qsizetype to) = 0;
        /// `n` default rows go in before row `index`.
        virtual void insert_default(qsizetype index, qsizetype n) = 0;
        virtual void remove(qsizetype begin, qsizetype n) = 0;
        /// Row k becomes the row that was at `order[k]`; `order` is a permutation.
        virtual void permute(const QList<qsizetype>& order) = 0;
        /// Every row becomes the rows of `other`, which is left empty.
        virtual void take_all(Rows& other) = 0;
        /// A copy of row `index` as a variant of the row type.
        [[nodiscard]] virtual QVariant variant(qsizetype index) const = 0;
        /// Row `index` becomes `value`, a variant of the row type.
        virtual void assign(qsizetype index, const QVariant& value) = 0;
    };

    /// The rows of records of type `Row`, each held through a shared pointer to an immutable
    /// record: moving rows about (an update of 10,000 rows moves most of them) moves a pointer,
    /// a caller that keeps its rows converted hands them over without copying their texts, and
    /// a row handed over again unchanged is known equal without comparing its fields.
    template <typename Row> class TypedRows final : public Rows {
      public:
        using Shared = std::shared_ptr<const Row>;

        TypedRows() = default;
        explicit TypedRows(QList<Shared> rows) : m_list(std::move(rows)) {}
        explicit TypedRows(QList<Row> rows) : m_list(shared_rows(std::move(rows))) {}

        [[nodiscard]] qsizetype size() const override { return m_list.size(); }
        [[nodiscard]] const void* at(qsizetype index) const override { return &record(index); }
        [[nodiscard]] bool equals(qsizetype index, const Rows& other,
                                  qsizetype other_index) const override {
            const Shared& theirs = of(other).m_list.at(other_index);
            return m_list.at(index) == theirs || record(index) == of(other).record(other_index);
        }
        void take(qsizetype index, Rows& other, qsizetype other_index) override {
            m_list[index] = std::move(of(other).m_list[other_index]);
        }
        void move_within(qsizetype to, qsizetype from) override {
            m_list[to] = std::move(m_list[from]);
        }
        void move_row(qsizetype from, qsizetype to) override { m_list.move(from, to); }
        void insert_default(qsizetype index, qsizetype n) override {
            m_list.insert(index, n, Shared{});
        }
        void remove(qsizetype begin, qsizetype n) override { m_list.remove(begin, n); }
        void permute(const QList<qsizetype>& order) override {
            QList<Shared> moved;
            moved.reserve(order.size());
            for (qsizetype from : order)
                moved.append(std::move(m_list[from]));
            m_list = std::move(moved);
        }
        void take_all(Rows& other) override {
            m_list = std::move(of(other).m_list);
            of(other).m_list.clear();
        }
        [[nodiscard]] QVariant variant(qsizetype index) const override {
            return QVariant::fromValue(record(index));
        }
        void assign(qsizetype index, const QVariant& value) override {
            m_list[index] =
                std::make_shared<const Row>(*static_cast<const Row*>(value.constData()));
        }

        /// Row `index`; a default record in a slot not filled yet.
        [[nodiscard]] const Row& record(qsizetype index) const {
            static const Row empty{};
            const Shared& row = m_list.at(index);
            return row ? *row : empty;
        }

        [[nodiscard]] QList<Row> list() const {
            QList<Row> rows;
            rows.reserve(m_list.size());
            for (qsizetype i = 0; i < m_list.size(); ++i)
                rows.append(record(i));
            return rows;
        }

      private:
        static TypedRows& of(Rows& rows) { return static_cast<TypedRows&>(rows); }
        static const TypedRows& of(const Rows& rows) { return static_cast<const TypedRows&>(rows); }

        QList<Shared> m_list;
    };

    template <typename Row> static RowListModel* create_for(QObject* parent) {
        return new RowListModel(Row::staticMetaObject, std::make_unique<TypedRows<Row>>(), parent);
    }

    [[nodiscard]] int count() const { return static_cast<int>(m_rows->size() - m_gap_size); }

    /// Replace every row: when the rows name the same records in the same places (the same
    /// `id` field), each row that differs is reported changed (with the roles of its fields
    /// that changed), so delegates and their focus stay; otherwise one model reset. Rows equal
    /// to the current ones notify nobody.
    template <typename Row> void replace(QList<Row> rows) {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        TypedRows<Row> incoming(std::move(rows));
        replace_rows(incoming, true);
    }

    /// Make the rows `rows`, row by row where the keys allow it: rows whose key is gone are
    /// removed, new keys inserted and rows whose fields changed reported as changed, so views
    /// keep the delegates (and their focus and tooltips) of the rows that stay. When the rows
    /// that stay come in another order (a new sort), they are put in it with one layout change
    /// (a vertical sort), which views answer by showing the moved rows in the delegates they
    /// have. Keys must be unique; when they are not, the model is reset once instead.
    ///
    /// A search over thousands of rows leaves rows that stay scattered among rows that go or
    /// come, and a view spends time on every run of rows removed or inserted, most of them far
    /// from sight. So when the rows that stay fall into more than `kStretchBudget` stretches
    /// (rows side by side both before and after), only the longest stretches and those in
    /// sight (`set_rows_in_sight`) stay in place;
    /// the rows of the others are removed and inserted again with the rows around them, in
    /// few runs. The rows end the same either way.
    template <typename Row, typename Key> void update_by_key(QList<Row> rows, Key key_of) {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        QList<qint64> keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.append(static_cast<qint64>(std::invoke(key_of, row)));
        TypedRows<Row> incoming(std::move(rows));
        update_rows(incoming, std::move(keys));
    }

    /// `update_by_key` over records the caller keeps converted (none may be null): the model
    /// shares them instead of copying them.
    template <typename Row, typename Key>
    void update_shared_by_key(QList<std::shared_ptr<const Row>> rows, Key key_of) {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        QList<qint64> keys;
        keys.reserve(rows.size());
        for (const std::shared_ptr<const Row>& row : rows)
            keys.append(static_cast<qint64>(std::invoke(key_of, *row)));
        TypedRows<Row> incoming(std::move(rows));
        update_rows(incoming, std::move(keys));
    }

    /// The row at `index` (a default record when out of range).
    template <typename Row> [[nodiscard]] Row row(int index) const {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        if (index < 0 || index >= count())
            return Row{};
        return *static_cast<const Row*>(m_rows->at(stored_at(index)));
    }

    /// Every row, in order.
    template <typename Row> [[nodiscard]] QList<Row> rows() const {
        Q_ASSERT(&Row::staticMetaObject == m_row_type);
        Q_ASSERT(m_gap_size == 0);
        return static_cast<const TypedRows<Row>&>(*m_rows).list();
    }

    /// The rows a view shows, from `first` to `last`: past the stretch budget, the stretches
    /// with rows there always stay in place, so the rows in sight keep their delegates.
    /// Negative: no view says (the longest stretches stay).
    ///
    /// A view whose delegates show whatever row they are given (`interchangeable`) builds few
    /// delegates when a change brings rows into sight: a view builds the delegates of inserted
    /// rows before it lets go of those of removed rows, so a search that replaces the rows in
    /// sight would build every one of them anew. Instead a row in sight that leaves, or that
    /// stays but goes out of sight, takes the key and values of a row that comes into sight at
    /// the same place among the rows that stay in sight (reported as a change), and is listed
    /// again where it belongs; rows that then stand out of order among the rows that stay take
    /// the records of the new order in their places (or, should the focused row take another
    /// record, are moved to their places one by one): a layout change would have the view
    /// read every row it holds again. The row at `focused` (none when negative) keeps its
    /// record.
    Q_INVOKABLE void set_rows_in_sight(int first, int last, bool interchangeable = false,
                                       int focused = -1);

    /// The row at `index` as a map of field name to value, for script code; empty when out
    /// of range.
    Q_INVOKABLE QVariantMap get(int index) const;
    /// The value of field `field` of the row at `index`; invalid when either is unknown.
    Q_INVOKABLE QVariant value(int index, const QString& field) const;
    /// The first row whose field `field` holds `value` (a record's id, say), -1 when none does
    /// or the field is unknown.
    Q_INVOKABLE int find(const QString& field, const QVariant& value) const;
    /// Give the row at `index` the values of `fields` (field name to value; other fields keep
    /// theirs) and report the roles that changed; false when out of range or nothing changed.
    Q_INVOKABLE bool set(int index, const QVariantMap& fields);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// How many stretches of staying rows an update keeps in place at most, besides those in
    /// sight.
    static constexpr qsizetype kStretchBudget = 32;
    /// How many rows an update that has handed rows in sight over gives other records, or
    /// moves one by one, at most to put the rows that stay in order; past it, one layout
    /// change puts them in order.
    static constexpr qsizetype kMoveBudget = 64;

  signals:
    void count_changed();

  private:
    RowListModel(const QMetaObject& row_type, std::unique_ptr<Rows> rows, QObject* parent);

    /// Every row becomes the rows of `incoming`: in place (changes of the rows that differ)
    /// when `in_place` and the count stays, otherwise one reset.
    void replace_rows(Rows& incoming, bool in_place);
    /// Whether `incoming` holds exactly the current rows, in the same order.
    [[nodiscard]] bool holds_same_rows(const Rows& incoming) const;
    /// The roles of the fields in which the records `before` and `after` (of the row type)
    /// differ, in field order.
    [[nodiscard]] QList<int> changed_roles(const void* before, const void* after) const;
    void update_rows(Rows& incoming, QList<qint64> keys);
    /// Resets the model to the rows of `incoming`, keeping `keys` when they are unique.
    void reset_to_keys(Rows& incoming, QList<qint64> keys);
    /// Where each current row goes among the new ones (`goes_to`, by current place; -1: it
    /// goes) and where each new row comes from (`comes_from`, by new place; -1: it is new).
    struct Places {
        QList<qsizetype> goes_to;
        QList<qsizetype> comes_from;
    };
    /// The places of an update whose keys are the current ones with some left out (a search
    /// narrowed) or with some added (widened), found with one walk over both; none for any
    /// other change. Keys added are not checked for repeats here.
    [[nodiscard]] std::optional<Places> places_in_order(const QList<qint64>& keys) const;
    /// The places of an update to `keys` looked up by key; none when `keys` repeat a key.
    [[nodiscard]] std::optional<Places> places_by_key(const QList<qint64>& keys) const;
    /// Makes `m_key_set` the set of `keys`, given the current rows and `places`, by taking
    /// out the keys that go and taking in those that come; false, with the set part mended,
    /// when a key that comes repeats another key of `keys` (the update then resets).
    bool take_key_set_of(const QList<qint64>& keys, const Places& places);
    /// Which current rows stay in place (by place) when the rows become the new ones, where
    /// `goes_to` gives each current row's new place (-1: it goes): every row that has one,
    /// or, past the stretch budget, those of the longest stretches and those in sight.
    /// `new_order` tells whether the rows that stay come in another order among themselves
    /// (a new sort).
    [[nodiscard]] QList<bool> rows_kept_in_place(const QList<qsizetype>& goes_to,
                                                 bool& new_order) const;
    /// Gives rows in sight that leave it (their key is not in `keys`, or not among the rows in
    /// sight after) the keys of rows that come into sight at the same place among the rows that
    /// stay (`goes_to` and `stays`, by place, follow; `comes_from` gives the current place of
    /// each new row); nothing when the rows that stay change their order.
    void hand_leaving_rows_in_sight_over(const QList<qint64>& keys,
                                         const QList<qsizetype>& comes_from,
                                         QList<qsizetype>& goes_to, QList<bool>& stays);
    /// Rows side by side both in the current rows (from `begin`) and in the new ones.
    struct Stretch {
        qsizetype begin;
        qsizetype size;
    };
    /// `stretches` (in row order), past the stretch budget only those in sight and the longest
    /// others, in no particular order.
    [[nodiscard]] QList<Stretch> stretches_within_budget(QList<Stretch> stretches) const;
    /// Removes the rows for whose position `stays` is false, in runs (last first); `m_keys`
    /// keeps the keys of the rows that stay.
    template <typename Stays> void remove_rows_not_staying(const Stays& stays);
    /// Puts the rows in the order of `keys` (which hold exactly the current keys) with one
    /// layout change, carrying persistent indexes along with their rows.
    void reorder_rows(const QList<qint64>& keys);
    /// Gives the rows whose key differs from the key at their place in `keys` (which hold
    /// exactly the current keys) that key, so that the update reports their new values as
    /// changes of the same places; false, having changed nothing, when the row of `focused`
    /// would change its place or more than `kMoveBudget` rows would change their key.
    bool relabel_rows_in_order(const QList<qint64>& keys, std::optional<qint64> focused);
    /// Puts the rows in the order of `keys` (which hold exactly the current keys) by moving
    /// the rows out of their order one by one, the longest run of rows already in order
    /// staying where it is; false, having changed nothing, when more than `kMoveBudget` rows
    /// would move.
    bool move_rows_into_order(const QList<qint64>& keys);
    /// Inserts the rows of `incoming` whose key is new, in runs (first first), and gives the
    /// rows that stay their new values; the rows that stay are in the order of `keys` already.
    void insert_and_update_rows(Rows& incoming, const QList<qint64>& keys);

    /// Where row `index` is stored: during an update the stored rows have a gap of unused
    /// slots at `m_gap_at`, so that removing or inserting many short runs moves each row once.
    [[nodiscard]] qsizetype stored_at(qsizetype index) const {
        return index < m_gap_at ? index : index + m_gap_size;
    }

    /// The key of each row while the rows were last set by key; empty otherwise.
    QList<qint64> m_keys;
    /// The keys of `m_keys` as a set, carried from one update to the next and mended by the
    /// keys that go and come, so that telling a key that comes from one repeated takes a look
    /// per key that comes, not a pass over every row.
    QSet<qint64> m_key_set;
    const QMetaObject* m_row_type;
    std::unique_ptr<Rows> m_rows;
    qsizetype m_gap_at = 0;
    qsizetype m_gap_size = 0;
    int m_sight_first = -1;
    int m_sight_last = -1;
    bool m_sight_interchangeable = false;
    int m_sight_focused = -1;
};

} // namespace norva::ui
