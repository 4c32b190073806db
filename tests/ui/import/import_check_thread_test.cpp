// The check of a loaded servers table over a store on disk, where it runs off the window's
// thread: the dialog says it is checking, only the check of what the dialog shows last ever
// lands, and an Import pressed meanwhile waits for it.
#include "import_actions_fixture.hpp"

#include "ui/import/import_check_runner.hpp"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

using namespace test_import;

// Two of four rows refused: a bad address and a bad port.
const std::string kTwoRefused = "Name,IP,Ports\n"
                                "web-1,10.0.0.1,443\n"
                                "bad-address,10.0.0.999,22\n"
                                "bad-port,10.0.0.7,70000\n"
                                "web-4,10.0.0.4,22\n";

/// Checks as the program does, over the request's own connection, each one waiting until the
/// test opens the gate.
class GatedChecks : public WorkGate {
  public:
    ImportCheckOutcome check(const ImportCheckRequest& request) {
        arrive(true);
        Result<ImportCheckOutcome> checked = request.connection.run<ImportCheckOutcome>(
            false, [&](Store& store) -> Result<ImportCheckOutcome> {
                return check_server_import(store, request);
            });
        finish();
        return checked ? *checked : ImportCheckOutcome{};
    }
};

class ImportCheckThread : public ImportActions {
  protected:
    explicit ImportCheckThread(std::shared_ptr<GatedChecks> made = std::make_shared<GatedChecks>())
        : ImportActions(std::make_unique<ImportCheckRunner>(
              [made](const ImportCheckRequest& request) { return made->check(request); }, nullptr)),
          gate(std::move(made)) {}
    ~ImportCheckThread() override {
        // A check left waiting would read the store after the test's folder is gone.
        gate->open();
        reader->open();
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    void wait_for_check() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_checking(); }, 10000));
    }

    std::shared_ptr<GatedChecks> gate;
};

TEST_F(ImportCheckThread, TheCheckRunsOffTheWindowThreadAndTheDialogSaysSoUntilItIsIn) {
    gate->open();
    open_and_load(false, kTwoRefused);
    wait_for_check();
    ASSERT_EQ(import().import_problem_rows_list().size(), 2);

    gate->close();
    load(write("again.csv", kTwoRefused));
    ASSERT_TRUE(import().import_loaded());
    EXPECT_TRUE(import().import_checking());
    EXPECT_EQ(import().import_mapping_rows_list().size(), 3) << "the columns are shown at once";
    // The lists of the table checked before are not the new table's.
    EXPECT_TRUE(import().import_problem_rows_list().isEmpty());
    EXPECT_TRUE(import().import_preview_rows_list().isEmpty());
    EXPECT_TRUE(import().import_refusal_text().isEmpty());

    gate->open();
    wait_for_check();
    for (std::thread::id thread : gate->threads())
        EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(import().import_problem_rows_list().size(), 2);
    EXPECT_EQ(import().import_preview_rows_list().size(), 4);
    EXPECT_EQ(import().import_refusal_text(), "2 of 4 rows cannot be imported");
}

TEST_F(ImportCheckThread, OnlyTheCheckOfWhatTheDialogShowsLastLands) {
    struct Case {
        const char* name;
        /// Done while the check of the table with refused rows is held.
        std::function<void()> meanwhile;
        bool loaded;
        int preview_rows;
    };
    const std::vector<Case> cases = {
        {"a second file loaded", [this] { load(write("second.csv", kServersCsv)); }, true, 2},
        {"the dialog closed", [this] { import().close_import_dialog(); }, true, 0},
        {"the dialog opened again", [this] { import().open_import_dialog(false); }, false, 0},
        {"Auto match", [this] { import().refresh_import_preview(); }, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<GatedChecks>();
        make_controller(std::make_unique<ImportCheckRunner>(
            [held](const ImportCheckRequest& request) { return held->check(request); }, nullptr));
        open_and_load(false, kTwoRefused);
        ASSERT_TRUE(import().import_checking());
        c.meanwhile();

        held->open();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::cmp_equal(held->finished(), held->threads().size()); }, 10000));
        QTest::qWait(50); // a result not dropped would land now
        wait_for_check();
        EXPECT_EQ(import().import_loaded(), c.loaded);
        EXPECT_EQ(import().import_preview_rows_list().size(), c.preview_rows);
        const bool refused_rows_shown = c.preview_rows == 4;
        EXPECT_EQ(import().import_problem_rows_list().size(), refused_rows_shown ? 2 : 0);
        EXPECT_EQ(import().import_refusal_text().isEmpty(), !refused_rows_shown);
    }
}

TEST_F(ImportCheckThread, AnImportPressedWhileCheckingGoesOnOnceTheCheckIsIn) {
    struct Case {
        const char* name;
        std::string csv;
        std::size_t stored;
        QString status_start;
    };
    const std::vector<Case> cases = {
        {"every row passes", kServersCsv, 2, QString()},
        {"rows are refused", kTwoRefused, 0, QStringLiteral("2 of 4 rows cannot be imported. ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<GatedChecks>();
        make_controller(std::make_unique<ImportCheckRunner>(
            [held](const ImportCheckRequest& request) { return held->check(request); }, nullptr));
        open_and_load(false, c.csv);
        const std::size_t before = stored_servers().size();
        import().run_import();
        EXPECT_FALSE(import().import_running()) << "nothing is written before the check is in";
        EXPECT_EQ(stored_servers().size(), before);

        held->open();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !import().import_checking() && !import().import_running(); }, 10000));
        EXPECT_EQ(stored_servers().size(), before + c.stored);
        EXPECT_EQ(import().show_import(), c.stored == 0) << "a committed import closes it";
        EXPECT_TRUE(import().import_status().startsWith(c.status_start))
            << import().import_status().toStdString();
        if (c.stored == 0) {
            EXPECT_EQ(import().import_view(), "problems");
        }
    }
}

TEST_F(ImportCheckThread, AnImportWaitingForACheckIsDroppedWithTheDialog) {
    open_and_load(false, kServersCsv);
    import().run_import();
    import().close_import_dialog();
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return gate->finished() == 1; }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(import().import_running());
    EXPECT_TRUE(stored_servers().empty());
}

// Over a store on disk the mapping kept for a header row is looked for on the read's thread,
// through a connection of its own, and offered as the in-memory store offers it.
TEST_F(ImportCheckThread, AMappingKeptForTheHeaderRowIsOfferedAfterAReadOffTheWindowThread) {
    gate->open();
    open_and_load(false, kTwoRefused);
    EXPECT_FALSE(import().import_mapping_recalled());
    import().set_import_column_target(0, 0); // Name is skipped
    wait_for_check();
    run_import_skipping();
    ASSERT_EQ(stored_servers().size(), 2u);

    open_and_load(false, kTwoRefused);
    EXPECT_TRUE(import().import_mapping_recalled());
    EXPECT_EQ(shown_targets(), (std::vector<int>{0, 2, 3}));
}

} // namespace
} // namespace norva::ui
