/*
 * Keeps a filtered model of the source rows whose vertical extent reaches a band around the
 * visible part of a view. The view's top, height and margin set the band, and the filter's
 * predicate reads it together with the extent roles, so a change to either is followed by a
 * refilter. While rows arrive, the band shrinks to the view itself, and `settle` or a large enough
 * view change widens it again to let in the margin's rows.
 */
#include "ui/relationships/rows_near_view.hpp"

#include <algorithm>
#include <limits>

namespace norva::ui {

RowsNearView::RowsNearView(QObject* parent)
    : QObject(parent),
      m_model(new FilteredRows(
          [this](const QAbstractItemModel& source, int row) { return reaches_band(source, row); },
          this)) {}

void RowsNearView::set_rows(RowListModel* rows) {
    if (rows == m_rows)
        return;
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    m_rows = rows;
    if (rows) {
        // Ahead of the filter, which judges the rows as they come in.
        connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &RowsNearView::narrow_to_view);
        connect(rows, &QAbstractItemModel::modelAboutToBeReset, this,
                &RowsNearView::narrow_to_view);
    }
    // The predicate reads the role ids, so they must match the new model before the filter takes
    // it as its source.
    resolve_roles();
    m_model->set_source(rows);
    emit rows_changed();
}

void RowsNearView::set_extent_roles(const QStringList& roles) {
    if (roles == m_extent_roles)
        return;
    m_extent_roles = roles;
    resolve_roles();
    m_model->refilter();
    emit extent_roles_changed();
}

void RowsNearView::set_extent_below(double below) {
    if (below == m_extent_below)
        return;
    m_extent_below = below;
    m_model->refilter();
    emit extent_below_changed();
}

void RowsNearView::set_key_roles(const QStringList& roles) {
    if (roles == m_key_roles)
        return;
    m_key_roles = roles;
    m_model->set_key_roles(roles);
    emit key_roles_changed();
}

void RowsNearView::set_held_key(const QString& key) {
    if (key == m_held_key)
        return;
    m_held_key = key;
    m_model->set_held_key(key);
    emit held_key_changed();
}

void RowsNearView::set_spare_items(int count) {
    // Clamped before the comparison, so a negative count while 0 is set signals no change.
    count = std::max(count, 0);
    if (count == m_spare_items)
        return;
    m_spare_items = count;
    m_model->set_spare_limit(count);
    emit spare_items_changed();
}

void RowsNearView::set_view_top(double top) {
    if (top == m_view_top)
        return;
    m_view_top = top;
    follow_view();
    emit view_top_changed();
}

void RowsNearView::set_view_height(double height) {
    if (height == m_view_height)
        return;
    m_view_height = height;
    follow_view();
    emit view_height_changed();
}

void RowsNearView::set_margin(double margin) {
    margin = std::max(margin, 0.0);
    if (margin == m_margin)
        return;
    m_margin = margin;
    follow_view();
    emit margin_changed();
}

// Takes the lowest and highest value among the extent roles, so their order doesn't matter. With
// values 300 and 100 and 50 below, the row spans 100 to 350 and touches a band starting at 350, as
// both edges count. Without resolved roles every row passes.
bool RowsNearView::reaches_band(const QAbstractItemModel& source, int row) const {
    if (m_extent_role_ids.isEmpty())
        return true;
    const QModelIndex at = source.index(row, 0);
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (int role : m_extent_role_ids) {
        const double y = source.data(at, role).toDouble();
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return bottom + m_extent_below >= m_band_top && top <= m_band_bottom;
}

// Half the margin is slack that spares a refilter on small scrolls. With margin 400 and height
// 600, a band built at top 0 spans -400 to 1000 and holds until the top passes 200.
void RowsNearView::follow_view() {
    const double half = m_margin / 2;
    if (m_band_top <= m_view_top - half && m_band_bottom >= m_view_top + m_view_height + half)
        return;
    widen_band();
    m_model->refilter();
}

void RowsNearView::widen_band() {
    m_narrowed = false;
    m_band_top = m_view_top - m_margin;
    m_band_bottom = m_view_top + m_view_height + m_margin;
}

void RowsNearView::narrow_to_view() {
    // Rows already kept stay; only those coming in are judged by the view alone. Without a
    // margin there is nothing to put off.
    if (m_narrowed || m_margin <= 0)
        return;
    m_narrowed = true;
    m_band_top = m_view_top;
    m_band_bottom = m_view_top + m_view_height;
}

// Does nothing if a view change has already widened the band.
void RowsNearView::settle() {
    if (!m_narrowed)
        return;
    widen_band();
    m_model->refilter();
}

void RowsNearView::resolve_roles() {
    m_extent_role_ids = role_ids(m_rows, m_extent_roles);
}

} // namespace norva::ui
