#include "platform/instance_lock.hpp"

#include "support/holding_child.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norva::platform {
namespace {

TEST(InstanceLock, ASecondCopyOnTheFileIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    test::TempDir other;
    std::optional<InstanceLock> first(InstanceLock::acquire(dir / "norva.db").value());
    EXPECT_TRUE(first->exclusive());

    auto second = InstanceLock::acquire(dir / "norva.db");
    ASSERT_FALSE(second.has_value());
    ASSERT_TRUE(second.error().is<errors::AlreadyRunning>()) << error_structured(second.error());
    EXPECT_EQ(second.error().as<errors::AlreadyRunning>().path, dir.path());
    EXPECT_TRUE(InstanceLock::acquire(other / "norva.db").has_value()) << "another file is free";

    first.reset();
    EXPECT_TRUE(InstanceLock::acquire(dir / "norva.db").has_value());
}

// The program starts the import's reading child with the lock held: the child must not keep it
// once the program has let go (a restart would say another copy runs while the child reads).
TEST(InstanceLock, AChildStartedAfterTheLockIsTakenDoesNotHoldIt) {
    test::TempDir dir;
    std::optional<InstanceLock> held(InstanceLock::acquire(dir / "norva.db").value());
    char program[] = "/bin/sleep";
    char seconds[] = "30";
    char* arguments[] = {program, seconds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);

    held.reset();
    auto again = InstanceLock::acquire(dir / "norva.db");
    EXPECT_TRUE(again.has_value()) << error_structured(again.error());

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// The lock is the system's, not a file's presence: another process holding it refuses this one,
// and a process killed while holding it leaves nothing to clear by hand.
TEST(InstanceLock, AnotherProcessHoldsItUntilItIsKilled) {
    test::TempDir dir;
    test::HoldingChild child([&] { return InstanceLock::acquire(dir / "norva.db"); });
    ASSERT_TRUE(child.took());

    auto refused = InstanceLock::acquire(dir / "norva.db");
    EXPECT_FALSE(refused.has_value());
    EXPECT_TRUE(!refused && refused.error().is<errors::AlreadyRunning>());

    child.end();
    EXPECT_TRUE(InstanceLock::acquire(dir / "norva.db").has_value());
}

TEST(InstanceLock, AFolderThatIsNotThereIsAFileOperationFailure) {
    test::TempDir dir;
    auto lock = InstanceLock::acquire(dir / "missing" / "norva.db");
    ASSERT_FALSE(lock.has_value());
    ASSERT_TRUE(lock.error().is<errors::FileOperation>()) << error_structured(lock.error());
    EXPECT_EQ(lock.error().as<errors::FileOperation>().operation, "lock workspace file");
}

} // namespace
} // namespace norva::platform
