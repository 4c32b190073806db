/*
 * Checks that a file is replaced whole or left as it was, by rereading contents and counting
 * directory entries after writes that succeed and writes that must fail.
 */
#include "base/atomic_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace norva {
namespace {

namespace fs = std::filesystem;

std::size_t files_in(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileTest, CreatesThenReplacesTheWholeContent) {
    test::TempDir dir;
    const fs::path path = dir / "out.csv";
    // Longer than what follows, so a remainder of the old content would show.
    ASSERT_TRUE(write_file_atomically(path, std::string(5000, 'a')));
    ASSERT_TRUE(write_file_atomically(path, "short"));
    EXPECT_EQ(test::read_file(path), "short");
    ASSERT_TRUE(write_file_atomically(path, ""));
    EXPECT_EQ(test::read_file(path), "");
    // A second entry would be a temporary file left behind.
    EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(AtomicFileTest, ReplacingKeepsThePermissions) {
    test::TempDir dir;
    const fs::path path = dir / "out.csv";
    test::write_file(path, "old");
    // Narrower than a new file usually gets, so a replacement that does not carry the permissions
    // over is noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_atomically(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, FailuresKeepWhatWasThereAndLeaveNoTemporaryFile) {
    test::TempDir dir;
    auto missing = write_file_atomically(dir / "no-such-folder" / "out.csv", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);

    fs::create_directory(dir / "taken");
    test::write_file(dir / "taken" / "inside", "kept");
    // The target is a folder with content, which a file cannot replace.
    EXPECT_FALSE(write_file_atomically(dir / "taken", "x"));
    EXPECT_EQ(test::read_file(dir / "taken" / "inside"), "kept");
    EXPECT_EQ(files_in(dir.path()), 1u);

    // A path ending in a separator names no file.
    EXPECT_FALSE(write_file_atomically(dir.path() / "", "x"));
}

} // namespace
} // namespace norva
