/*
 * Runs the application from opening the store to the end of the event loop. run_application moves
 * the store into the shared AppState, builds the root window hidden, installs the early handlers,
 * loads the stored data into the window state, installs the remaining handlers and then shows the
 * window. A failing step writes one structured error line and ends the run with 1. The locals
 * there are declared in the order their lifetimes need, since destruction runs backwards.
 */
#include "shell/startup.hpp"

#include "shell/clipboard_actions.hpp"
#include "shell/option_lists.hpp"
#include "shell/preferences.hpp"
#include "shell/qt_text.hpp"
#include "shell/server_actions.hpp"
#include "shell/server_columns.hpp"
#include "shell/server_editor.hpp"
#include "shell/servers_refresh.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "shell/workspace_actions.hpp"
#include "storage/options.hpp"
#include "storage/servers.hpp"
#include "storage/settings.hpp"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <iostream>
#include <memory>
#include <string>

namespace norva::shell {
namespace {

// Both name entries of the same resource tree: the QML component takes a qrc URL, while QIcon
// takes a resource path that starts with a colon.
const QString kRootUrl = QStringLiteral("qrc:/qt/qml/Norva/window/AppWindow.qml");
const QString kIconPath = QStringLiteral(":/qt/qml/Norva/window/norva-icon.png");

/// A failure of the UI platform (the window could not be built, the event loop failed), in
/// the same one-line structured form as a store error.
std::string platform_error(const QString& message) {
    std::string text = "Platform(\"";
    // This walks UTF-8 bytes; those of a multi-byte character never equal a quote, backslash or
    // newline, so such characters pass unchanged. A message of two lines, bad "x" and end, becomes
    // Platform("bad \"x\" end").
    for (char c : to_utf8(message.trimmed())) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c == '\n' ? ' ' : c;
    }
    return text + "\")";
}

QList<ui::ProjectRow> project_rows_from_plans(const std::vector<ProjectPlan>& plans) {
    QList<ui::ProjectRow> rows;
    for (const ProjectPlan& plan : plans)
        rows.append({.description = to_qstring(plan.description),
                     .launch_at = to_qstring(plan.launch_at),
                     .name = to_qstring(plan.name),
                     .priority = to_qstring(plan.priority),
                     .start_at = to_qstring(plan.start_at)});
    return rows;
}

QList<ui::OperationRow> operation_rows_from_records(const std::vector<OperationRecord>& records) {
    QList<ui::OperationRow> rows;
    for (const OperationRecord& record : records)
        rows.append({.channel = to_qstring(record.channel),
                     .media = to_qstring(record.media),
                     .name = to_qstring(record.name),
                     .publish_at = to_qstring(record.publish_at)});
    return rows;
}

QList<double> widths_of(const std::vector<float>& widths) {
    QList<double> out;
    for (float width : widths)
        out.append(width);
    return out;
}

/// The work item editor as it stands with nothing open: no scope, no suggestions, and the
/// readiness hint pointing at the scope.
void blank_work_editor(ui::AppWindowState& window) {
    window.set_work_project_choices({});
    window.set_work_server_choices({});
    window.set_work_asset_choices({});
    window.set_impact_suggestions({});
    window.set_checklist_entries({});
    window.set_impact_list_truncated(false);
    window.set_ignored_impact_count(0);
    window.set_impact_domain_count(0);
    window.set_impact_certificate_count(0);
    window.set_impact_website_count(0);
    window.set_impact_service_count(0);
    window.set_impact_server_count(0);
    window.set_readiness_summary(QStringLiteral("Add a project or resource scope"));
    window.set_has_readiness_issues(true);
    window.set_readiness_action(1);
    window.set_readiness_action_label(QStringLiteral("Review scope"));
}

/// The root window built from the module's QML, not yet shown.
struct BuiltWindow {
    // Owns the object that the window pointer below refers to. Moving a BuiltWindow leaves that
    // object where it is, so the pointer stays valid as long as this owner lives.
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
};

std::expected<BuiltWindow, QString> build_window(QQmlEngine& engine) {
    QQmlComponent component(&engine, QUrl(kRootUrl));
    if (component.isError())
        return std::unexpected(component.errorString());
    // Hidden until its contents are loaded, whatever the markup says about visibility.
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("visible"), false}}));
    if (!root)
        return std::unexpected(component.errorString());
    // A root of another type, such as a plain Item, is destroyed with the unique_ptr on return.
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window)
        return std::unexpected(QStringLiteral("the root component is not a window"));
    return BuiltWindow{std::move(root), window};
}

} // namespace

void install_early_handlers(ui::AppWindowState& window, AppState& state,
                            const PlatformServices& services) {
    // Revealed credentials hide again 30 s after the last unlock, whatever the user did since.
    state.credential_lock_timer =
        services.timers.create_timer(true, [handle = WindowHandle(window)] {
            // The timer is held by AppState, which run_application destroys after the window
            // state. The callback therefore goes through a handle and does nothing once the window
            // state is gone.
            if (ui::AppWindowState* w = handle.upgrade())
                clear_revealed_credentials(*w);
        });
    install_copy_secret(window, services);
    install_open_url(window, services);
    install_open_resource(window, state);
}

Status load_window_state(ui::AppWindowState& window, AppState& state) {
    // Held until the function returns. Shared borrows may overlap, but a handler asking for the
    // exclusive one during the load would end the program, so nothing called here may change the
    // store through its cell.
    auto store = state.store->borrow();
    apply_preferences(window, load_settings(*store));
    // The page refresh below takes its starting widths from the window, so the saved ones must be
    // there before it runs.
    window.set_server_column_widths(widths_of(load_column_widths(*store)));

    NORVA_TRY(auto plans, list_project_plans(*store));
    NORVA_TRY(auto operations, list_operations(*store));
    NORVA_TRY(auto priorities, list_priority_options(*store));
    NORVA_TRY(auto media, list_media_options(*store));
    window.set_project_rows(project_rows_from_plans(plans));
    window.set_operation_rows(operation_rows_from_records(operations));

    blank_work_editor(window);

    QStringList priority_labels;
    for (const auto& [label, colour] : priorities)
        priority_labels.append(to_qstring(label));
    window.set_priority_option_labels(priority_labels);
    window.set_media_option_labels(to_qstring_list(media));

    {
        // Needed for this refresh alone; the block gives the list borrow back before the option
        // lists are loaded.
        auto server_list = state.server_list->borrow();
        NORVA_CHECK(refresh_servers_page(window, *store, *server_list));
    }
    NORVA_CHECK(refresh_option_lists(window, *store));
    // Fitted for this session only: the saved widths stay those the user last set.
    if (window.fit_columns_on_open())
        fit_server_columns_to_rows(window);

    // The refresh counts hidden servers too: a store holding only hidden ones opens without
    // the guide.
    window.set_show_guide(!window.has_servers());
    return {};
}

void install_late_handlers(ui::AppWindowState& window, AppState& state,
                           const PlatformServices& services) {
    // Called once load_window_state has succeeded and released its borrows, so none of these
    // handlers can run against a half-filled window or in the middle of the load.
    install_navigate(window);
    install_create_backup(window, state);
    install_open_demo(window, state, DemoSeeder());
    install_reset_demo(window, state, DemoSeeder());
    install_exit_demo(window, state);
    install_open_documentation_link(window, services);
    install_copy_text(window, services);
    install_servers_page_handlers(window, state);
}

// The caller must have created the QGuiApplication whose event loop runs here, and must keep the
// options alive until the return, because the first-frame callback refers to them.
int run_application(const StartupOptions& options) {
    std::ostream& errors = options.errors ? *options.errors : std::cerr;
    const auto fail_with = [&errors](const std::string& structured) {
        errors << "Error: " << structured << '\n' << std::flush;
        return 1;
    };
    const PlatformServices services = options.services ? *options.services : qt_platform_services();

    Result<Store> opened = open_store();
    if (!opened)
        return fail_with(error_structured(opened.error()));
    AppState state = make_app_state(std::move(*opened));

    // The program draws with Qt Quick's software renderer and the Basic controls, whose
    // colours follow the palette the window sets. Both can be chosen once per process only.
    static const bool platform_configured = [] {
        // The graphics API has to be chosen before the first QQuickWindow exists, and the style
        // before any QML that imports the controls is loaded.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QGuiApplication::setWindowIcon(QIcon(kIconPath));
        return true;
    }();
    (void)platform_configured;

    // Declared before the engine: the engine's objects refer to it until they are gone.
    ui::AppWindowState window{nullptr};
    window.set_timer_factory(services.timers);
    ui::AppWindowState::provide_instance(&window);
    struct ForgetInstance {
        // Covers every return from here on. The built root goes first, then the engine, then this
        // guard clears the instance pointer, and the window state it pointed to goes after that,
        // so the pointer is not left dangling.
        ~ForgetInstance() { ui::AppWindowState::provide_instance(nullptr); }
    } forget_instance;

    QQmlEngine engine;
    // The directory above Norva/window in kRootUrl, so that an import of the module Norva.window
    // is found among the built-in resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto built = build_window(engine);
    if (!built)
        return fail_with(platform_error(built.error()));
    QQuickWindow& native = *built->window;
    if (options.window_built)
        options.window_built(window, native);
    window.set_window_ready(true);

    install_early_handlers(window, state, services);
    if (Status loaded = load_window_state(window, state); !loaded)
        return fail_with(error_structured(loaded.error()));
    install_late_handlers(window, state, services);

    if (options.after_first_frame) {
        // The callback needs the connection in order to end it, but connect returns that
        // connection after the callback is made. Both share this holder, which is filled by the
        // assignment below.
        auto first_frame = std::make_shared<QMetaObject::Connection>();
        *first_frame = QObject::connect(&native, &QQuickWindow::frameSwapped, &native,
                                        [&window, &native, first_frame, &options] {
                                            // frameSwapped comes with each frame. Disconnecting
                                            // before the hook keeps a frame drawn during the hook
                                            // from starting it again.
                                            QObject::disconnect(*first_frame);
                                            options.after_first_frame(window, native);
                                        });
    }
    if (options.before_show)
        options.before_show(window, native);
    native.show();
    const int status = QGuiApplication::exec();
    native.hide();
    // The loop's own status is reported in the message and not returned: a status of 3 is printed
    // there, and the result is 1.
    if (status != 0)
        return fail_with(
            platform_error(QStringLiteral("the event loop ended with status %1").arg(status)));
    return 0;
}

} // namespace norva::shell
