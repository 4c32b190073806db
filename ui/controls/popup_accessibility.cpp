#include "ui/controls/popup_accessibility.hpp"

#include "ui/controls/drawn_item_accessible.hpp"
#include "ui/controls/property_relay.hpp"
#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/atspi_bridge_events.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QPointer>
#include <QQuickItem>

namespace norva::ui {
namespace {

bool is_drop_down(const QObject* object) {
    return object && is_of_type(object, QLatin1StringView("IdChoiceBox"));
}

bool is_choice_entry(const QQuickItem* item) {
    return is_of_type(item, QLatin1StringView("ChoiceEntry"));
}

/// The drop-down whose open list holds the entry, or null once the entry left it.
QQuickItem* box_of_entry(const QQuickItem* entry) {
    for (const QQuickItem* up = entry ? entry->parentItem() : nullptr; up; up = up->parentItem())
        if (QObject* owner = popup_declarer(up))
            return is_drop_down(owner) ? qobject_cast<QQuickItem*>(owner) : nullptr;
    return nullptr;
}

bool list_open(const QQuickItem* box) {
    const auto* popup = box ? box->property("popup").value<QObject*>() : nullptr;
    return popup && popup->property("visible").toBool();
}

/// A modal dialog's root. The toolkit reported the Ports dialog twice over (its popup, a
/// nameless dialog, and its card inside it) and neither as modal.
class ModalDialogAccessible final : public DrawnGroupAccessible {
  public:
    ModalDialogAccessible(QQuickItem* item, QObject* overlay)
        : DrawnGroupAccessible(item, IgnoredItems::listed), m_overlay(overlay) {}

    QAccessible::Role role() const override { return QAccessible::Dialog; }

    QString text(QAccessible::Text which) const override {
        const QString own = DrawnItemAccessible::text(which);
        if (which == QAccessible::Name && own.isEmpty() && m_overlay)
            return m_overlay->property("dialog_name").toString();
        return own;
    }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.modal = true;
        return state;
    }

  private:
    QPointer<QObject> m_overlay;
};

/// The open list of a drop-down, named after it.
class ChoiceListAccessible final : public DrawnGroupAccessible {
  public:
    ChoiceListAccessible(QQuickItem* item, QQuickItem* box)
        : DrawnGroupAccessible(item, IgnoredItems::listed), m_box(box) {}

    QAccessible::Role role() const override { return QAccessible::List; }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && m_box)
            return attached_value(m_box, "name").toString();
        return DrawnItemAccessible::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.focusable = false;
        return state;
    }

  private:
    QPointer<QQuickItem> m_box;
};

/// An entry of a drop-down's open list: the highlighted one is selected and, while the
/// keyboard is in the list, focused; its press picks it. The drop-down's own place decides
/// whether a modal dialog shuts it out (the list itself opens over every dialog).
class ChoiceEntryAccessible final : public DrawnActionAccessible {
  public:
    using DrawnActionAccessible::DrawnActionAccessible;

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.selectable = true;
        state.selected = highlighted();
        state.focused = state.selected && holds_focus(box());
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        QQuickItem* const owner = box();
        if (action == pressAction() && owner && owner->isEnabled() && !behind_modal_dialog(owner))
            QMetaObject::invokeMethod(owner, "pick", Q_ARG(QVariant, item_property("index")));
    }

  private:
    // Found when asked: the entry is made (and its node with it) before it joins the list.
    [[nodiscard]] QQuickItem* box() const { return box_of_entry(item()); }

    [[nodiscard]] bool highlighted() const {
        const QQuickItem* const owner = box();
        return item() && list_open(owner) &&
               owner->property("highlightedIndex").toInt() == item_property("index").toInt();
    }
};

/// What a drop-down tells assistive technology as its list opens, closes and is browsed.
class DropDownReporter final : public QObject {
  public:
    explicit DropDownReporter(QQuickItem* box) : QObject(box), m_box(box) {
        // The relays live with what they watch, which may outlast the reporter while the
        // drop-down is destroyed: each asks whether the reporter is still there.
        const QPointer<DropDownReporter> self(this);
        if (QObject* popup = box->property("popup").value<QObject*>())
            new PropertyRelay(popup, "visible", [self] {
                if (self)
                    self->open_changed();
            });
        new PropertyRelay(box, "highlightedIndex", [self] {
            if (self)
                self->highlight_later();
        });
    }

  private:
    void open_changed() {
        const bool open = list_open(m_box);
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(m_box)) {
            QAccessible::State changed;
            changed.expanded = true;
            QAccessibleStateChangeEvent event(m_box, changed);
            QAccessible::updateAccessibility(&event);
            send_state_changed(node, "expanded", open);
        }
        if (open) {
            highlight_later();
            return;
        }
        m_highlighted = nullptr;
        // The highlighted entry had the screen reader's focus; the keyboard's stayed here.
        if (holds_focus(m_box)) {
            QAccessibleEvent focus(m_box, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    // The list moves its current entry (and makes it, scrolled into sight) after the
    // drop-down's highlight changed: the entry is looked up once that is done.
    void highlight_later() {
        QMetaObject::invokeMethod(
            this, [this] { report_highlight(); }, Qt::QueuedConnection);
    }

    [[nodiscard]] QQuickItem* entry_at(int index) const {
        QObject* list = m_box->property("entry_list").value<QObject*>();
        QQuickItem* entry = nullptr;
        if (list && index >= 0)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry),
                                      Q_ARG(int, index));
        return entry;
    }

    void report_highlight() {
        if (!m_box || !list_open(m_box))
            return;
        QQuickItem* entry = entry_at(m_box->property("highlightedIndex").toInt());
        if (entry == m_highlighted)
            return;
        if (m_highlighted) {
            QAccessibleEvent left(m_highlighted, QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&left);
        }
        m_highlighted = entry;
        QAccessibleInterface* node = entry ? QAccessible::queryAccessibleInterface(entry) : nullptr;
        if (!node)
            return;
        if (holds_focus(m_box)) {
            QAccessibleEvent focus(entry, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selected(entry, QAccessible::Selection);
        QAccessible::updateAccessibility(&selected);
        send_active_descendant_changed(node->parent(), node);
    }

    QPointer<QQuickItem> m_box;
    QPointer<QQuickItem> m_highlighted;
};

} // namespace

bool has_popup_node(const QQuickItem* item) {
    if (is_of_type(item, QLatin1StringView("ModalFocusScope")) || is_choice_entry(item))
        return true;
    const QObject* owner = popup_declarer(item);
    return is_drop_down(owner) || (owner && is_of_type(owner, QLatin1StringView("ModalOverlay")));
}

QAccessibleInterface* make_popup_node(QQuickItem* item) {
    if (is_of_type(item, QLatin1StringView("ModalFocusScope")))
        return new ModalDialogAccessible(item, nullptr);
    if (is_choice_entry(item))
        return new ChoiceEntryAccessible(item);
    QObject* owner = popup_declarer(item);
    if (is_drop_down(owner))
        return new ChoiceListAccessible(item, qobject_cast<QQuickItem*>(owner));
    if (owner && is_of_type(owner, QLatin1StringView("ModalOverlay")))
        return new ModalDialogAccessible(item, owner);
    return nullptr;
}

void add_drop_down_states(const QQuickItem* item, QAccessible::State& state) {
    if (!is_drop_down(item))
        return;
    state.expandable = true;
    state.expanded = list_open(item);
    state.collapsed = !state.expanded;
}

void report_drop_down_changes(QQuickItem* box) {
    // Named, since the reporter has no meta-object of its own to be found by.
    const QString marker = QStringLiteral("drop_down_reporter");
    if (is_drop_down(box) && !box->findChild<QObject*>(marker, Qt::FindDirectChildrenOnly))
        (new DropDownReporter(box))->setObjectName(marker);
}

} // namespace norva::ui
