#include "ui/controls/drawn_control_accessibility.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QLatin1StringView>
#include <QQuickItem>
#include <QQuickWindow>

namespace norva::ui {
namespace {

/// True when the object is an instance of the QML type `type` or of a type built on it.
bool is_of_type(const QObject* object, QLatin1StringView type) {
    const QLatin1StringView qml_suffix("_QMLTYPE_");
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QLatin1StringView name(meta->className());
        if (name == type ||
            (name.startsWith(type) && name.sliced(type.size()).startsWith(qml_suffix)))
            return true;
    }
    return false;
}

/// The item's `Accessible` attached object (a direct child of the item), where QML set one.
QObject* accessible_attached(const QQuickItem* item) {
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

QVariant attached_value(const QQuickItem* item, const char* name) {
    const QObject* attached = accessible_attached(item);
    return attached ? attached->property(name) : QVariant();
}

/// What every drawn control shares: its place in the tree, its rectangle on the screen and
/// the states that follow from the item itself.
class DrawnItemAccessible : public QAccessibleObject {
  public:
    explicit DrawnItemAccessible(QQuickItem* item) : QAccessibleObject(item) {}

    [[nodiscard]] QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }

    QWindow* window() const override { return item()->window(); }

    // The nearest enclosing item with a node of its own, as Qt Quick's tree has it; the
    // window above its content item.
    QAccessibleInterface* parent() const override {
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
        if (!it->window() || !it->isVisible() || qFuzzyIsNull(it->opacity()))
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
        if (!it->window() || !it->window()->isVisible() || !it->isVisible() ||
            qFuzzyIsNull(it->opacity()))
            state.invisible = true;
        state.focused = it->hasActiveFocus();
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
        if (actionNames().contains(action))
            QMetaObject::invokeMethod(item(), "activate");
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

/// `AppButton`: a push button, checkable or not.
class DrawnButtonAccessible final : public DrawnActionAccessible {
  public:
    using DrawnActionAccessible::DrawnActionAccessible;

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        // The focus sits on an inner strip of the button.
        state.focused = item()->property("has_focus").toBool();
        state.checkable = attached_value(item(), "checkable").toBool();
        state.checked = state.checkable && item()->property("checked").toBool();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
};

/// `AppCheckBox` and the editor's check box: toggle and press both flip the box and report
/// it, as a click does (Qt Quick's own toggle would flip it unreported).
class DrawnCheckBoxAccessible final : public DrawnActionAccessible {
  public:
    using DrawnActionAccessible::DrawnActionAccessible;

    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.checkable = true;
        state.checked = item()->property("checked").toBool();
        return state;
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
};

/// `MaskedTextField`: an editable text that shows assistive technology what the screen
/// shows: the mask characters while it masks.
class MaskedFieldAccessible final : public DrawnActionAccessible, public QAccessibleTextInterface {
  public:
    using DrawnActionAccessible::DrawnActionAccessible;

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.editable = !item()->property("readOnly").toBool();
        state.passwordEdit = masking();
        state.selectableText = !masking();
        return state;
    }

    // Qt Quick hides the name of a password field along with its text; the name is no
    // secret, and without it a screen reader cannot say which field it is in.
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value)
            return shown_text();
        if (which == QAccessible::Name)
            return item()->property("accessible_name").toString();
        return DrawnItemAccessible::text(which);
    }

    // Assistive technology replaces the whole text, as Qt Quick lets it; the field reports
    // the change through `edited` as it does for typing.
    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value && item()->isEnabled() &&
            !item()->property("readOnly").toBool())
            item()->setProperty("text", text);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return DrawnActionAccessible::interface_cast(type);
    }

    // Text interface: every piece comes from the shown text.
    void selection(int index, int* start, int* end) const override {
        *start = index == 0 ? item()->property("selectionStart").toInt() : 0;
        *end = index == 0 ? item()->property("selectionEnd").toInt() : 0;
    }
    int selectionCount() const override {
        return item()->property("selectionStart").toInt() !=
                       item()->property("selectionEnd").toInt()
                   ? 1
                   : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override {
        item()->setProperty("cursorPosition", position);
    }
    QString text(int start, int end) const override { return shown_text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown_text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

    // Its one action is taking the keyboard focus, as a click into it does.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& action) override {
        if (action == setFocusAction() && item()->isEnabled())
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }

  private:
    [[nodiscard]] bool masking() const {
        return item()->property("echoMode").toInt() != 0; // TextInput.Normal
    }

    /// The plain text while it shows, else one mask character per character of it.
    [[nodiscard]] QString shown_text() const {
        if (!masking())
            return item()->property("text").toString();
        const QString mask = item()->property("passwordCharacter").toString();
        const qsizetype length = item()->property("length").toInt();
        return QString(length, mask.isEmpty() ? QChar(0x2022) : mask.front());
    }
};

/// Tells assistive technology that a drawn control became enabled or disabled.
void report_enabled_changes(QQuickItem* item) {
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

QAccessibleInterface* drawn_control_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !accessible_attached(item))
        return nullptr;
    QAccessibleInterface* node = nullptr;
    if (is_of_type(item, QLatin1StringView("AppButton")))
        node = new DrawnButtonAccessible(item);
    else if (is_of_type(item, QLatin1StringView("AppCheckBox")))
        node = new DrawnCheckBoxAccessible(item);
    else if (is_of_type(item, QLatin1StringView("MaskedTextField")))
        node = new MaskedFieldAccessible(item);
    if (node)
        report_enabled_changes(item);
    return node;
}

} // namespace

void install_drawn_control_accessibility() {
    // Factories asked last-installed first: taken out and put back, ours comes before any
    // installed since.
    QAccessible::removeFactory(drawn_control_factory);
    QAccessible::installFactory(drawn_control_factory);
}

} // namespace norva::ui
