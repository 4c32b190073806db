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

/// A row of the view that shows a record: laid out or not, but not one the view has let go of
/// (its index is gone) or set aside for reuse.
bool is_shown(const QQuickItem* row) {
    const std::optional<int> place = place_of(row);
    return row->isVisible() && place && *place >= 0 && !row->property("set_aside").toBool();
}

bool is_control(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at->activeFocusOnTab() && at->isVisible() && at->isEnabled())
            return true;
    return false;
}

/// What holds the focus aside for a row: the popup, or the dialog or form root that says it
/// gives the focus back.
QQuickItem* aside_root(QQuickItem* item) {
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->inherits("QQuickPopupItem") || p->property("focus_returns").toBool())
            return p;
    return nullptr;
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
    stop_listening();
    m_model =
        m_view ? qobject_cast<RowListModel*>(m_view->property("model").value<QObject*>()) : nullptr;
    m_hold = Hold::None;
}

void RecordFocus::stop_listening() {
    for (const QMetaObject::Connection& connection : std::as_const(m_model_connections))
        disconnect(connection);
    m_model_connections.clear();
}

void RecordFocus::listen_to_rows() {
    stop_listening();
    if (!m_model)
        return;
    // The place of the focused record is followed through each step of an update; where the
    // focus goes is decided once the update is done, when the rows stand as they end (deciding
    // at a step between lays the view out while more steps are coming, which it then applies
    // over the rows it laid out).
    m_model_connections = {
        connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { rows_removed(first, last); }),
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { rows_inserted(first, last); }),
        connect(m_model, &RowListModel::rows_updated, this, &RecordFocus::rows_changed),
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
            return is_shown(at) ? at : nullptr;
    return nullptr;
}

bool RecordFocus::is_nowhere(QQuickItem* item) const {
    if (!item || !item->isVisible() || item == m_view || item == content() ||
        (m_window && item == m_window->contentItem()))
        return true;
    // A control of a row the view let go of, or whose record left (it is no row of the list
    // any more, though it still stands among them until the view lays out).
    if (QQuickItem* const rows = content(); rows && rows->isAncestorOf(item) && !row_holding(item))
        return true;
    // A focus scope inside a row (a Loader) holds the focus that a control it lost left, and
    // one around the view (the dialog the list stands in) the focus of a row that went.
    return (row_holding(item) && !item->activeFocusOnTab()) ||
           (m_view && item->isAncestorOf(m_view) && !item->activeFocusOnTab());
}

QVariant RecordFocus::key_at(int place) const {
    return m_model ? m_model->value(place, m_key_field) : QVariant();
}

void RecordFocus::hold_at(int place) {
    if (m_hold == Hold::None || m_model_connections.isEmpty())
        listen_to_rows();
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

QQuickItem* RecordFocus::shown_row_at(int place) const {
    QQuickItem* const rows = content();
    if (!rows)
        return nullptr;
    for (QQuickItem* row : rows->childItems())
        if (is_shown(row) && place_of(row) == place)
            return row;
    return nullptr;
}

QQuickItem* RecordFocus::target_in(QQuickItem* row) const {
    if (!row)
        return nullptr;
    QQuickItem* target = follow(row, m_part);
    if (!target || !target->isVisible() || !target->isEnabled() || !target->activeFocusOnTab())
        target = first_tab_stop(row);
    return target;
}

void RecordFocus::focus_moved() {
    if (!m_window || !m_model || m_restoring)
        return;
    QQuickItem* const item = m_window->activeFocusItem();
    QQuickItem* const row = row_holding(item);
    if (row && item->activeFocusOnTab()) {
        const int place = place_of(row).value_or(-1);
        const QVariant key = key_at(place);
        // Back from a dialog to a row that now shows another record (a save moved it): the
        // record, not the row, gets the focus.
        if (m_hold == Hold::Aside && m_key.isValid() && key != m_key) {
            restore();
            return;
        }
        hold_at(place);
        m_part = path_to(row, item);
        return;
    }
    // The window itself losing the keyboard (another window is active) is no move.
    if (!item)
        return;
    // A dialog opened from a row that closed with nowhere to give the focus back leaves it on
    // what held the dialog: the record takes it again.
    const bool closed_on_nothing = m_hold == Hold::Aside && !is_aside(item) && !is_control(item);
    if (is_nowhere(item) || closed_on_nothing) {
        // A row changed or set aside under the focus, or a dialog closed that had nowhere to
        // give it back: the record takes it again. (A row scrolled out of sight is left so.)
        if (m_hold == Hold::Aside || (m_hold == Hold::InRow && m_rows_changed))
            restore();
        return;
    }
    if (is_aside(item)) {
        if (m_hold == Hold::InRow) {
            m_hold = Hold::Aside;
            m_aside = aside_root(item);
        }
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
}

void RecordFocus::rows_inserted(int first, int last) {
    if (m_hold == Hold::None)
        return;
    if (m_place >= first)
        m_place += last - first + 1;
}

void RecordFocus::rows_changed() {
    if (m_hold == Hold::None || m_restoring)
        return;
    m_rows_changed = true;
    // A dialog opened from a row has the focus: it gives it back, when it closes, to the
    // record's control as it is now.
    if (m_hold == Hold::Aside) {
        aim_hand_back();
        return;
    }
    if (m_hold != Hold::InRow || !m_window)
        return;
    QQuickItem* const item = m_window->activeFocusItem();
    if (QQuickItem* const row = is_nowhere(item) ? nullptr : row_holding(item)) {
        const int place = place_of(row).value_or(-1);
        if (key_at(place) == m_key) {
            // Still on its record, which may stand elsewhere now: kept in sight.
            const bool moved = place != m_place;
            hold_at(place);
            // The view may still let go of the focused row as it lays the change out (deleting
            // it later): until the user moves the focus, that loss is the list's to mend.
            m_rows_changed = true;
            if (moved) {
                m_restoring = true;
                QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, place),
                                          Q_ARG(int, kContain));
                m_restoring = false;
                if (m_window->activeFocusItem() != item)
                    restore();
            }
            return;
        }
    }
    restore();
}

void RecordFocus::aim_hand_back() {
    // A dialog keeps the control to give the focus back to as `focus_before`; a form's
    // keeper of its focus (a child of the form) as `opener`.
    QObject* holder = nullptr;
    const char* property = nullptr;
    if (m_aside && m_aside->metaObject()->indexOfProperty("focus_before") >= 0) {
        holder = m_aside;
        property = "focus_before";
    } else if (m_aside) {
        for (QQuickItem* child : m_aside->childItems())
            if (child->metaObject()->indexOfProperty("opener") >= 0) {
                holder = child;
                property = "opener";
                break;
            }
    }
    if (!holder)
        return;
    QQuickItem* target = nullptr;
    if (m_model->count() == 0) {
        target = m_when_empty ? first_tab_stop(m_when_empty) : nullptr;
    } else {
        const int place = place_now();
        // The record's row, brought into sight behind the dialog, is where the focus goes back.
        QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, place),
                                  Q_ARG(int, kContain));
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, place));
        target = target_in(row);
    }
    if (target)
        holder->setProperty(property, QVariant::fromValue(target));
}

void RecordFocus::restore() {
    if (!m_view || !m_model || !m_window || m_hold == Hold::None)
        return;
    QQuickItem* const now = m_window->activeFocusItem();
    if (!row_holding(now) && !is_nowhere(now) && !(m_hold == Hold::Aside && !is_control(now))) {
        // A dialog is still open (it gives the focus back when it closes), or the user went on
        // elsewhere.
        if (!is_aside(now))
            m_hold = Hold::None;
        return;
    }
    m_restoring = true;
    const int count = m_model->count();
    if (count == 0) {
        m_hold = Hold::None;
        if (QQuickItem* control = m_when_empty ? first_tab_stop(m_when_empty) : nullptr)
            control->forceActiveFocus(Qt::OtherFocusReason);
        else
            // The row goes now, and the window's rule for lost focus finds a place at once.
            QMetaObject::invokeMethod(m_view, "forceLayout");
        m_restoring = false;
        return;
    }
    const int place = place_now();
    hold_at(place);
    // The row that shows the record now takes the focus before the view lets go of the row
    // that had it, so the focus is never on a row that went. (After a reset the view's rows
    // are all new: it lays them out first.)
    if (QQuickItem* const row = shown_row_at(place))
        if (QQuickItem* const target = target_in(row))
            target->forceActiveFocus(Qt::OtherFocusReason);
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, place),
                              Q_ARG(int, kContain));
    // The record's row was out of sight (the view has built it now), or the row that took the
    // focus was let go of as the view laid out (a row let go of stands, focused, until it is
    // deleted): the view's own row for the record takes it. Bringing a row into sight lays the
    // view out again, so once more at most.
    for (int look = 0; look < 2; ++look) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, place));
        QQuickItem* const focused = m_window->activeFocusItem();
        if (!row || (!is_nowhere(focused) && row_holding(focused) == row))
            break;
        if (QQuickItem* const target = target_in(row))
            target->forceActiveFocus(Qt::OtherFocusReason);
    }
    m_restoring = false;
    // The focus is on the record's control now: the place it had there is the one to keep.
    if (QQuickItem* const row = row_holding(m_window->activeFocusItem()))
        m_part = path_to(row, m_window->activeFocusItem());
    // A view that brought a row far away into sight may still let go of rows it built on the
    // way, the focused one among them, when it deletes them: until the user moves the focus,
    // that loss is the list's to mend, at once.
    m_rows_changed = true;
}

} // namespace norva::ui
