/*
 * Ties a callback to a property's change signal, looked up by name at run time, with the relay's
 * object name as the mark that watch_once() searches for.
 */
#include "ui/controls/property_relay.hpp"

#include <QMetaMethod>
#include <QMetaProperty>

#include <utility>

namespace norva::ui {

PropertyRelay::PropertyRelay(QObject* watched, const char* property, std::function<void()> changed)
    : QObject(watched), m_changed(std::move(changed)) {
    const QMetaObject* meta = watched->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0)
        return;
    const QMetaMethod signal = meta->property(index).notifySignal();
    // The signal is known only as a QMetaMethod, and that connect overload needs the slot in the
    // same form.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("relay()"));
    if (signal.isValid())
        connect(watched, signal, this, slot);
    // Set even without a change signal, so watch_once() adds no second relay.
    setObjectName(QString::fromLatin1(property));
}

void PropertyRelay::watch_once(QObject* watched, const char* property,
                               std::function<void()> changed) {
    if (!watched->findChild<PropertyRelay*>(QString::fromLatin1(property),
                                            Qt::FindDirectChildrenOnly))
        new PropertyRelay(watched, property, std::move(changed));
}

void PropertyRelay::relay() {
    if (m_changed)
        m_changed();
}

} // namespace norva::ui
