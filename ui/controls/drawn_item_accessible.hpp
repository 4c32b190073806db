#pragma once

#include "ui/controls/accessible_item.hpp"
#include "ui/qt_seams/accessible_attached.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

// What the program's own accessible nodes share (see drawn_control_accessibility.hpp for the
// controls that get one), beside what they read of an item (accessible_item.hpp): the nodes
// below an item and the nodes' common ground.
namespace norva::ui {

/// What an item marked ignored (`Accessible.ignored`) is below a node: left out with the items
/// below it, or listed as Qt Quick lists it (a dialog's backdrop, which holds its controls).
enum class IgnoredItems { left_out, listed };

/// Whether a hidden item is below a node: listed as Qt Quick lists it, or left out with the
/// items below it (a list's rows set aside for reuse are hidden).
enum class HiddenItems { listed, left_out };

/// The nearest items below `item` with a node of their own: each child with one, and the nodes
/// below each child without one, in the order of the item tree.
QList<QQuickItem*> accessible_items_below(const QQuickItem* item, IgnoredItems ignored,
                                          HiddenItems hidden = HiddenItems::listed);

/// What every drawn control shares: its place in the tree, its rectangle on the screen and
/// the states that follow from the item itself.
///
/// The bridge may still ask a node while its item is being destroyed (a drop-down's list
/// going with it reports its entries hidden to their ancestors): the item is null then, and
/// every answer is an empty one.
class DrawnItemAccessible : public QAccessibleObject {
  public:
    explicit DrawnItemAccessible(QQuickItem* item) : QAccessibleObject(item) {}

    [[nodiscard]] QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    /// The item's property; invalid once the item is gone.
    [[nodiscard]] QVariant item_property(const char* name) const {
        return item() ? item()->property(name) : QVariant();
    }
    [[nodiscard]] bool item_enabled() const { return item() && item()->isEnabled(); }

    QWindow* window() const override { return item() ? item()->window() : nullptr; }

    // The nearest enclosing item with a node of its own, as Qt Quick's tree has it; the
    // window above its content item.
    QAccessibleInterface* parent() const override {
        if (!item())
            return nullptr;
        QQuickWindow* window = item()->window();
        for (QQuickItem* up = item()->parentItem(); up; up = up->parentItem()) {
            if (window && up == window->contentItem())
                break;
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(up))
                return node;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    // Drawn controls are leaves: their labels and frames are part of them.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QRect rect() const override {
        QQuickItem* it = item();
        if (!it || !it->window() || !it->isVisible() || qFuzzyIsNull(it->opacity()))
            return {};
        const QPointF top_left = it->mapToScene(QPointF(0, 0));
        return {it->window()->mapToGlobal(top_left.toPoint()),
                QSize(static_cast<int>(it->width()), static_cast<int>(it->height()))};
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return attached_value(item(), "name").toString();
        if (which == QAccessible::Description)
            return attached_value(item(), "description").toString();
        return {};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        QQuickItem* it = item();
        if (!it) {
            state.invalid = true;
            return state;
        }
        if (!it->window() || !it->window()->isVisible() || !it->isVisible() ||
            qFuzzyIsNull(it->opacity()))
            state.invisible = true;
        state.focused = holds_focus(it);
        state.focusable = it->isEnabled();
        state.disabled = !it->isEnabled();
        return state;
    }
};

/// A drawn control with actions: each one it lists runs the control's own `activate()`, the
/// path a click and a key take too (`activate()` itself ignores a disabled control).
class DrawnActionAccessible : public DrawnItemAccessible, public QAccessibleActionInterface {
  public:
    using DrawnItemAccessible::DrawnItemAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return DrawnItemAccessible::interface_cast(type);
    }
    void doAction(const QString& action) override {
        if (item() && actionNames().contains(action) && !behind_modal_dialog(item()))
            QMetaObject::invokeMethod(item(), "activate");
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

/// A drawn node that holds other nodes (a dialog, a list, a sidebar entry): its children are
/// the nodes below it, as Qt Quick finds them, where `ignored` says what becomes of the items
/// marked ignored.
class DrawnGroupAccessible : public DrawnItemAccessible {
  public:
    DrawnGroupAccessible(QQuickItem* item, IgnoredItems ignored)
        : DrawnItemAccessible(item), m_ignored(ignored) {}

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* node) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

  protected:
    /// The nodes it holds, in order.
    [[nodiscard]] virtual QList<QQuickItem*> items_below() const {
        return accessible_items_below(item(), m_ignored);
    }

  private:
    IgnoredItems m_ignored;
};

} // namespace norva::ui
