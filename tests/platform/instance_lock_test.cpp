#include "platform/instance_lock.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace norva::platform {
namespace {

TEST(InstanceLock, ASecondCopyOnTheFolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    test::TempDir other;
    std::optional<InstanceLock> first(InstanceLock::acquire(dir.path()).value());

    auto second = InstanceLock::acquire(dir.path());
    ASSERT_FALSE(second.has_value());
    ASSERT_TRUE(second.error().is<errors::AlreadyRunning>()) << error_structured(second.error());
    EXPECT_EQ(second.error().as<errors::AlreadyRunning>().path, dir.path());
    EXPECT_TRUE(InstanceLock::acquire(other.path()).has_value()) << "another folder is free";

    first.reset();
    EXPECT_TRUE(InstanceLock::acquire(dir.path()).has_value());
}

// The lock is the system's, not a file's presence: another process holding it refuses this one,
// and a process killed while holding it leaves nothing to clear by hand.
TEST(InstanceLock, AnotherProcessHoldsItUntilItIsKilled) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto held = InstanceLock::acquire(dir.path());
        const char state = held ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'y');

    auto refused = InstanceLock::acquire(dir.path());
    EXPECT_FALSE(refused.has_value());
    EXPECT_TRUE(!refused && refused.error().is<errors::AlreadyRunning>());

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(InstanceLock::acquire(dir.path()).has_value());
}

TEST(InstanceLock, AFolderThatIsNotThereIsAFileOperationFailure) {
    test::TempDir dir;
    auto lock = InstanceLock::acquire(dir / "missing");
    ASSERT_FALSE(lock.has_value());
    ASSERT_TRUE(lock.error().is<errors::FileOperation>()) << error_structured(lock.error());
    EXPECT_EQ(lock.error().as<errors::FileOperation>().operation, "lock data folder");
}

} // namespace
} // namespace norva::platform
