#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// Gives the keyboard focus a place when the control that had it goes: an action that closes,
/// hides, disables or rebuilds the control under the focus (a map rebuilt by its view action,
/// an entry hidden from its editor, a workspace switch that replaces the page) would leave the
/// focus on nothing, and the next Tab would start over at the window's first control.
///
/// It is the last resort: the list or dialog that removes a focused item decides first where the
/// focus goes (a list's record focus, a form's or dialog's hand-back, a dialog replacing its
/// view), within the change, so that the focus never rests on nothing meanwhile. A row of a
/// list (a list whose current row holds the focus) is focus on something, and so is a dialog
/// that holds the keyboard itself before any of its controls had it. It decides at once, with
/// no wait: when the control that had the focus goes (hidden, disabled, destroyed, out of the
/// window) and the focus is on nothing (or has fallen back to the dialog from its control).
/// Focus taken off a control that still stands is on its way elsewhere (a list's current row
/// changing, a loader bringing the page that replaces this one): it is lost only if the control
/// then goes with the focus still on nothing, and a page that goes with its control waits for
/// its loader's next page. The window losing the keyboard to another window is no loss. It
/// goes
///  - inside the dialog the control stood in, while that dialog is open, to the control nearest
///    to where the lost one stood;
///  - nowhere when it stood in a list that still has records: the list's record focus decides
///    (its rows are changing);
///  - inside the page the control stood on, while that page stands, to the control nearest to
///    where the lost one stood (the one that took its place, or its neighbour);
///  - when that page has gone (replaced by the page the action opened) or the control stood
///    outside the pages (a banner gone), to the first control of what `area` shows now.
/// Focus the user or the program puts anywhere else is left alone.
class LostFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// What holds the pages and their editors (the window's page host); each of its children
    /// is one page's or one editor's loader. An object to the property system, as Qt 6.4's QML
    /// tooling checks it without knowing items.
    Q_PROPERTY(QObject* area READ area WRITE set_area NOTIFY area_changed)

  public:
    using QObject::QObject;

    [[nodiscard]] QObject* area() const { return m_area; }
    void set_area(QObject* area);

  signals:
    void area_changed();

  private:
    void watch_window();
    void focus_moved();
    /// Whether `item` has left: gone, out of the window, hidden or disabled.
    [[nodiscard]] static bool has_gone(const QQuickItem* item);
    void wait_for_last_to_go();
    void stop_waiting();
    /// The control the focus was taken off went meanwhile.
    void last_went();
    void land();

  private slots:
    /// The loader of the page the lost control stood on shows its next page (or none).
    void page_replaced();

  private:
    /// Whether the focus on `item` is on something a user acts on, or that holds the keyboard
    /// on purpose: a control Tab reaches, a popup's content, a dialog's own focus.
    [[nodiscard]] bool is_somewhere(QQuickItem* item) const;

    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focus_connection;
    /// The focused control going out of sight (hidden, or what holds it hidden).
    QMetaObject::Connection m_visible_connection;

    /// The control the focus was last on, with the dialog it stood in and where its middle was
    /// (in the window).
    QPointer<QQuickItem> m_last;
    QPointer<QQuickItem> m_last_dialog;
    QPointF m_dialog_centre;
    /// The control outside dialogs the focus was last on, where its middle was and the page
    /// (the content of one of the area's loaders) it stood on, if any: a dialog that closes
    /// with nowhere to give the focus back hands it near there.
    QPointer<QQuickItem> m_last_outside;
    QPointF m_last_centre;
    QPointer<QQuickItem> m_last_page;
    /// The area's loader that showed that page.
    QPointer<QQuickItem> m_last_slot;
    bool m_on_page = false;
    /// A control has had the focus since the start.
    bool m_known = false;
    /// While the focus is on nothing and the control it was taken off still stands: what tells
    /// that the control (or its page) went.
    QList<QMetaObject::Connection> m_waits;
};

} // namespace norva::ui
