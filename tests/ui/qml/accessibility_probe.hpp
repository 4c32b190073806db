#pragma once

#include <QAccessible>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QVariant>

namespace norva::test {

/// What assistive technology sees of an item, and the actions it can run on it.
class AccessibilityProbe : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    /// The accessible name of the item; empty when it has no node.
    Q_INVOKABLE QString name(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? node->text(QAccessible::Name) : QString();
    }

    /// The accessible role as its QAccessible::Role number; -1 without a node.
    Q_INVOKABLE int role(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? static_cast<int>(node->role()) : -1;
    }

    /// "checkable", "checked", "disabled", "focusable" or "passwordEdit" as the texts
    /// "true" / "false"; empty for another name or without a node.
    Q_INVOKABLE QString state(QQuickItem* item, const QString& which) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node)
            return {};
        const QAccessible::State s = node->state();
        const QList<std::pair<QLatin1String, bool>> flags{
            {QLatin1String("checkable"), s.checkable},
            {QLatin1String("checked"), s.checked},
            {QLatin1String("disabled"), s.disabled},
            {QLatin1String("focusable"), s.focusable},
            {QLatin1String("passwordEdit"), s.passwordEdit}};
        for (const auto& [name, value] : flags)
            if (which == name)
                return value ? QStringLiteral("true") : QStringLiteral("false");
        return {};
    }

    /// The item's description (QAccessible::Description); empty without a node.
    Q_INVOKABLE QString description(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? node->text(QAccessible::Description) : QString();
    }

    /// The item's value text (QAccessible::Value); empty without a node.
    Q_INVOKABLE QString value_text(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node ? node->text(QAccessible::Value) : QString();
    }

    /// What the text interface gives: the characters from `start` to `end`, then "|", the
    /// character count, "|" and the line at offset 0; "no text interface" without one.
    Q_INVOKABLE QString text_interface(QQuickItem* item, int start, int end) const {
        QAccessibleInterface* node = interface_of(item);
        QAccessibleTextInterface* text = node ? node->textInterface() : nullptr;
        if (!text)
            return QStringLiteral("no text interface");
        int line_start = 0;
        int line_end = 0;
        const QString line =
            text->textAtOffset(0, QAccessible::LineBoundary, &line_start, &line_end);
        return text->text(start, end) + QLatin1Char('|') + QString::number(text->characterCount()) +
               QLatin1Char('|') + line;
    }

    /// Runs the press (default) action; false when the node offers none.
    Q_INVOKABLE bool press(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->actionInterface())
            return false;
        const QString action = QAccessibleActionInterface::pressAction();
        if (!node->actionInterface()->actionNames().contains(action))
            return false;
        node->actionInterface()->doAction(action);
        return true;
    }

    /// The current value through the value interface (sliders); invalid without one.
    Q_INVOKABLE QVariant value(QQuickItem* item) const {
        QAccessibleInterface* node = interface_of(item);
        return node && node->valueInterface() ? node->valueInterface()->currentValue() : QVariant();
    }

    /// Sets a value as assistive technology does; false when the item has no value interface.
    Q_INVOKABLE bool set_value(QQuickItem* item, const QVariant& value) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->valueInterface())
            return false;
        node->valueInterface()->setCurrentValue(value);
        return true;
    }

    /// Replaces the item's text as assistive technology does; false when it has no node.
    Q_INVOKABLE bool set_text(QQuickItem* item, const QString& text) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node)
            return false;
        node->setText(QAccessible::Value, text);
        return true;
    }

    /// Runs a named action ("increase", "decrease", "toggle", "focus"); false when it is not
    /// offered.
    Q_INVOKABLE bool act(QQuickItem* item, const QString& which) const {
        QAccessibleInterface* node = interface_of(item);
        if (!node || !node->actionInterface())
            return false;
        QString action;
        if (which == QLatin1String("increase"))
            action = QAccessibleActionInterface::increaseAction();
        else if (which == QLatin1String("decrease"))
            action = QAccessibleActionInterface::decreaseAction();
        else if (which == QLatin1String("toggle"))
            action = QAccessibleActionInterface::toggleAction();
        else if (which == QLatin1String("focus"))
            action = QAccessibleActionInterface::setFocusAction();
        if (action.isEmpty() || !node->actionInterface()->actionNames().contains(action))
            return false;
        node->actionInterface()->doAction(action);
        return true;
    }

    /// The dialogs the item's node sits in, innermost first: each one's name, followed by
    /// " (modal)" when it reports the modal state.
    Q_INVOKABLE QStringList dialogs_around(QQuickItem* item) const {
        QStringList dialogs;
        QAccessibleInterface* node = interface_of(item);
        for (QAccessibleInterface* up = node ? node->parent() : nullptr; up; up = up->parent()) {
            if (up->role() == QAccessible::Dialog)
                dialogs.append(up->text(QAccessible::Name) +
                               (up->state().modal ? QStringLiteral(" (modal)") : QString()));
            if (up->role() == QAccessible::Window)
                break;
        }
        return dialogs;
    }

    /// The names of every accessible node of the item's window, depth first.
    Q_INVOKABLE QStringList names_in_window(QQuickItem* item) const {
        QStringList names;
        if (item && item->window())
            collect(QAccessible::queryAccessibleInterface(item->window()), names);
        return names;
    }

  private:
    static QAccessibleInterface* interface_of(QQuickItem* item) {
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    static void collect(QAccessibleInterface* node, QStringList& names) {
        if (!node)
            return;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) {
                names.append(child->text(QAccessible::Name));
                collect(child, names);
            }
        }
    }
};

} // namespace norva::test
