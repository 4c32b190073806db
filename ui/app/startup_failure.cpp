/*
 * Explains a failed start to the user: one function turns the error into plain text, the other
 * shows that text in a window built from its own QML. The text function picks a heading, what
 * happened and what to do by the kind of error, and touches no window. The window function gets
 * those strings as initial properties of the root object and blocks until the window is closed,
 * unless a callback is given. In run_application both run inside `fail_start`, after the error
 * line is written, so the line is out even when no window can be built.
 */
#include "ui/app/startup_failure.hpp"

#include "db/store.hpp"
#include "ui/common/qt_text.hpp"

#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

namespace norva::ui {
namespace {

const QString kFailureUrl = QStringLiteral("qrc:/qt/qml/Norva/app/StartupFailure.qml");

QString path_text(const std::filesystem::path& path) {
    return to_qstring(path.string());
}

QString folder_advice() {
    return QStringLiteral("Check that the folder exists and that you may write to it, or start "
                          "NORVA with NORVA_DATA_DIR set to a folder you can write to.");
}

} // namespace

// The folder is still empty when the data directory could not be resolved, and `file` is then just
// "norva.db". The branch for that error therefore names neither path.
StartupFailureText startup_failure_text(const AppError& error,
                                        const std::filesystem::path& data_folder) {
    const QString folder = path_text(data_folder);
    const QString file = path_text(data_folder / "norva.db");
    StartupFailureText text;
    // Set before the kinds are told apart, so each outcome carries it. It is the same structured
    // form that run_application writes to the error stream.
    text.detail = QStringLiteral("Error: ") + to_qstring(error_structured(error));
    // Fetched with get_if because this text needs the error's own numbers: with found 9 and
    // supported 7 it says the file has version 9 and this NORVA reads up to version 7.
    if (const auto* newer = std::get_if<errors::UnsupportedSchema>(&error.value)) {
        text.heading = QStringLiteral("This workspace was saved by a newer NORVA");
        text.what = QStringLiteral("The workspace file %1 has schema version %2; this version of "
                                   "NORVA reads up to version %3. The file was left unchanged.")
                        .arg(file)
                        .arg(newer->found)
                        .arg(newer->supported);
        text.todo = QStringLiteral("Start the newer version of NORVA that saved it, or start "
                                   "this one with NORVA_DATA_DIR set to another folder.");
    } else if (error.is<errors::StoreDamaged>()) {
        text.heading = QStringLiteral("The workspace file is damaged");
        text.what = QStringLiteral("%1 could not be read whole, so NORVA did not open it and "
                                   "wrote nothing to it.")
                        .arg(file);
        text.todo = QStringLiteral("Keep a copy of the file for a repair. To go on, put a "
                                   "backup from %1 in its place while NORVA is closed, or move "
                                   "the file away to start with an empty workspace.")
                        .arg(path_text(data_folder / "backups"));
    } else if (error.is<errors::AlreadyRunning>()) {
        text.heading = QStringLiteral("NORVA is already running");
        text.what =
            QStringLiteral("Another copy of NORVA is using the data folder %1.").arg(folder);
        text.todo = QStringLiteral("Switch to the NORVA window that is open already. One copy "
                                   "of NORVA at a time can use a data folder.");
    } else if (error.is<errors::StoreBusy>()) {
        text.heading = QStringLiteral("Another program is using the workspace");
        text.what = QStringLiteral("%1 is locked by another program, so NORVA could not open "
                                   "it.")
                        .arg(file);
        text.todo = QStringLiteral("Close the other program (a database tool, a backup) and "
                                   "start NORVA again.");
    } else if (error.is<errors::DataDirectoryUnavailable>()) {
        text.heading = QStringLiteral("NORVA found no data folder");
        text.what = QStringLiteral("No folder for the workspace could be worked out: neither "
                                   "NORVA_DATA_DIR, XDG_DATA_HOME nor HOME is set.");
        text.todo = QStringLiteral("Start NORVA with NORVA_DATA_DIR set to the folder the "
                                   "workspace should live in.");
    } else if (error.is<errors::CreateDataDirectory>() || error.is<errors::FileOperation>() ||
               error.is<errors::ReadOnlyStore>() || error.is<errors::StoreFull>() ||
               error.is<errors::CannotOpenFile>()) {
        // Several kinds share this heading; only a full disk gets its own explanation and advice,
        // since checking the folder's permissions would not help there.
        text.heading = QStringLiteral("The data folder cannot be used");
        text.what = error.is<errors::StoreFull>()
                        ? QStringLiteral("The disk holding %1 is full.").arg(folder)
                        : QStringLiteral("NORVA could not set up its workspace in %1.").arg(folder);
        text.todo = error.is<errors::StoreFull>()
                        ? QStringLiteral("Free some space on the disk and start NORVA again.")
                        : folder_advice();
    } else {
        // Kinds without a branch above end here with their general message, so a newly added error
        // is still explained.
        text.heading = QStringLiteral("NORVA could not open the workspace");
        text.what = to_qstring(error_message(error)) + QStringLiteral(" (%1).").arg(file);
        text.todo = QStringLiteral("Start NORVA again. If it fails again, keep a copy of the "
                                   "data folder %1 and report the line below.")
                        .arg(folder);
    }
    return text;
}

void show_startup_failure(const StartupFailureText& text,
                          const std::function<void(QQuickWindow&)>& shown) {
    const QString platform = QGuiApplication::platformName();
    const bool unseen =
        platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    // Nobody could close a window on these platforms, and the loop below would never end. With a
    // callback the window is built all the same.
    if (unseen && !shown)
        return;
    // Declared before the component and the root object, so that it is destroyed after them.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(kFailureUrl));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({
        {QStringLiteral("heading"), text.heading},
        {QStringLiteral("what"), text.what},
        {QStringLiteral("todo"), text.todo},
        {QStringLiteral("detail"), text.detail},
    }));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    // Also covers QML that failed to load: the root is then null, and so is the cast.
    if (!window)
        return;
    window->show();
    if (shown) {
        shown(*window);
        window->close();
        return;
    }
    // The application's own loop is not running yet, so this one serves the window. Hiding or
    // closing the window ends it; so does QCoreApplication::exit, which the closing signals call.
    QEventLoop loop;
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible)
            loop.quit();
    });
    loop.exec();
}

} // namespace norva::ui
