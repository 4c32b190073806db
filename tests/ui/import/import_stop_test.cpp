#include "import_actions_fixture.hpp"

#include "import/workbook_child.hpp"

#include <QTest>

#include <signal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

// "Stop reading" ends the workbook's reading child itself, not only the wait for its result.
namespace norva::ui {
namespace {

using namespace test_import;
using Clock = std::chrono::steady_clock;

class StopReading : public ImportActions {
  protected:
    StopReading() {
        // A reading child that says who it is and then reads for far longer than any test.
        const auto program = dir / "slow-reader";
        test::write_file(program, "#!/bin/sh\necho $$ > '" + (dir / "child.pid").string() +
                                      "'\nexec sleep 60\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        use_import_reader_program(program);
    }
    ~StopReading() override { use_import_reader_program({}); }

    /// The reading child's process id, once it has started.
    pid_t child() {
        pid_t pid = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                std::ifstream in(dir / "child.pid");
                return static_cast<bool>(in >> pid) && pid > 0;
            },
            10000));
        return pid;
    }
    static bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }
    /// Whether the process is gone (ended and reaped) within `bound`.
    static bool gone_within(pid_t pid, std::chrono::milliseconds bound) {
        const auto deadline = Clock::now() + bound;
        while (!gone(pid))
            if (Clock::now() >= deadline)
                return false;
        return true;
    }
};

TEST_F(StopReading, EndsTheReadingChildAtOnce) {
    import().open_import_dialog(false);
    start_load(write("book.xlsx", "not read"));
    const pid_t pid = child();
    ASSERT_GT(pid, 0);
    ASSERT_FALSE(gone(pid));
    import().stop_import_load();
    EXPECT_FALSE(import().import_loading());
    EXPECT_TRUE(gone_within(pid, std::chrono::milliseconds(500)));
    QTest::qWait(50); // the stopped read's end would be shown now
    EXPECT_FALSE(import().import_loaded());
    EXPECT_TRUE(import().import_status().isEmpty());
}

TEST_F(StopReading, ANewReadEndsTheOldOneAndIsShownAlone) {
    import().open_import_dialog(false);
    start_load(write("book.xlsx", "not read"));
    const pid_t pid = child();
    ASSERT_GT(pid, 0);
    load(write("servers.csv", kServersCsv));
    EXPECT_TRUE(gone(pid));
    EXPECT_TRUE(import().import_loaded());
    EXPECT_EQ(import().import_row_count(), 2);
    EXPECT_TRUE(import().import_status().isEmpty());
}

} // namespace
} // namespace norva::ui
