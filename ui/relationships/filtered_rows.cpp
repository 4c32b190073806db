#include "filtered_rows.hpp"

#include <algorithm>
#include <utility>

namespace norva::ui {

FilteredRows::FilteredRows(Accepts accepts, QObject* parent)
    : QAbstractListModel(parent), m_accepts(std::move(accepts)) {}

void FilteredRows::set_source(QAbstractItemModel* source) {
    if (source == m_source)
        return;
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        using Model = QAbstractItemModel;
        m_connections = {
            connect(source, &Model::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(source, &Model::modelReset, this, &FilteredRows::reset_from_source),
            connect(source, &Model::rowsInserted, this, &FilteredRows::on_rows_inserted),
            connect(source, &Model::rowsAboutToBeRemoved, this,
                    &FilteredRows::on_rows_about_to_be_removed),
            connect(source, &Model::rowsRemoved, this, &FilteredRows::on_rows_removed),
            connect(source, &Model::dataChanged, this, &FilteredRows::on_data_changed),
            connect(source, &Model::layoutAboutToBeChanged, this,
                    &FilteredRows::on_layout_about_to_be_changed),
            connect(source, &Model::layoutChanged, this, &FilteredRows::on_layout_changed),
            // The window's row models never move rows; another model's moves start over.
            connect(source, &Model::rowsAboutToBeMoved, this, [this] { beginResetModel(); }),
            connect(source, &Model::rowsMoved, this, &FilteredRows::reset_from_source),
            connect(source, &QObject::destroyed, this,
                    [this] {
                        beginResetModel();
                        m_kept.clear();
                        endResetModel();
                        emit count_changed();
                    }),
        };
    }
    beginResetModel();
    reset_from_source();
}

void FilteredRows::reset_from_source() {
    // Inside a reset begun by the caller or by the source's own.
    const qsizetype before = m_kept.size();
    m_kept = accepted_rows();
    endResetModel();
    if (m_kept.size() != before)
        emit count_changed();
}

void FilteredRows::refilter() {
    const QList<int> wanted = accepted_rows();
    const qsizetype before = m_kept.size();
    const auto is_wanted = [&wanted](int row) {
        return std::binary_search(wanted.cbegin(), wanted.cend(), row);
    };
    // The rows that leave go first, in runs from the last, so each run's position holds.
    for (qsizetype end = m_kept.size(); end > 0;) {
        if (is_wanted(m_kept.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !is_wanted(m_kept.at(begin - 1)))
            --begin;
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        m_kept.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }
    // The rows kept are all wanted now; the others come in, in runs from the first.
    qsizetype at = 0;
    for (qsizetype i = 0; i < wanted.size();) {
        if (at < m_kept.size() && m_kept.at(at) == wanted.at(i)) {
            ++at;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < wanted.size() && !(at < m_kept.size() && m_kept.at(at) == wanted.at(end)))
            ++end;
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + end - i - 1));
        m_kept.insert(at, end - i, 0);
        std::copy(wanted.cbegin() + i, wanted.cbegin() + end, m_kept.begin() + at);
        endInsertRows();
        at += end - i;
        i = end;
    }
    if (m_kept.size() != before)
        emit count_changed();
}

int FilteredRows::source_row(int row) const {
    return row >= 0 && row < m_kept.size() ? m_kept.at(row) : -1;
}

int FilteredRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FilteredRows::data(const QModelIndex& index, int role) const {
    if (!m_source || !index.isValid() || index.row() >= m_kept.size())
        return {};
    return m_source->data(m_source->index(m_kept.at(index.row()), 0), role);
}

QHash<int, QByteArray> FilteredRows::roleNames() const {
    return m_source ? m_source->roleNames() : QHash<int, QByteArray>{};
}

bool FilteredRows::accepts(int row) const {
    return m_accepts(*m_source, row);
}

QList<int> FilteredRows::accepted_rows() const {
    QList<int> rows;
    const int total = m_source ? m_source->rowCount() : 0;
    for (int row = 0; row < total; ++row)
        if (accepts(row))
            rows.append(row);
    return rows;
}

qsizetype FilteredRows::position_of(int row) const {
    return std::lower_bound(m_kept.cbegin(), m_kept.cend(), row) - m_kept.cbegin();
}

void FilteredRows::insert_accepted(qsizetype at, int first, int last) {
    QList<int> entering;
    for (int row = first; row <= last; ++row)
        if (accepts(row))
            entering.append(row);
    if (entering.isEmpty())
        return;
    beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + entering.size() - 1));
    m_kept.insert(at, entering.size(), 0);
    std::copy(entering.cbegin(), entering.cend(), m_kept.begin() + at);
    endInsertRows();
    emit count_changed();
}

void FilteredRows::on_rows_inserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    const qsizetype at = position_of(first);
    for (qsizetype i = at; i < m_kept.size(); ++i)
        m_kept[i] += last - first + 1;
    insert_accepted(at, first, last);
}

void FilteredRows::on_rows_about_to_be_removed(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    // Removed while the source still holds the rows, so that reads stay valid meanwhile.
    const qsizetype begin = position_of(first);
    const qsizetype end = position_of(last + 1);
    if (end == begin)
        return;
    beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
    m_kept.remove(begin, end - begin);
    endRemoveRows();
    emit count_changed();
}

void FilteredRows::on_rows_removed(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    for (qsizetype i = position_of(first); i < m_kept.size(); ++i)
        m_kept[i] -= last - first + 1;
}

void FilteredRows::on_data_changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                   const QList<int>& roles) {
    if (!top_left.isValid() || top_left.parent().isValid())
        return;
    const qsizetype before = m_kept.size();
    for (int row = top_left.row(); row <= bottom_right.row(); ++row) {
        const qsizetype at = position_of(row);
        const bool kept = at < m_kept.size() && m_kept.at(at) == row;
        const bool wanted = accepts(row);
        if (kept && wanted) {
            emit dataChanged(index(static_cast<int>(at)), index(static_cast<int>(at)), roles);
        } else if (kept) {
            beginRemoveRows({}, static_cast<int>(at), static_cast<int>(at));
            m_kept.remove(at);
            endRemoveRows();
        } else if (wanted) {
            beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
            m_kept.insert(at, row);
            endInsertRows();
        }
    }
    if (m_kept.size() != before)
        emit count_changed();
}

void FilteredRows::on_layout_about_to_be_changed(const QList<QPersistentModelIndex>& parents,
                                                 QAbstractItemModel::LayoutChangeHint hint) {
    Q_UNUSED(parents);
    // A new order of the same rows with the same values: the same rows stay kept.
    emit layoutAboutToBeChanged({}, hint);
    m_kept_during_layout.clear();
    for (int row : std::as_const(m_kept))
        m_kept_during_layout.append(QPersistentModelIndex(m_source->index(row, 0)));
    m_persistent_during_layout = persistentIndexList();
    m_persistent_sources.clear();
    for (const QModelIndex& at : std::as_const(m_persistent_during_layout))
        m_persistent_sources.append(m_kept_during_layout.value(at.row()));
}

void FilteredRows::on_layout_changed(const QList<QPersistentModelIndex>& parents,
                                     QAbstractItemModel::LayoutChangeHint hint) {
    Q_UNUSED(parents);
    const qsizetype before = m_kept.size();
    m_kept.clear();
    for (const QPersistentModelIndex& at : std::as_const(m_kept_during_layout))
        if (at.isValid())
            m_kept.append(at.row());
    std::ranges::sort(m_kept);
    QModelIndexList after;
    after.reserve(m_persistent_during_layout.size());
    for (const QPersistentModelIndex& source : std::as_const(m_persistent_sources)) {
        const qsizetype at = source.isValid() ? position_of(source.row()) : m_kept.size();
        after.append(at < m_kept.size() ? index(static_cast<int>(at)) : QModelIndex());
    }
    changePersistentIndexList(m_persistent_during_layout, after);
    m_kept_during_layout.clear();
    m_persistent_during_layout.clear();
    m_persistent_sources.clear();
    emit layoutChanged({}, hint);
    if (m_kept.size() != before)
        emit count_changed();
}

} // namespace norva::ui
