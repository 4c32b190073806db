#include "ui/app/startup.hpp"

#include "ui/areas/settings_area.hpp"

#include "db/sqlite.hpp"
#include "db/store.hpp"
#include "platform/instance_lock.hpp"
#include "support/environment_guard.hpp"
#include "support/temp_dir.hpp"

#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace norva::ui {
namespace {

namespace fs = std::filesystem;

// A logout, `kill` or a service manager ends the program as closing its window does: status 0,
// the log folded back into norva.db (so a copy of that file alone is whole), the folder let go.
TEST(ProgramClosing, EachClosingSignalEndsTheProgramAsClosingTheWindowDoes) {
    struct Case {
        const char* name;
        int signal;
    };
    for (const Case& c :
         {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}, Case{"SIGINT", SIGINT}}) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const fs::path data = temp / "data";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NORVA_DATA_DIR", QString::fromStdString(data.string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(NORVA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
        // The log is there once the store is open in it.
        for (int tries = 0; tries < 600 && !fs::exists(data / "norva.db-wal"); ++tries)
            program.waitForFinished(50);
        ASSERT_EQ(program.state(), QProcess::Running)
            << program.readAllStandardError().toStdString();

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        const bool ended = program.waitForFinished(60'000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "the program is still running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not killed by the signal";
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_FALSE(fs::exists(data / "norva.db-wal")) << "the log is folded back";
        EXPECT_FALSE(fs::exists(data / "norva.db-shm"));
        EXPECT_TRUE(platform::InstanceLock::acquire(data).has_value())
            << "the folder is let go: a second start may take it";
    }
}

/// A store whose schema and first page read well but whose table `filler`, which no page of
/// the window reads, is damaged: only SQLite's check of every page finds it.
void damage_filler_table(const fs::path& database) {
    std::int64_t page_size = 0;
    std::int64_t root = 0;
    {
        sql::Db db = sql::Db::open(database.string(), sql::kOpenReadWrite).value();
        page_size = db.query_int("PRAGMA page_size").value();
        root = db.query_int("SELECT rootpage FROM sqlite_schema WHERE name = 'filler'").value();
    }
    std::string bytes = test::read_file(database);
    // The page's kind: no b-tree page has kind 0.
    bytes[static_cast<std::size_t>((root - 1) * page_size)] = '\0';
    test::write_file(database, bytes);
}

/// Everything of the file past the header, which entering and leaving the log rewrite.
std::string past_the_header(const fs::path& database) {
    return test::read_file(database).substr(100);
}

/// Whether the file holds the tag suggestion `label`, read without any check of the file.
bool holds_tag(const fs::path& database, const std::string& label) {
    sql::Db db = sql::Db::open(database.string(), sql::kOpenReadOnly).value();
    return db.query_int("SELECT COUNT(*) FROM managed_tags WHERE label = ?", label).value() > 0;
}

/// A write-ahead log's header, which comes before its first page.
constexpr std::uintmax_t kLogHeaderBytes = 32;

/// When the window saves, beside the check of the file that runs once the window is out.
enum class SaveAt { BeforeTheWindowShows, AtTheFirstFrame, AfterTheVerdict };

// The check of every page runs after the first frame; a save the window makes before the check
// has run, while it runs or after it is never written to a damaged file, which the window says
// is damaged; over a whole file every one of them is saved.
TEST(StartupDamageCheck, ASaveNeverReachesADamagedFileWhenEverItComes) {
    struct Case {
        const char* name;
        bool damaged;
        SaveAt save_at;
    };
    const Case cases[] = {
        {"damaged, a save before the window shows", true, SaveAt::BeforeTheWindowShows},
        {"damaged, a save at the first frame", true, SaveAt::AtTheFirstFrame},
        {"damaged, a save after the verdict", true, SaveAt::AfterTheVerdict},
        {"whole, a save before the window shows", false, SaveAt::BeforeTheWindowShows},
        {"whole, a save at the first frame", false, SaveAt::AtTheFirstFrame},
        {"whole, a save after the verdict", false, SaveAt::AfterTheVerdict},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const fs::path data = temp / "data";
        const fs::path database = data / "norva.db";
        {
            Store store = open_store_in(data).value();
            ASSERT_TRUE(store.db().exec("CREATE TABLE filler (id INTEGER PRIMARY KEY, body BLOB);"
                                        "INSERT INTO filler (body) VALUES (zeroblob(200));"));
        }
        if (c.damaged)
            damage_filler_table(database);
        const std::string before = past_the_header(database);

        test::EnvironmentGuard data_dir("NORVA_DATA_DIR", QByteArray::fromStdString(data.string()));
        std::ostringstream errors;
        StartupOptions options;
        options.errors = &errors;
        QString save_said;
        const auto save = [&save_said](ui::AppWindowState& window) {
            ui::SettingsArea* settings = ui::SettingsArea::create(nullptr, nullptr);
            ASSERT_NE(settings, nullptr);
            window.set_status_text(QString());
            settings->set_new_tag_suggestion(QStringLiteral("held"));
            settings->add_tag_suggestion();
            save_said = window.status_text();
        };
        bool read_only_at_end = false;
        QString said_at_end;
        options.before_show = [&](ui::AppWindowState& window, QQuickWindow&) {
            if (c.save_at == SaveAt::BeforeTheWindowShows)
                save(window);
        };
        options.after_first_frame = [&](ui::AppWindowState& window, QQuickWindow& native) {
            if (c.save_at == SaveAt::AtTheFirstFrame)
                save(window);
            // A damaged file is said by the notice; a whole one says nothing, and its check of
            // a file this small is long over within the looks given.
            auto* look = new QTimer(&native);
            look->setInterval(20);
            auto looks = std::make_shared<int>(0);
            QObject::connect(look, &QTimer::timeout, &native, [&, look, looks] {
                if (!window.store_read_only() && ++*looks < 50)
                    return;
                look->stop();
                if (c.save_at == SaveAt::AfterTheVerdict)
                    save(window);
                read_only_at_end = window.store_read_only();
                said_at_end = window.status_text();
                native.close();
            });
            look->start();
        };
        ASSERT_EQ(run_application(options), 0) << errors.str();

        if (c.damaged) {
            EXPECT_TRUE(save_said.contains(QStringLiteral("damaged"))) << save_said.toStdString();
            EXPECT_TRUE(read_only_at_end) << "the notice shows";
            EXPECT_TRUE(said_at_end.contains(QStringLiteral("damaged")))
                << said_at_end.toStdString();
            EXPECT_FALSE(holds_tag(database, "held"));
            EXPECT_TRUE(past_the_header(database) == before) << "nothing was written to the file";
            // Nor to its log: a log of a damaged file is left as it is, without a page in it.
            const fs::path log = data / "norva.db-wal";
            EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) <= kLogHeaderBytes);
        } else {
            EXPECT_FALSE(read_only_at_end);
            EXPECT_TRUE(holds_tag(database, "held")) << save_said.toStdString();
            EXPECT_FALSE(fs::exists(data / "norva.db-wal")) << "the log is folded back at close";
        }
    }
}

} // namespace
} // namespace norva::ui
