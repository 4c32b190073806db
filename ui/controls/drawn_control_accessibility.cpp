#include "ui/controls/drawn_control_accessibility.hpp"

#include "ui/controls/drawn_item_accessible.hpp"
#include "ui/controls/masked_text_events.hpp"
#include "ui/controls/popup_accessibility.hpp"
#include "ui/controls/property_relay.hpp"
#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/node_replacement.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QAccessible>
#include <QLatin1StringView>
#include <QQuickItem>

namespace norva::ui {
namespace {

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
/// first, which made a screen reader's activation only focus it. A drop-down also says
/// whether its list is open.
class ActivatedItemAccessible final : public DrawnGroupAccessible,
                                      public QAccessibleActionInterface {
  public:
    explicit ActivatedItemAccessible(QQuickItem* item)
        : DrawnGroupAccessible(item, IgnoredItems::left_out) {}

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
        add_drop_down_states(item(), state);
        return state;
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
/// nothing behind a modal dialog that does not hold it. Its value reads as the screen shows
/// it ("Medium, 2 of 3", the slider's `value_text`), not as the bare number: as its value
/// text and, since the bridge on Linux carries no value text, as its description.
class StepSliderAccessible final : public DrawnValueAccessible {
  public:
    using DrawnValueAccessible::DrawnValueAccessible;

    QAccessible::Role role() const override { return QAccessible::Slider; }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value || which == QAccessible::Description)
            return item_property("value_text").toString();
        return DrawnValueAccessible::text(which);
    }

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

/// Tells assistive technology that the shown page's sidebar entry (a `NavEntry` whose
/// `current` changed) is selected now, or no longer is, as a screen reader follows a page tab;
/// so too the Connections map's card that was selected or located (a `ConnectionCardBox`).
void report_selection_changes(QQuickItem* item) {
    if (!is_of_type(item, QLatin1StringView("NavEntry")) &&
        !is_of_type(item, QLatin1StringView("ConnectionCardBox")))
        return;
    PropertyRelay::watch_once(item, "current", [item] {
        QAccessibleEvent event(item, item->property("current").toBool()
                                         ? QAccessible::Selection
                                         : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    });
}

/// Tells assistive technology that a value that reads as a text (the text size control's)
/// changed: its value and its description.
void report_value_text_changes(QQuickItem* item) {
    if (!is_of_type(item, QLatin1StringView("TextSizeSlider")))
        return;
    PropertyRelay::watch_once(item, "value_text", [item] {
        QAccessibleValueChangeEvent value(item, item->property("value"));
        QAccessible::updateAccessibility(&value);
        QAccessibleEvent description(item, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    });
}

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
    return is_quick_text_field(item) || is_quick_text_area(item);
}

bool is_drawn_control(const QQuickItem* item) {
    for (const char* type : {"AppButton", "AppCheckBox", "TextSizeSlider"})
        if (is_of_type(item, QLatin1StringView(type)))
            return true;
    return is_quick_scroll_bar(item) || is_text_field(item) || is_activated_item(item) ||
           has_popup_node(item);
}

QAccessibleInterface* drawn_control_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !accessible_attached(item))
        return nullptr;
    QAccessibleInterface* node = nullptr;
    if (has_popup_node(item))
        node = make_popup_node(item);
    else if (is_of_type(item, QLatin1StringView("AppButton")))
        node = new DrawnButtonAccessible(item);
    else if (is_of_type(item, QLatin1StringView("AppCheckBox")))
        node = new DrawnCheckBoxAccessible(item);
    else if (is_quick_scroll_bar(item))
        node = new ScrollBarAccessible(item);
    else if (is_of_type(item, QLatin1StringView("TextSizeSlider")))
        node = new StepSliderAccessible(item);
    else if (is_text_field(item))
        node = new TextFieldAccessible(item, is_quick_text_area(item));
    else if (is_activated_item(item))
        node = new ActivatedItemAccessible(item);
    if (!node)
        return nullptr;
    report_enabled_changes(item);
    report_selection_changes(item);
    report_drop_down_changes(item);
    report_value_text_changes(item);
    return node;
}

/// Drawn controls that Qt Quick already gave a node of its own, while the window's QML was
/// loaded with assistive technology listening, get ours instead: theirs reports no focus (it
/// sits on an inner strip) and lists taking the focus as the default action.
void replace_early_nodes() {
    for_each_window_item([](QQuickItem* item) {
        if (!is_drawn_control(item) || !accessible_attached(item))
            return;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
        if (node && !dynamic_cast<DrawnItemAccessible*>(node))
            remake_node(item);
    });
}

} // namespace

void install_drawn_control_accessibility() {
    install_factory_first(drawn_control_factory);
    replace_early_nodes();
    // What the nodes above read of a masking field, its change events say too.
    install_masked_text_events();
}

} // namespace norva::ui
