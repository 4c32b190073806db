#include "ui/controls/masked_text_events.hpp"

#include "ui/qt_seams/accessibility_event_filter.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QVariant>

#include <utility>

namespace norva::ui {
namespace {

/// The text field the event is about, when it masks now. The `masked` of a masking field is
/// read before its echo mode: it is true from the field's creation on, while the echo mode
/// follows it only once the field's bindings ran, after a text may already have been set.
const QObject* masking_field(const QObject* object) {
    for (const QObject* up = object; up; up = up->parent()) {
        if (!is_quick_text_input(up))
            continue;
        const QVariant masked = up->property("masked");
        if (masked.isValid())
            return masked.toBool() ? up : nullptr;
        return up->property("echoMode").toInt() != 0 ? up : nullptr; // 0: TextInput.Normal
    }
    return nullptr;
}

QString mask_like(const QObject* field, qsizetype length) {
    const QString mask = field->property("passwordCharacter").toString();
    return QString(length, mask.isEmpty() ? QChar(0x2022) : mask.front());
}

/// Sends an event of type `Event`, made from `args`, in place of `original`.
template <typename Event, typename... Args>
void send_instead(const QAccessibleEvent* original, Args&&... args) {
    Event replacement(original->object(), std::forward<Args>(args)...);
    replacement.setChild(original->child());
    pass_on(&replacement);
}

void send_masked(QAccessibleEvent* event, const QObject* field) {
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        send_instead<QAccessibleTextInsertEvent>(event, inserted->changePosition(),
                                                 mask_like(field, inserted->textInserted().size()));
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        send_instead<QAccessibleTextRemoveEvent>(event, removed->changePosition(),
                                                 mask_like(field, removed->textRemoved().size()));
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        send_instead<QAccessibleTextUpdateEvent>(event, updated->changePosition(),
                                                 mask_like(field, updated->textRemoved().size()),
                                                 mask_like(field, updated->textInserted().size()));
        return;
    }
    case QAccessible::ValueChanged: {
        const auto* changed = static_cast<QAccessibleValueChangeEvent*>(event);
        send_instead<QAccessibleValueChangeEvent>(
            event, QVariant(mask_like(field, changed->value().toString().size())));
        return;
    }
    default:
        pass_on(event);
        return;
    }
}

void filter_event(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged:
        if (const QObject* field = event->object() ? masking_field(event->object()) : nullptr) {
            send_masked(event, field);
            return;
        }
        break;
    default:
        break;
    }
    pass_on(event);
}

} // namespace

void install_masked_text_events() {
    install_event_filter(&filter_event);
}

} // namespace norva::ui
