#include "ui/app/startup.hpp"

#include "ui/app/shell.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/areas/work_area.hpp"

#include "db/settings.hpp"
#include "db/store.hpp"
#include "platform/instance_lock.hpp"
#include "servers/servers.hpp"
#include "support/environment_guard.hpp"
#include "support/temp_dir.hpp"

#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

namespace fs = std::filesystem;

/// What the window held just before it was shown.
struct ShownState {
    bool visible = true;
    bool window_ready = false;
    bool show_guide = false;
    bool has_servers = true;
    int theme_index = -1;
    int font_size_step = -1;
    int backup_retention = -1;
    QList<double> column_widths;
    QStringList environments;
    bool navigation_served = false;
    QString readiness;
    int readiness_action = -1;
    bool areas_provided = false;
};

/// What the window of a failed start said.
struct FailureShown {
    bool visible = false;
    QString heading;
    QString what;
    QString todo;
    QString detail;
};

/// Every area the shell builds hands QML its controller.
bool areas_provided() {
    return ui::InventoryArea::create(nullptr, nullptr) && ui::WorkArea::create(nullptr, nullptr) &&
           ui::ImportArea::create(nullptr, nullptr) && ui::SettingsArea::create(nullptr, nullptr) &&
           ui::AppearanceArea::create(nullptr, nullptr) &&
           ui::GuideArea::create(nullptr, nullptr) && ui::WorkspaceArea::create(nullptr, nullptr) &&
           ui::ClipboardArea::create(nullptr, nullptr);
}

/// The backups kept as the window's QML is given them: the Settings area start-up built.
int shown_backup_retention() {
    const ui::SettingsArea* settings = ui::SettingsArea::create(nullptr, nullptr);
    return settings ? settings->backup_retention() : -1;
}

class Startup : public testing::Test {
  protected:
    fs::path data() const { return temp / "data"; }

    /// Runs the program's start-up against `data()`; the window closes after its first frame.
    int run() {
        test::EnvironmentGuard data_dir("NORVA_DATA_DIR",
                                        QByteArray::fromStdString(data().string()));
        StartupOptions options;
        options.errors = &errors;
        options.before_show = [this](ui::AppWindowState& window, QQuickWindow& native) {
            // The Work area handed to QML engines: the shell's controller.
            const ui::WorkArea* work = ui::WorkArea::create(nullptr, nullptr);
            work_before_show = work_loaded(work);
            // The instance QML is handed as `Servers`.
            const ui::ServersArea& servers = *ui::ServersArea::create(nullptr, nullptr);
            shown = ShownState{native.isVisible(),
                               window.window_ready(),
                               window.show_guide(),
                               servers.has_servers(),
                               window.theme_index(),
                               window.font_size_step(),
                               shown_backup_retention(),
                               servers.server_column_widths(),
                               window.environment_choice_labels(),
                               window.has_navigator(),
                               work ? work->work_readiness_text() : QString(),
                               work ? work->work_next_step() : -1,
                               areas_provided()};
        };
        options.after_first_frame = [this](ui::AppWindowState&, QQuickWindow& native) {
            framed = true;
            work_at_frame = work_loaded(ui::WorkArea::create(nullptr, nullptr));
            // At the loop's next turn, as anything the window is asked after its first frame.
            QTimer::singleShot(0, &native, [this, &native] {
                work_after_frame = work_loaded(ui::WorkArea::create(nullptr, nullptr));
                native.close();
            });
        };
        record_failure(options);
        return run_application(options);
    }

    /// The window of a failed start is recorded in `failure`, then closed.
    void record_failure(StartupOptions& options) {
        options.failure_shown = [this](QQuickWindow& native) {
            const auto said = [&native](const char* name) {
                return native.property(name).toString();
            };
            failure = FailureShown{native.isVisible(), said("heading"), said("what"), said("todo"),
                                   said("detail")};
        };
    }

    /// How many rows of the work table (the view the page opens in) and project choices the
    /// Work page holds.
    static std::pair<int, int> work_loaded(const ui::WorkArea* work) {
        if (!work)
            return {-1, -1};
        return {work->work_rows()->count(), work->work_project_choices()->count()};
    }

    /// A store prepared before the program starts.
    Store prepare_store() { return open_store_in(data()).value(); }

    test::TempDir temp;
    std::ostringstream errors;
    std::optional<ShownState> shown;
    std::optional<FailureShown> failure;
    bool framed = false;
    std::pair<int, int> work_before_show{-1, -1};
    std::pair<int, int> work_at_frame{-1, -1};
    std::pair<int, int> work_after_frame{-1, -1};
};

TEST_F(Startup, OpensAnEmptyStoreShowsTheWindowAndExitsCleanlyOnClose) {
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(framed);
    EXPECT_EQ(errors.str(), "");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull()) << "the icon is carried in the program";
    ASSERT_TRUE(fs::exists(data() / "norva.db"));
    Store store = open_store_in(data()).value();
    EXPECT_EQ(read_schema_version(store).value(), kSchemaVersion);

    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->visible) << "the first page is loaded before the window shows";
    EXPECT_TRUE(shown->window_ready);
    EXPECT_TRUE(shown->show_guide) << "no server at all: the first-run guide opens";
    EXPECT_FALSE(shown->has_servers);
    EXPECT_EQ(shown->environments.front(), QStringLiteral("Production"));
    EXPECT_EQ(shown->readiness, QStringLiteral("Add a project or resource scope"));
    EXPECT_EQ(shown->readiness_action, 1);
    EXPECT_TRUE(shown->navigation_served);
    EXPECT_TRUE(shown->areas_provided) << "QML is handed the areas' controllers";
    // A page not shown first waits for the first frame, and the frame does not wait for it:
    // the Work page's seeded items and the editor's projects are read right after it.
    EXPECT_EQ(work_before_show, std::make_pair(0, 0));
    EXPECT_EQ(work_at_frame, std::make_pair(0, 0));
    EXPECT_GT(work_after_frame.first, 0);
    EXPECT_GT(work_after_frame.second, 0);
}

TEST_F(Startup, ConnectsTheControllersThenBuildsAndReadiesTheWindowThenLoadsItThenShowsIt) {
    {
        Store store = prepare_store();
        Preferences preferences = load_settings(store);
        preferences.theme_index = 2;
        ASSERT_TRUE(save_settings(store, preferences).has_value());
        ASSERT_TRUE(save_custom_column(store, std::nullopt, "Region", "text", "").has_value());
    }
    std::vector<std::string> events;
    test::EnvironmentGuard data_dir("NORVA_DATA_DIR", QByteArray::fromStdString(data().string()));
    StartupOptions options;
    options.errors = &errors;
    options.window_built = [&](ui::AppWindowState& window, QQuickWindow& native) {
        // Each event notes whether the controllers were connected when it happened: the
        // controllers are the areas' QML types, so they exist before the window is built.
        const auto note = [state = &window, log = &events](const char* what) {
            return [state, log, what] {
                std::string event = what;
                if (state->has_navigator())
                    event += " +connected";
                log->push_back(event);
            };
        };
        note("built")();
        QObject::connect(&window, &ui::AppArea::window_ready_changed, &window, note("ready"));
        QObject::connect(&window, &ui::AppArea::theme_index_changed, &window, note("preferences"));
        // The Projects view's rows and values and the option lists are the Settings area's.
        ui::SettingsArea* settings = ui::SettingsArea::create(nullptr, nullptr);
        ASSERT_NE(settings, nullptr);
        QObject::connect(settings->priority_options(), &ui::RowListModel::count_changed, &window,
                         note("projects"));
        QObject::connect(settings, &ui::SettingsArea::custom_field_labels_changed, &window,
                         note("option lists"));
        QObject::connect(&window, &ui::AppArea::show_guide_changed, &window, note("guide"));
        QObject::connect(&native, &QWindow::visibleChanged, &window,
                         [shown_note = note("shown")](bool visible) {
                             if (visible)
                                 shown_note();
                         });
    };
    options.after_first_frame = [](ui::AppWindowState&, QQuickWindow& native) { native.close(); };
    ASSERT_EQ(run_application(options), 0) << errors.str();
    EXPECT_EQ(events, (std::vector<std::string>{"built +connected", "ready +connected",
                                                "preferences +connected", "projects +connected",
                                                "option lists +connected", "guide +connected",
                                                "shown +connected"}));
}

TEST_F(Startup, LoadsTheSavedPreferencesAndWidthsBeforeShowing) {
    {
        Store store = prepare_store();
        Preferences preferences = load_settings(store);
        preferences.theme_index = 4;
        preferences.font_size_step = 3;
        preferences.backup_retention = 12;
        ASSERT_TRUE(save_settings(store, preferences).has_value());
        ASSERT_TRUE(save_column_widths(store, {200, 150, 100, 120, 110, 300, 180}).has_value());
    }
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->theme_index, 4);
    EXPECT_EQ(shown->font_size_step, 3);
    EXPECT_EQ(shown->backup_retention, 12);
    // The saved widths as stored; the Servers grid keeps its ports column (index 2) to itself.
    const QList<double> saved = {200, 150, 100, 120, 110, 300, 180};
    ASSERT_EQ(shown->column_widths.size(), saved.size());
    for (qsizetype column = 0; column < saved.size(); ++column) {
        if (column != 2) {
            EXPECT_EQ(shown->column_widths[column], saved[column]) << "column " << column;
        }
    }
}

TEST_F(Startup, AStoreWithOnlyHiddenServersOpensWithoutTheGuide) {
    {
        Store store = prepare_store();
        ServerInput server;
        server.name = "old";
        server.ip_address = "10.0.0.1";
        server.ports = "22";
        server.environment = "Production";
        server.status = "Retired";
        server.tags = {"core"};
        const std::int64_t id = save_server(store, std::nullopt, server, std::nullopt).value();
        ASSERT_TRUE(hide_server(store, id).has_value());
    }
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(shown->show_guide);
    EXPECT_TRUE(shown->has_servers);
}

TEST_F(Startup, AFailureAfterTheWindowIsBuiltEndsWithoutShowingIt) {
    {
        Store store = prepare_store();
        ASSERT_TRUE(store.db().exec("DROP TABLE priority_options").has_value());
    }
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(shown.has_value());
    EXPECT_TRUE(errors.str().starts_with("Error: Database")) << errors.str();
    EXPECT_EQ(errors.str().find('\n'), errors.str().size() - 1) << "one line";
}

TEST_F(Startup, AStoreThatCannotOpenEndsBeforeAnyWindow) {
    test::write_file(temp / "file", "not a folder");
    test::EnvironmentGuard data_dir("NORVA_DATA_DIR",
                                    QByteArray::fromStdString((temp / "file" / "data").string()));
    StartupOptions options;
    options.errors = &errors;
    bool built = false;
    options.before_show = [&](ui::AppWindowState&, QQuickWindow&) { built = true; };
    EXPECT_EQ(run_application(options), 1);
    EXPECT_FALSE(built);
    EXPECT_TRUE(errors.str().starts_with("Error: CreateDataDirectory { path: ")) << errors.str();
    EXPECT_TRUE(errors.str().ends_with("}\n")) << errors.str();
}

TEST_F(Startup, TheProgramWritesTheStoreFailureToStandardErrorAndExitsWithOne) {
    test::write_file(temp / "file", "not a folder");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NORVA_DATA_DIR", QString::fromStdString((temp / "file" / "data").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(NORVA_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    const QStringList errors_written = lines.filter(QRegularExpression("^Error: "));
    ASSERT_EQ(errors_written.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(errors_written.front().startsWith("Error: CreateDataDirectory { path: \""));
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

/// A start that fails before the workspace's window is built, and what its own window says.
struct FailedStart {
    const char* name;
    /// Prepares the data folder (or what stands in its place) so that the start fails; a lock
    /// it returns is held while the program starts, as another copy would hold it.
    std::optional<platform::InstanceLock> (*prepare)(const fs::path& data);
    const char* structured_start;
    const char* heading;
};

const FailedStart kFailedStarts[] = {
    {"newer schema",
     [](const fs::path& data) {
         Store store = open_store_in(data).value();
         EXPECT_TRUE(
             store.db().exec("PRAGMA user_version = " + std::to_string(kSchemaVersion + 1)));
         return std::optional<platform::InstanceLock>();
     },
     "Error: UnsupportedSchema", "This workspace was saved by a newer NORVA"},
    {"damaged file",
     [](const fs::path& data) {
         fs::create_directories(data);
         test::write_file(data / "norva.db", "These are my notes, not a database.\n");
         return std::optional<platform::InstanceLock>();
     },
     "Error: StoreDamaged", "The workspace file is damaged"},
    {"data folder is a file",
     [](const fs::path& data) {
         fs::create_directories(data.parent_path());
         test::write_file(data, "not a folder");
         return std::optional<platform::InstanceLock>();
     },
     "Error: CreateDataDirectory", "The data folder cannot be used"},
    {"second copy",
     [](const fs::path& data) {
         fs::create_directories(data);
         return std::optional<platform::InstanceLock>(
             platform::InstanceLock::acquire(data / kStoreFileName).value());
     },
     "Error: AlreadyRunning", "NORVA is already running"},
};

// Started from the desktop nobody reads standard error: a failed start says in a window of its
// own what happened and what to do, beside the one line on standard error, and exits with 1.
TEST_F(Startup, AFailedStartSaysWhatHappenedAndWhatToDoInAWindowOfItsOwn) {
    for (const FailedStart& c : kFailedStarts) {
        SCOPED_TRACE(c.name);
        test::TempDir case_temp;
        const fs::path folder = case_temp / "data";
        const std::optional<platform::InstanceLock> held = c.prepare(folder);
        test::EnvironmentGuard data_dir("NORVA_DATA_DIR",
                                        QByteArray::fromStdString(folder.string()));
        errors.str("");
        failure.reset();
        StartupOptions options;
        options.errors = &errors;
        bool built = false;
        options.before_show = [&](ui::AppWindowState&, QQuickWindow&) { built = true; };
        // A start that does not fail ends after its first frame, instead of waiting for a user.
        options.after_first_frame = [](ui::AppWindowState&, QQuickWindow& native) {
            QTimer::singleShot(0, &native, [&native] { native.close(); });
        };
        record_failure(options);
        EXPECT_EQ(run_application(options), 1);
        EXPECT_FALSE(built) << "the workspace's window is never shown";
        EXPECT_TRUE(errors.str().starts_with(c.structured_start)) << errors.str();
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->visible);
        EXPECT_EQ(failure->heading, QString::fromUtf8(c.heading));
        EXPECT_FALSE(failure->what.isEmpty());
        EXPECT_FALSE(failure->todo.isEmpty());
        EXPECT_EQ(failure->detail + '\n', QString::fromStdString(errors.str()))
            << "the window carries the line written to standard error";
    }
}

// The real program, twice on one folder: the second ends at once with status 1 and says why,
// offscreen too (no window waits there for a click), while the first goes on.
TEST_F(Startup, ASecondStartOfTheProgramOnOneFolderEndsWithOne) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NORVA_DATA_DIR", QString::fromStdString(data().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(NORVA_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10'000));
    // The store's log is there once the first copy holds the folder (it locks it first).
    for (int tries = 0; tries < 600 && !fs::exists(data() / "norva.db-wal"); ++tries)
        first.waitForFinished(50);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(fs::exists(data() / "norva.db-wal"));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(NORVA_PROGRAM), {});
    const bool ended = second.waitForFinished(60'000);
    if (!ended)
        second.kill();
    ASSERT_TRUE(ended) << "the second copy is still running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("Error: AlreadyRunning { path: \"")))
        << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on";

    first.kill();
    first.waitForFinished(10'000);
}

// A log another program removes while the window is open is said at once, without waiting for
// a save to be refused: in the status line and by the notice that stays.
TEST_F(Startup, ALogRemovedWhileTheWindowIsOpenIsSaidWithoutASave) {
    test::EnvironmentGuard data_dir("NORVA_DATA_DIR", QByteArray::fromStdString(data().string()));
    StartupOptions options;
    options.errors = &errors;
    bool said = false;
    int looks = 0;
    QString status;
    options.after_first_frame = [&](ui::AppWindowState& window, QQuickWindow& native) {
        fs::remove(data() / "norva.db-wal");
        auto* look = new QTimer(&native);
        look->setInterval(20);
        QObject::connect(look, &QTimer::timeout, &native, [&, look] {
            said = window.store_read_only();
            status = window.status_text();
            if (said || ++looks > 250) {
                look->stop();
                native.close();
            }
        });
        look->start();
    };
    EXPECT_EQ(run_application(options), 0);
    EXPECT_TRUE(said);
    // Removed, or replaced by the empty log a reading connection of the window makes anew.
    EXPECT_TRUE(status.contains(QStringLiteral("the workspace's log file")))
        << status.toStdString();
}

} // namespace
} // namespace norva::ui
