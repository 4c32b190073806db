#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>

namespace norva::ui {

/// The roles of `model` named `names`, in their order; names it has no role for are left out.
[[nodiscard]] QList<int> role_ids(const QAbstractItemModel* model, const QStringList& names);

/// The rows of a list model that a test accepts, in the model's order and with its roles.
/// Each row is known by its key (the values of the key roles joined with ":"), so a row that
/// stays, whatever the source did around it, keeps its place (and a view its delegate), and a
/// change of its values is passed on with the roles that changed.
///
/// The rows that leave give their places to the rows that come in at the same place among the
/// rows that stay, reported as a change of every role: a view shows the newcomer in the
/// delegate it has instead of making one (a filter change or a scroll that brings a few dozen
/// cards into sight makes none). The row under `held_key` (the focused card) is never given
/// away: it leaves as it would from a plain filter. Without key roles every row is its own key
/// by its place in the source.
///
/// Up to `spare_limit` places of rows that leave with no row to take them stay as spares: a
/// spare shows the values its row last had, with the extra role `spare` true (its delegate
/// hides itself), and is given to a row that comes in later at its place, so that a map
/// narrowed and widened again keeps its items instead of making them anew. Without a limit
/// (the default) a row that leaves is removed.
class FilteredRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the object that chooses its rows")
    Q_PROPERTY(int count READ count NOTIFY count_changed)

  public:
    /// Whether row `row` of `source` is kept.
    using Accepts = std::function<bool(const QAbstractItemModel& source, int row)>;

    explicit FilteredRows(Accepts accepts, QObject* parent = nullptr);

    /// Follow `source` (none: no rows), in one reset.
    void set_source(QAbstractItemModel* source);
    /// The roles whose values make a row's key; resolved against the source's role names.
    void set_key_roles(const QStringList& roles);
    /// The key of the row whose place is never given to another row; empty for none.
    void set_held_key(const QString& key) { m_held_key = key; }
    /// How many places of rows that left may wait as spares; 0: none. Spares past a lower
    /// limit go at the next change of the rows.
    void set_spare_limit(int limit) { m_spare_limit = std::max(limit, 0); }
    /// Test every row of the source again.
    void refilter();

    [[nodiscard]] int count() const { return static_cast<int>(m_places.size()); }
    /// The places that wait as spares, shown as rows whose `spare` role is true.
    [[nodiscard]] int spare_count() const { return m_spares; }
    /// The source row that row `row` shows; -1 when out of range or a spare.
    [[nodiscard]] int source_row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void count_changed();

  private:
    /// A row shown: the key of its source row and where that row is now; -1 once the source
    /// removed it (the place waits for the rest of the source's update, which may give it to
    /// a row that comes in).
    struct Place {
        QString key;
        int source_row = -1;
        /// A spare: it shows no row, only `values`, the ones its row last had.
        bool spare = false;
        /// The values of the place's row by role, kept when the row is about to go from the
        /// source, so that the place can wait as a spare.
        QHash<int, QVariant> values;
    };

    [[nodiscard]] QString key_of(int source_row) const;
    void resolve_key_roles();
    /// Make the rows those kept now, row by row. A source row in `first`..`last` is kept when
    /// the test accepts it; any other when it has a place already.
    void sync(int first, int last);
    /// Source rows `first` to `last` came in.
    void rows_came(int first, int last);
    /// Source rows `first` to `last` went: their places wait (see `Place`).
    void rows_went(int first, int last);
    /// The source moved its rows about: each place follows its key. After a reset
    /// (`test_all`) every row is tested again and read again.
    void follow_keys(bool test_all);
    /// Let the places whose rows went that no row took go.
    void drop_waiting();
    /// Pass on a change of source rows `first` to `last`, in place when none of them comes
    /// or goes.
    void follow_change(int first, int last, const QList<int>& roles);
    /// Replace the rows from `at` that leave (`leaving`, places in this model) by `entering`
    /// (source rows with their keys): places given away first, the rest removed, the rest of
    /// `entering` inserted after. Returns the place after the last one written.
    int replace_gap(int at, int leaving, const QList<Place>& entering);
    void reset_to_source();
    void index_places();
    /// Keep the values of the places whose source rows lie in `first`..`last`, which the
    /// source is about to remove: they may wait as spares.
    void keep_values(int first, int last);
    /// Read the values of `place`'s source row, by role, into the place.
    void read_values(Place& place, const QList<int>& roles) const;
    /// Make place `place`, whose row leaves, a spare; false when it cannot be one (its values
    /// are unknown).
    bool make_spare(int place);

    Accepts m_accepts;
    QPointer<QAbstractItemModel> m_source;
    QStringList m_key_role_names;
    QList<int> m_key_roles;
    QString m_held_key;
    int m_spare_limit = 0;
    int m_spares = 0;
    /// The role that tells a spare: one past the source's highest.
    int m_spare_role = Qt::UserRole;
    QList<Place> m_places;
    /// The place of each source row, -1 for rows not kept.
    QList<int> m_place_of;
    /// Places wait for their rows' successors, and a pass that lets them go is queued.
    bool m_waiting = false;
};

} // namespace norva::ui
