#include "ui/app/startup.hpp"

#include "db/store.hpp"
#include "demo/demo_topology.hpp"
#include "platform/data_directory.hpp"
#include "ui/app/close_on_signals.hpp"
#include "ui/app/shell.hpp"
#include "ui/app/startup_failure.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/workspace.hpp"
#include "ui/controls/drawn_control_accessibility.hpp"
#include "ui/grid/table_accessibility.hpp"
#include "ui/window/status_line.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace norva::ui {
namespace {

const QString kRootUrl = QStringLiteral("qrc:/qt/qml/Norva/window/AppWindow.qml");
const QString kIconPath = QStringLiteral(":/qt/qml/Norva/window/norva-icon.png");

/// A failure of the UI platform (the window could not be built, the event loop failed), in
/// the same one-line structured form as a store error.
std::string platform_error(const QString& message) {
    std::string text = "Platform(\"";
    for (char c : to_utf8(message.trimmed())) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c == '\n' ? ' ' : c;
    }
    return text + "\")";
}

/// The root window built from the module's QML, not yet shown.
struct BuiltWindow {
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
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window)
        return std::unexpected(QStringLiteral("the root component is not a window"));
    return BuiltWindow{std::move(root), window};
}

} // namespace

int run_application(const StartupOptions& options) {
    std::ostream& errors = options.errors ? *options.errors : std::cerr;
    const auto fail_with = [&errors](const std::string& structured) {
        errors << "Error: " << structured << '\n' << std::flush;
        return 1;
    };
    const PlatformServices services = options.services ? *options.services : qt_platform_services();

    // The program draws with Qt Quick's software renderer and the Basic controls, whose
    // colours follow the palette the window sets. Both can be chosen once per process only;
    // before the store opens, so that the window of a failed start is drawn as the main one.
    static const bool platform_configured = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QGuiApplication::setWindowIcon(QIcon(kIconPath));
        return true;
    }();
    (void)platform_configured;

    // A logout, `kill` or a service manager ends the program as closing the window does: the
    // store is closed as it always is, whenever the signal comes. Before the store opens, so
    // that from its first moment on a signal waits in the pipe for the event loop.
    QQuickWindow* closable = nullptr;
    const CloseOnSignals close_on_signals([&closable] {
        if (closable)
            closable->close();
        // Every event loop ends, a dialog's own included.
        QCoreApplication::exit(0);
    });

    // A start launched from the desktop has no terminal to read standard error on: what
    // failed, and what to do, is also said in a window of its own.
    std::filesystem::path data_folder;
    const auto fail_start = [&](const AppError& error) {
        const int status = fail_with(error_structured(error));
        show_startup_failure(startup_failure_text(error, data_folder), options.failure_shown);
        return status;
    };
    Result<std::filesystem::path> resolved = platform::resolve_data_directory();
    if (!resolved)
        return fail_start(resolved.error());
    data_folder = *resolved;
    if (Status made = platform::create_data_directory(data_folder); !made)
        return fail_start(made.error());
    // The store holds the lock of its file until the program ends: a second copy is refused.
    // SQLite's quick check reads every page: it runs once the window is out, on a thread of
    // its own, while the store's writes wait for its verdict.
    Result<Store> opened = open_store_as_only_copy(data_folder, DamageCheck::AfterOpen);
    if (!opened)
        return fail_start(opened.error());
    std::optional<StoreDamageCheck> damage_check = opened->take_damage_check();
    Workspace workspace(std::move(*opened));
    // Ends before the store closes: a check still reading keeps the file from leaving its log.
    std::jthread checking;

    // Declared before the engine: the engine's objects refer to it until they are gone.
    ui::AppWindowState window{nullptr};
    ui::AppWindowState::provide_instance(&window);
    struct ForgetInstance {
        ~ForgetInstance() { ui::AppWindowState::provide_instance(nullptr); }
    } forget_instance;

    // The controllers are the areas' QML types: they exist before the window is built, and
    // outlive the engine whose objects refer to them.
    Shell shell(window, workspace, services, seed_demo_topology);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto built = build_window(engine);
    if (!built)
        return fail_with(platform_error(built.error()));
    QQuickWindow& native = *built->window;
    // After the window's QML is loaded, so that Qt Quick's own accessibility is in place.
    ui::install_drawn_control_accessibility();
    ui::install_table_accessibility();
    if (options.window_built)
        options.window_built(window, native);
    window.set_window_ready(true);

    // Only what the first frame shows: the other pages load right after it.
    if (Status loaded = shell.load_first_page(); !loaded)
        return fail_start(loaded.error());

    // A lost log or a damaged file is said as soon as the store finds it, not only by the next
    // save it refuses: in the status line, and by the read-only notice, which stays.
    QObject::connect(&workspace, &Workspace::store_refused, &window, [&window, &workspace] {
        const std::optional<AppError> refused = workspace.store().refusal();
        if (!refused || window.store_read_only())
            return;
        window.set_store_read_only(true);
        show_status(window, *refused);
    });

    auto shown = std::make_shared<QMetaObject::Connection>();
    *shown = QObject::connect(
        &native, &QQuickWindow::frameSwapped, &native,
        [&shell, &workspace, &damage_check, &checking, shown] {
            QObject::disconnect(*shown);
            if (damage_check) {
                checking = std::jthread([check = std::move(*damage_check), &workspace]() mutable {
                    // The verdict is the store's refusal, or none: the window hears it at once.
                    (void)check.run();
                    QMetaObject::invokeMethod(
                        &workspace, [&workspace] { workspace.look_at_store(); },
                        Qt::QueuedConnection);
                });
                damage_check.reset();
            }
            shell.window_shown();
        });
    if (options.after_first_frame) {
        auto first_frame = std::make_shared<QMetaObject::Connection>();
        *first_frame = QObject::connect(&native, &QQuickWindow::frameSwapped, &native,
                                        [&window, &native, first_frame, &options] {
                                            QObject::disconnect(*first_frame);
                                            options.after_first_frame(window, native);
                                        });
    }
    if (options.before_show)
        options.before_show(window, native);
    closable = &native;
    native.show();
    const int status = QGuiApplication::exec();
    closable = nullptr;
    native.hide();
    // Closed before its first frame: the file is checked all the same before the store
    // closes, or its log would be folded into a file nobody checked.
    if (damage_check)
        (void)damage_check->run();
    if (checking.joinable())
        checking.join();
    if (status != 0)
        return fail_with(
            platform_error(QStringLiteral("the event loop ended with status %1").arg(status)));
    return 0;
}

} // namespace norva::ui
