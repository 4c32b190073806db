#include "ui/relationships/filtered_rows.hpp"

#include <utility>

namespace norva::ui {

FilteredRows::FilteredRows(Accepts accepts, QObject* parent)
    : QSortFilterProxyModel(parent), m_accepts(std::move(accepts)) {
    // A changed row is tested again whichever of its roles changed.
    setDynamicSortFilter(true);
    connect(this, &QAbstractItemModel::rowsInserted, this, &FilteredRows::count_changed);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FilteredRows::count_changed);
    connect(this, &QAbstractItemModel::modelReset, this, &FilteredRows::count_changed);
    connect(this, &QAbstractItemModel::layoutChanged, this, &FilteredRows::count_changed);
}

int FilteredRows::source_row(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

bool FilteredRows::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    return !source_parent.isValid() && sourceModel() && m_accepts(*sourceModel(), source_row);
}

} // namespace norva::ui
