#include "ui/grid/record_focus.hpp"

#include "ui/common/row_list_model.hpp"

#include <QMetaObject>
#include <QMetaProperty>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace norva::ui {
namespace {

// ListView.Contain: the least scroll that shows the whole row.
constexpr int kContain = 4;

std::optional<int> place_of(const QQuickItem* row) {
    const QVariant index = row->property("index");
    if (!index.isValid())
        return std::nullopt;
    return index.toInt();
}

/// Whether `item` is in a popup, or in a dialog or form that gives the focus back when it
/// closes (its root says `focus_returns`): what a row opens holds the focus only until then.
bool is_aside(const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (p->inherits("QQuickPopupItem") || p->property("focus_returns").toBool())
            return true;
    return false;
}

QList<int> path_to(const QQuickItem* row, const QQuickItem* item) {
    QList<int> path;
    for (const QQuickItem* at = item; at && at != row; at = at->parentItem()) {
        const QQuickItem* parent = at->parentItem();
        if (!parent)
            return {};
        path.prepend(static_cast<int>(parent->childItems().indexOf(const_cast<QQuickItem*>(at))));
    }
    return path;
}

QQuickItem* follow(QQuickItem* row, const QList<int>& path) {
    QQuickItem* at = row;
    for (const int step : path) {
        const QList<QQuickItem*> children = at->childItems();
        if (step < 0 || step >= children.size())
            return nullptr;
        at = children.at(step);
    }
    return at;
}

QQuickItem* first_tab_stop(QQuickItem* item) {
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item->activeFocusOnTab())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = first_tab_stop(child))
            return found;
    return nullptr;
}

} // namespace

void RecordFocus::set_view(QObject* object) {
    auto* view = qobject_cast<QQuickItem*>(object);
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    m_hold = Hold::None;
    if (m_view) {
        connect(m_view, &QQuickItem::windowChanged, this, &RecordFocus::watch_window);
        // The view's model is a property of ListView, known here by its change signal.
        const QMetaObject* type = m_view->metaObject();
        const QMetaProperty model = type->property(type->indexOfProperty("model"));
        if (model.hasNotifySignal())
            connect(m_view, model.notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSlot("watch_model()")));
    }
    watch_window();
    watch_model();
    emit view_changed();
}

void RecordFocus::set_key_field(const QString& field) {
    if (m_key_field == field)
        return;
    m_key_field = field;
    m_hold = Hold::None;
    emit key_field_changed();
}

void RecordFocus::set_when_empty(QObject* object) {
    auto* control = qobject_cast<QQuickItem*>(object);
    if (m_when_empty == control)
        return;
    m_when_empty = control;
    emit when_empty_changed();
}

void RecordFocus::watch_window() {
    disconnect(m_focus_connection);
    m_window = m_view ? m_view->window() : nullptr;
    if (m_window)
        m_focus_connection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
                                     &RecordFocus::focus_moved);
}

void RecordFocus::watch_model() {
    for (const QMetaObject::Connection& connection : std::as_const(m_model_connections))
        disconnect(connection);
    m_model_connections.clear();
    m_model =
        m_view ? qobject_cast<RowListModel*>(m_view->property("model").value<QObject*>()) : nullptr;
    m_hold = Hold::None;
    if (!m_model)
        return;
    const auto changed = [this] { rows_changed(); };
    m_model_connections = {
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { rows_removed(first, last); }),
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { rows_inserted(first, last); }),
        connect(m_model, &QAbstractItemModel::rowsMoved, this, changed),
        connect(m_model, &QAbstractItemModel::layoutChanged, this, changed),
        connect(m_model, &QAbstractItemModel::modelReset, this, changed),
        connect(m_model, &QAbstractItemModel::dataChanged, this, changed),
    };
}

QQuickItem* RecordFocus::content() const {
    return m_view ? m_view->property("contentItem").value<QQuickItem*>() : nullptr;
}

QQuickItem* RecordFocus::row_holding(QQuickItem* item) const {
    QQuickItem* const rows = content();
    if (!rows)
        return nullptr;
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (at->parentItem() == rows)
            return at->isVisible() && place_of(at) ? at : nullptr;
    return nullptr;
}

bool RecordFocus::is_nowhere(QQuickItem* item) const {
    // A focus scope inside a row (a Loader) holds the focus that a control it lost left, and
    // one around the view (the dialog the list stands in) the focus of a row that went.
    return !item || !item->isVisible() || item == m_view || item == content() ||
           (m_window && item == m_window->contentItem()) ||
           (row_holding(item) && !item->activeFocusOnTab()) ||
           (m_view && item->isAncestorOf(m_view) && !item->activeFocusOnTab());
}

QVariant RecordFocus::key_at(int place) const {
    return m_model ? m_model->value(place, m_key_field) : QVariant();
}

void RecordFocus::hold_at(int place) {
    m_hold = Hold::InRow;
    m_key = key_at(place);
    m_place = place;
    m_next_key = key_at(place + 1);
    m_previous_key = key_at(place - 1);
    m_rows_changed = false;
}

int RecordFocus::place_now() const {
    for (const QVariant& key : {m_key, m_next_key, m_previous_key}) {
        if (!key.isValid())
            continue;
        if (const int place = m_model->find(m_key_field, key); place >= 0)
            return place;
    }
    return std::clamp(m_place, 0, m_model->count() - 1);
}

void RecordFocus::focus_moved() {
    if (!m_window || !m_model)
        return;
    QQuickItem* const item = m_window->activeFocusItem();
    QQuickItem* const row = row_holding(item);
    if (row && item->activeFocusOnTab()) {
        const int place = place_of(row).value_or(-1);
        const QVariant key = key_at(place);
        // Back from a dialog to a row that now shows another record (a save moved it): the
        // record, not the row, gets the focus.
        if (m_hold == Hold::Aside && m_key.isValid() && key != m_key) {
            queue_restore();
            return;
        }
        hold_at(place);
        m_part = path_to(row, item);
        return;
    }
    if (is_nowhere(item)) {
        // A row changed or set aside under the focus, or a dialog closed that had nowhere to
        // give it back: the record takes it again. (A row scrolled out of sight is left so.)
        if (m_hold == Hold::Aside || (m_hold == Hold::InRow && m_rows_changed))
            queue_restore();
        return;
    }
    if (is_aside(item)) {
        if (m_hold == Hold::InRow)
            m_hold = Hold::Aside;
        return;
    }
    m_hold = Hold::None;
}

void RecordFocus::rows_removed(int first, int last) {
    if (m_hold == Hold::None)
        return;
    // The place of the focused record, or of the row that takes it when it goes.
    if (m_place > last)
        m_place -= last - first + 1;
    else if (m_place >= first)
        m_place = first;
    rows_changed();
}

void RecordFocus::rows_inserted(int first, int last) {
    if (m_hold == Hold::None)
        return;
    if (m_place >= first)
        m_place += last - first + 1;
    rows_changed();
}

void RecordFocus::rows_changed() {
    if (m_hold == Hold::None)
        return;
    m_rows_changed = true;
    if (m_hold == Hold::InRow)
        queue_restore();
}

void RecordFocus::queue_restore() {
    if (m_restore_queued)
        return;
    m_restore_queued = true;
    // After the change is done: the view applies it, and the focus settles where it falls.
    QMetaObject::invokeMethod(this, &RecordFocus::restore, Qt::QueuedConnection);
}

void RecordFocus::restore() {
    m_restore_queued = false;
    if (!m_view || !m_model || !m_window || m_hold == Hold::None)
        return;
    QQuickItem* const now = m_window->activeFocusItem();
    if (!row_holding(now) && !is_nowhere(now)) {
        // A dialog is still open (it gives the focus back when it closes), or the user went on
        // elsewhere.
        if (!is_aside(now))
            m_hold = Hold::None;
        return;
    }
    QMetaObject::invokeMethod(m_view, "forceLayout");
    const int count = m_model->count();
    if (count == 0) {
        m_hold = Hold::None;
        if (QQuickItem* control = m_when_empty ? first_tab_stop(m_when_empty) : nullptr)
            control->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    const int place = place_now();
    hold_at(place);
    // Scrolling to a row far away sets the focused row aside, which drops the focus: until the
    // record's own row has it, that loss brings the focus back again.
    m_rows_changed = true;
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, place),
                              Q_ARG(int, kContain));
    QMetaObject::invokeMethod(m_view, "forceLayout");
    QQuickItem* const focused = m_window->activeFocusItem();
    QQuickItem* const shown_row = is_nowhere(focused) ? nullptr : row_holding(focused);
    if (shown_row && place_of(shown_row) == place)
        return;
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                              Q_ARG(int, place));
    if (!row)
        return;
    QQuickItem* target = follow(row, m_part);
    if (!target || !target->isVisible() || !target->isEnabled())
        target = first_tab_stop(row);
    if (target)
        target->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace norva::ui
