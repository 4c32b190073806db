#include "ui/window/announcer.hpp"

#include <QAccessible>
#include <QQuickItem>

namespace norva::ui {

Announcer::Announcer(QObject* parent) : QObject(parent) {
    m_turn_end.setSingleShot(true);
    m_turn_end.setInterval(0);
    connect(&m_turn_end, &QTimer::timeout, this, &Announcer::flush);
}

void Announcer::say(const QString& message) {
    // A line emptied beside another's news (a page change empties the status line while the
    // page's own message comes) does not silence that news.
    if (!message.isEmpty() || !m_turn_end.isActive())
        m_pending = message;
    if (!m_turn_end.isActive())
        m_turn_end.start();
}

void Announcer::flush() {
    const QString message = m_pending;
    m_pending.clear();
    // Down first, renamed while down, then up: the one "showing" the reader follows carries the
    // new text, and the rename is never heard on its own.
    set_showing(false);
    if (message.isEmpty())
        return;
    if (m_text != message) {
        m_text = message;
        emit text_changed();
    }
    set_showing(true);
    emit announced(message);
}

void Announcer::set_showing(bool showing) {
    if (m_showing == showing)
        return;
    m_showing = showing;
    emit showing_changed();
}

void Announcer::set_field_error(QQuickItem* field, const QString& error) const {
    if (!field || field->property("error_text").toString() == error)
        return;
    field->setProperty("error_text", error);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent description(field, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

} // namespace norva::ui
