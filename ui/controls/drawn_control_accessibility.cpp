#include "ui/controls/drawn_control_accessibility.hpp"

#include "ui/controls/accessible_item.hpp"
#include "ui/controls/masked_text_events.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QLatin1StringView>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace norva::ui {
namespace {

/// The item's `Accessible` attached object, where QML set one. A Qt Quick control made while
/// assistive technology listens has two: its own, made first (holding its role and nothing
/// the program's QML says), and the one the QML's `Accessible.*` lines went to. Reading the
/// first one left every check box made after start-up without its name.
QObject* accessible_attached(const QQuickItem* item) {
    const QList<QObject*> found = accessible_attached_objects(item);
    return found.isEmpty() ? nullptr : found.last();
}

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

/// `AppButton`: a push button, checkable or not.
class DrawnButtonAccessible final : public DrawnActionAccessible {
  public:
    using DrawnActionAccessible::DrawnActionAccessible;

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.checkable = attached_value(item(), "checkable").toBool();
        state.checked = state.checkable && attached_value(item(), "checked").toBool();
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
        state.checked = item_property("checked").toBool();
        return state;
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
};

/// Every text field of the window (`WindowTextField`, `MaskedTextField`, the toolkit's
/// `TextField` and `TextArea` and the types built on them): an editable text that shows
/// assistive technology what the screen shows, the mask characters while a masked field masks.
/// Qt Quick's own node would take the focus and the text from assistive technology even
/// behind an open modal dialog.
class TextFieldAccessible final : public DrawnActionAccessible, public QAccessibleTextInterface {
  public:
    TextFieldAccessible(QQuickItem* item, bool multi_line)
        : DrawnActionAccessible(item), multi_line_(multi_line) {}

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.editable = !item_property("readOnly").toBool();
        state.readOnly = !state.editable;
        state.multiLine = multi_line_;
        state.passwordEdit = masking();
        state.selectableText = !masking();
        return state;
    }

    // Qt Quick hides the name of a password field along with its text; the name is no
    // secret, and without it a screen reader cannot say which field it is in.
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value)
            return shown_text();
        const QVariant own_name = item_property("accessible_name");
        if (which == QAccessible::Name && own_name.isValid())
            return own_name.toString();
        // A field the last save refused says why where its description would be
        // (`Announcer.set_field_error`): Qt 6.4 has no invalid-entry state to report.
        if (which == QAccessible::Description && !refusal().isEmpty())
            return refusal();
        return DrawnItemAccessible::text(which);
    }

    // Assistive technology replaces the whole text, as Qt Quick lets it; a window field
    // reports the change through `edited` as it does for typing.
    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value && item_enabled() && !item_property("readOnly").toBool() &&
            !behind_modal_dialog(item()))
            item()->setProperty("text", text);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return DrawnActionAccessible::interface_cast(type);
    }

    // Text interface: every piece comes from the shown text.
    void selection(int index, int* start, int* end) const override {
        *start = index == 0 ? item_property("selectionStart").toInt() : 0;
        *end = index == 0 ? item_property("selectionEnd").toInt() : 0;
    }
    int selectionCount() const override {
        return item_property("selectionStart").toInt() != item_property("selectionEnd").toInt() ? 1
                                                                                                : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return item_property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override {
        if (item() && !behind_modal_dialog(item()))
            item()->setProperty("cursorPosition", position);
    }
    QString text(int start, int end) const override { return shown_text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown_text().size()); }
    // Where a character is drawn, so that a screen magnifier can follow the caret.
    QRect characterRect(int offset) const override {
        QRectF drawn;
        if (!item() || !item()->window() ||
            !QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, drawn),
                                       Q_ARG(int, offset)))
            return {};
        const QPointF top_left = item()->mapToScene(drawn.topLeft());
        return {item()->window()->mapToGlobal(top_left.toPoint()), drawn.size().toSize()};
    }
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
        if (action == setFocusAction() && item_enabled() && !behind_modal_dialog(item()))
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }

  private:
    [[nodiscard]] QString refusal() const { return item_property("error_text").toString(); }
    [[nodiscard]] bool masking() const {
        return item_property("echoMode").toInt() != 0; // TextInput.Normal
    }

    /// The plain text while it shows, else one mask character per character of it.
    [[nodiscard]] QString shown_text() const {
        if (!masking())
            return item_property("text").toString();
        const QString mask = item_property("passwordCharacter").toString();
        const qsizetype length = item_property("length").toInt();
        return QString(length, mask.isEmpty() ? QChar(0x2022) : mask.front());
    }

    bool multi_line_;
};

/// An item that acts when activated and holds other nodes (a sidebar entry, a work card, a
/// drop-down): its default action, the first, is its press (it opens or goes where a click
/// does, a drop-down opens its list), then taking the focus. Qt Quick lists taking the focus
/// first, which made a screen reader's activation only focus it. Its children are the nodes
/// below it, as Qt Quick finds them.
class ActivatedItemAccessible final : public DrawnItemAccessible,
                                      public QAccessibleActionInterface {
  public:
    using DrawnItemAccessible::DrawnItemAccessible;

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(attached_value(item(), "role").toInt());
    }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.focusable = item_enabled() && (item()->activeFocusOnTab() ||
                                             attached_value(item(), "focusable").toBool());
        const QVariant current = item_property("current");
        state.selectable = current.isValid();
        state.selected = current.toBool();
        state.checkable = checkable();
        state.checked = state.checkable && attached_value(item(), "checked").toBool();
        return state;
    }

    int childCount() const override { return static_cast<int>(nodes_below().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QQuickItem*> nodes = nodes_below();
        return index >= 0 && index < nodes.size()
                   ? QAccessible::queryAccessibleInterface(nodes.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* node) const override {
        if (!node)
            return -1;
        return static_cast<int>(nodes_below().indexOf(qobject_cast<QQuickItem*>(node->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QQuickItem* below : nodes_below()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(below);
            if (node && node->rect().contains(x, y))
                return node;
        }
        return nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return DrawnItemAccessible::interface_cast(type);
    }
    // Taking the focus is offered where the item holds it itself; a header or a cell keeps
    // its focus on an inner strip that only Tab reaches.
    // A row that is a check box toggles as a box does, by either of the box's two actions.
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (checkable())
            names.prepend(toggleAction());
        if (item_enabled() && item()->activeFocusOnTab())
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (!item_enabled() || behind_modal_dialog(item()) || !actionNames().contains(action))
            return;
        if (action == setFocusAction()) {
            item()->forceActiveFocus(Qt::OtherFocusReason);
        } else if (QObject* attached = accessible_attached(item())) {
            QMetaObject::invokeMethod(attached,
                                      action == toggleAction() ? "toggleAction" : "pressAction");
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    [[nodiscard]] bool checkable() const { return attached_value(item(), "checkable").toBool(); }

    /// The nearest nodes below the item: each child with a node of its own, and the nodes below
    /// each child without one (an item marked ignored has none, nor have the items below it).
    [[nodiscard]] QList<QQuickItem*> nodes_below() const {
        QList<QQuickItem*> nodes;
        if (!item())
            return nodes;
        QList<QQuickItem*> pending = item()->childItems();
        std::reverse(pending.begin(), pending.end());
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            if (const QObject* attached = accessible_attached(next)) {
                if (!attached->property("ignored").toBool())
                    nodes.append(next);
                continue;
            }
            const QList<QQuickItem*> below = next->childItems();
            for (auto it = below.rbegin(); it != below.rend(); ++it)
                pending.append(*it);
        }
        return nodes;
    }
};

/// A drawn control that steps and holds a value: a scroll bar, a slider.
class DrawnValueAccessible : public DrawnItemAccessible,
                             public QAccessibleActionInterface,
                             public QAccessibleValueInterface {
  public:
    using DrawnItemAccessible::DrawnItemAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return DrawnItemAccessible::interface_cast(type);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

/// The toolkit's scroll bar. Qt Quick leaves it without a name, and "scroll bar" alone does not
/// say what it scrolls: it is named by the nearest named node around it and its direction
/// ("Work items, vertical scroll"), unless the QML names it. Its steps and its value move the
/// view as the arrows and a drag do; it takes no keyboard focus, and behind an open modal
/// dialog it moves nothing.
class ScrollBarAccessible final : public DrawnValueAccessible {
  public:
    using DrawnValueAccessible::DrawnValueAccessible;

    QAccessible::Role role() const override { return QAccessible::ScrollBar; }

    QAccessible::State state() const override {
        QAccessible::State state = DrawnItemAccessible::state();
        state.focusable = false;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        const QString own = DrawnItemAccessible::text(which);
        if (which != QAccessible::Name || !own.isEmpty() || !item())
            return own;
        const bool vertical = item_property("orientation").toInt() == Qt::Vertical;
        const QString direction =
            vertical ? QStringLiteral("vertical scroll") : QStringLiteral("horizontal scroll");
        for (QAccessibleInterface* up = parent(); up && up->role() != QAccessible::Window;
             up = up->parent()) {
            const QString around = up->text(QAccessible::Name);
            if (!around.isEmpty())
                return around + QStringLiteral(", ") + direction;
        }
        return direction.front().toUpper() + direction.sliced(1);
    }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& action) override {
        if (!item_enabled() || behind_modal_dialog(item()) || !actionNames().contains(action))
            return;
        QMetaObject::invokeMethod(item(), action == increaseAction() ? "increase" : "decrease");
    }

    // Value interface: the position of the bar's start, from 0 to what its size leaves.
    QVariant currentValue() const override { return item_property("position"); }
    void setCurrentValue(const QVariant& value) override {
        if (item_enabled() && !behind_modal_dialog(item()))
            QMetaObject::invokeMethod(item(), "setPosition", Q_ARG(qreal, value.toReal()));
    }
    QVariant maximumValue() const override {
        return std::max(0.0, 1.0 - item_property("size").toReal());
    }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return item_property("stepSize"); }
};

/// A stepped slider drawn by the program (the text size control). Qt Quick's own node lists
/// Increase and Decrease once for the role and again for the QML's handlers, so a screen reader
/// offered each step twice; this node lists each action once, takes its steps and values
/// through the slider's own functions (which report a step also when it stays), and does
/// nothing behind a modal dialog that does not hold it.
class StepSliderAccessible final : public DrawnValueAccessible {
  public:
    using DrawnValueAccessible::DrawnValueAccessible;

    QAccessible::Role role() const override { return QAccessible::Slider; }

    QStringList actionNames() const override {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }
    void doAction(const QString& action) override {
        if (!item_enabled() || behind_modal_dialog(item()))
            return;
        if (action == increaseAction())
            QMetaObject::invokeMethod(item(), "increase");
        else if (action == decreaseAction())
            QMetaObject::invokeMethod(item(), "decrease");
        else if (action == setFocusAction())
            QMetaObject::invokeMethod(item(), "take_focus");
    }

    QVariant currentValue() const override { return item_property("value"); }
    void setCurrentValue(const QVariant& value) override {
        if (item() && item_enabled() && !behind_modal_dialog(item()))
            item()->setProperty("value", value);
    }
    QVariant maximumValue() const override { return item_property("maximumValue"); }
    QVariant minimumValue() const override { return item_property("minimumValue"); }
    QVariant minimumStepSize() const override { return item_property("stepSize"); }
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

bool is_activated_item(const QQuickItem* item) {
    for (const char* type : {"NavEntry", "WorkCard", "ConnectionCardBox", "GridColumnHeader",
                             "GridCell", "HostingServersCell", "ScopeCheckRow", "IdChoiceBox"})
        if (is_of_type(item, QLatin1StringView(type)))
            return true;
    return false;
}

/// The toolkit's one-line and many-line fields, and every type built on them.
bool is_text_field(const QQuickItem* item) {
    return is_of_type(item, QLatin1StringView("QQuickTextField")) ||
           is_of_type(item, QLatin1StringView("QQuickTextArea"));
}

bool is_drawn_control(const QQuickItem* item) {
    for (const char* type : {"AppButton", "AppCheckBox", "QQuickScrollBar", "TextSizeSlider"})
        if (is_of_type(item, QLatin1StringView(type)))
            return true;
    return is_text_field(item) || is_activated_item(item);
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
    else if (is_of_type(item, QLatin1StringView("QQuickScrollBar")))
        node = new ScrollBarAccessible(item);
    else if (is_of_type(item, QLatin1StringView("TextSizeSlider")))
        node = new StepSliderAccessible(item);
    else if (is_text_field(item))
        node = new TextFieldAccessible(item, is_of_type(item, QLatin1StringView("QQuickTextArea")));
    else if (is_activated_item(item))
        node = new ActivatedItemAccessible(item);
    if (node)
        report_enabled_changes(item);
    return node;
}

/// Drawn controls that Qt Quick already gave a node of its own, while the window's QML was
/// loaded with assistive technology listening, get ours instead: theirs reports no focus (it
/// sits on an inner strip) and lists taking the focus as the default action.
void replace_early_nodes() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick)
            continue;
        QList<QQuickItem*> pending{quick->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            pending.append(next->childItems());
            if (!is_drawn_control(next) || !accessible_attached(next))
                continue;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(next);
            if (node && !dynamic_cast<DrawnItemAccessible*>(node)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
                QAccessible::queryAccessibleInterface(next);
            }
        }
    }
}

} // namespace

void install_drawn_control_accessibility() {
    // Factories asked last-installed first: taken out and put back, ours comes before any
    // installed since.
    QAccessible::removeFactory(drawn_control_factory);
    QAccessible::installFactory(drawn_control_factory);
    replace_early_nodes();
    // What the nodes above read of a masking field, its change events say too.
    install_masked_text_events();
}

} // namespace norva::ui
