#pragma once

#include "window/app_window_callbacks.hpp" // generated from app_window_callbacks.table
#include "window/timer_factory.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace norva::ui {

/// The state of the main window: every property the pages show and edit, every list model,
/// and every callback through which the pages ask the application to act.
///
/// QML sees it as the singleton `App` of the module `Norva`:
///   - properties: `App.status_text`, `App.current_page = 4`, ... with the names, types and
///     starting values of app_window_properties.table (generated into the base class
///     AppWindowProperties; C++ getter x(), setter set_x(), signal x_changed()). List models
///     are RowListModel objects whose roles are the row record's fields (row_records.hpp);
///     text lists are string lists; the responsibility records are value types whose fields
///     QML can read and write.
///   - callbacks served by the shell: `App.invoke_navigate(4)`, ... as listed in
///     app_window_callbacks.table (generated into AppWindowCallbacks). They return nothing.
///   - callbacks served by this object itself: the `invoke_...` functions below.
///   - signals for what only the view can do: `navigation_focus_requested()`.
///
/// Popups follow flags: the guide (`show_guide`), the hosting-server details
/// (`Ports.show_hosting_details`), the Ports dialog (`Ports.show_ports_dialog`) and the
/// Appearance popup (`appearance_open`) are open exactly while their flag is true; the view opens
/// and closes them when the flag changes.
class AppWindowState : public norva::ui::AppWindowCallbacks {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

  public:
    /// No default argument: Qt 6.4 builds a default-constructible singleton itself and would
    /// ignore `create`, giving QML a second object the shell never sees.
    explicit AppWindowState(QObject* parent);
    ~AppWindowState() override;

    /// The instance a QML engine gets for `App`: the one handed to `provide_instance`, or else
    /// a fresh one that the engine owns (for component tests).
    static AppWindowState* create(QQmlEngine* qml_engine, QJSEngine* js_engine);
    /// Make `state` the instance that engines created from now on are given (nullptr: none).
    static void provide_instance(AppWindowState* state);

    /// Timers come from here (Qt's own by default); tests install a hand-driven factory.
    void set_timer_factory(TimerFactory& factory);
    TimerFactory& timer_factory() const { return *m_timer_factory; }

    // Callbacks served by the window itself.

    /// Remember the appearance values, clear the popup's status and open the popup
    /// (`appearance_open` := true).
    Q_INVOKABLE void invoke_open_appearance();
    /// Send the eight preference values to `save_preferences`, then copy the status line into
    /// the popup's status; a successful save also clears `appearance_preview_pending`. The popup
    /// stays open: its Apply button closes it (`appearance_open` := false) when no error shows.
    Q_INVOKABLE void invoke_apply_appearance();
    /// Put back the appearance values remembered at opening and close the popup.
    Q_INVOKABLE void invoke_cancel_appearance();
    /// Ask the view to give the keyboard focus to the "Servers" navigation entry.
    Q_INVOKABLE void invoke_focus_navigation();
    /// Reset the import dialog for servers (`sites` false) or sites and open it.
    Q_INVOKABLE void invoke_open_import_dialog(bool sites);

  signals:
    /// The view should move the keyboard focus to the "Servers" navigation entry.
    void navigation_focus_requested();
    /// The import dialog is about to open afresh (emitted before its properties are reset).
    void import_dialog_opening();

  private:
    TimerFactory* m_timer_factory;
};

} // namespace norva::ui
