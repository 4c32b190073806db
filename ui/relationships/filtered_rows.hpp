#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace norva::ui {

/// The rows of a list model that a test accepts, in the model's order and with its roles: Qt's
/// filter proxy over a test of ours. Changes of the model are followed row by row: a row that
/// stays keeps its place (and a view its delegate), a changed row is reported with the roles
/// that changed, and a row whose new values the test no longer accepts leaves. When what the
/// test accepts changes, `refilter` lets the rows that leave go and the ones that enter come in.
class FilteredRows : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the object that chooses its rows")
    Q_PROPERTY(int count READ count NOTIFY count_changed)

  public:
    /// Whether row `row` of `source` is kept.
    using Accepts = std::function<bool(const QAbstractItemModel& source, int row)>;

    explicit FilteredRows(Accepts accepts, QObject* parent = nullptr);

    /// Follow `source` (none: no rows), in one reset.
    void set_source(QAbstractItemModel* source) { setSourceModel(source); }
    /// Test every row of the source again.
    void refilter() { invalidateFilter(); }

    [[nodiscard]] int count() const { return rowCount(); }
    /// The source row that row `row` shows; -1 when out of range.
    [[nodiscard]] int source_row(int row) const;

  signals:
    void count_changed();

  protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

  private:
    Accepts m_accepts;
};

} // namespace norva::ui
