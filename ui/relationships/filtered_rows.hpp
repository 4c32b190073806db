#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace norva::ui {

/// The rows of a list model that a test accepts, in the model's order and with its roles.
/// Changes of the model are followed row by row: a row that stays keeps its place (and a view
/// its delegate), a changed row is reported with the roles that changed, and a row whose new
/// values the test no longer accepts leaves. When what the test accepts changes, `refilter`
/// lets the rows that leave go and the ones that enter come in, in runs.
class FilteredRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the object that chooses its rows")
    Q_PROPERTY(int count READ count NOTIFY count_changed)

  public:
    /// Whether row `row` of `source` is kept.
    using Accepts = std::function<bool(const QAbstractItemModel& source, int row)>;

    explicit FilteredRows(Accepts accepts, QObject* parent = nullptr);

    [[nodiscard]] QAbstractItemModel* source() const { return m_source; }
    /// Follow `source` (none: no rows), in one reset.
    void set_source(QAbstractItemModel* source);
    /// Test every row of the source again.
    void refilter();

    [[nodiscard]] int count() const { return static_cast<int>(m_kept.size()); }
    /// The source row that row `row` shows; -1 when out of range.
    [[nodiscard]] int source_row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void count_changed();

  private:
    [[nodiscard]] bool accepts(int row) const;
    /// The source rows accepted, ascending.
    [[nodiscard]] QList<int> accepted_rows() const;
    /// Where source row `row` is, or would go, among the rows kept.
    [[nodiscard]] qsizetype position_of(int row) const;
    /// Keep the source rows from `first` to `last` that are accepted, before position `at`.
    void insert_accepted(qsizetype at, int first, int last);

    void on_rows_inserted(const QModelIndex& parent, int first, int last);
    void on_rows_about_to_be_removed(const QModelIndex& parent, int first, int last);
    void on_rows_removed(const QModelIndex& parent, int first, int last);
    void on_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                         const QList<int>& roles);
    void on_layout_about_to_be_changed(const QList<QPersistentModelIndex>& parents,
                                       QAbstractItemModel::LayoutChangeHint hint);
    void on_layout_changed(const QList<QPersistentModelIndex>& parents,
                           QAbstractItemModel::LayoutChangeHint hint);
    /// Start over from the source, in one reset (after a move, or a reset of the source).
    void reset_from_source();

    Accepts m_accepts;
    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    /// The source rows kept, ascending.
    QList<int> m_kept;
    /// During a layout change of the source: the rows kept, and this model's persistent
    /// indexes with the source row each of them shows.
    QList<QPersistentModelIndex> m_kept_during_layout;
    QModelIndexList m_persistent_during_layout;
    QList<QPersistentModelIndex> m_persistent_sources;
};

} // namespace norva::ui
