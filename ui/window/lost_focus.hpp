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
/// view). A row of a list (a list whose current row holds the focus) is focus on something,
/// and so is a dialog that holds the keyboard itself before any of its controls had it. When
/// the control goes and, once the window has settled, the focus is still on nothing (or has
/// fallen back to the dialog from its control), it goes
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
    void queue_look();
    void look_again();
    void land();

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
    bool m_on_page = false;
    /// A control has had the focus since the start.
    bool m_known = false;
    int m_looks_queued = 0;
};

} // namespace norva::ui
