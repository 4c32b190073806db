#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace norva::ui {

/// The window's one voice for screen readers (QML's `Announcer`): every status line and message
/// of the window says its new text here, and the window's alert node (`AnnouncementRegion`)
/// shows it. A screen reader on AT-SPI speaks an alert that becomes showing, while it only reads
/// a status bar's renamed text when asked, so each message is heard by the alert appearing with
/// it, once: the status lines that repeat one text in several places (a page's foot, an open
/// editor, Settings' footer) never say it themselves.
///
/// It leans on what Qt 6.4 does without saying so (it has no announcement event): Qt Quick tells
/// the bridge when an item comes into sight, and the bridge sends that on as the `showing`
/// state's change; ui.atspi.qt_seams fails when it no longer does.
///
/// What is said within one turn of the event loop is heard once, as the last text said in it
/// that is not empty: a text set, emptied and set again by one action, or given by two places at
/// once, is one message. The same text said again in a later turn is a new message and is heard
/// again. A turn in which only empty texts were said takes the alert down: a line cleared leaves
/// nothing stale to be found.
///
/// No secret may be said: only status texts come here, never a field's value.
class Announcer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY text_changed)
    Q_PROPERTY(bool showing READ showing NOTIFY showing_changed)

  public:
    explicit Announcer(QObject* parent = nullptr);

    /// The message the alert shows, the last one heard.
    [[nodiscard]] QString text() const { return m_text; }
    /// True while the alert is up with `text`.
    [[nodiscard]] bool showing() const { return m_showing; }

    /// Say `message` at the end of this turn of the event loop (see the class).
    Q_INVOKABLE void say(const QString& message);

    /// Mark `field` refused with `error` (empty: accepted again). The field keeps it as its
    /// `error_text`, which its node reports as its description (Qt 6.4's bridge has no
    /// invalid-entry state and no error-message relation to carry it), and assistive technology
    /// is told the description changed, which it would otherwise learn only by asking again.
    /// Setting the error it already has changes nothing.
    Q_INVOKABLE void set_field_error(QQuickItem* field, const QString& error) const;

  signals:
    void text_changed();
    void showing_changed();
    /// A message was heard: the alert came up with it.
    void announced(const QString& message);

  private:
    void flush();
    void set_showing(bool showing);

    QString m_text;
    QString m_pending;
    bool m_showing = false;
    QTimer m_turn_end;
};

} // namespace norva::ui
