// One copy of the program per store file, however the file is reached, and a store on a medium
// that may not be written opened for reading with nothing written at all.
#include "db/store.hpp"
#include "support/holding_child.hpp"
#include "support/on_ci.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norva {
namespace {

namespace fs = std::filesystem;

/// `source` seen at `target` too, through a bind mount (read-only when asked), undone when the
/// object goes. A bind mount needs root; `skip_reason` says why there is none.
class BindMount {
  public:
    BindMount(const fs::path& source, const fs::path& target, bool read_only) : m_target(target) {
        if (geteuid() != 0) {
            m_skip_reason = "a bind mount needs root";
            return;
        }
        fs::create_directories(target);
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_skip_reason = "the system refused a bind mount: " + std::string(strerror(errno));
            return;
        }
        m_mounted = true;
        if (read_only && ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                 nullptr) != 0)
            m_skip_reason =
                "the system refused a read-only bind mount: " + std::string(strerror(errno));
    }
    ~BindMount() {
        if (m_mounted)
            ::umount2(m_target.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    [[nodiscard]] const std::string& skip_reason() const { return m_skip_reason; }

  private:
    fs::path m_target;
    bool m_mounted = false;
    std::string m_skip_reason;
};

/// A store holding one row, closed, in `folder`.
void make_store(const fs::path& folder) {
    auto store = open_store_in(folder);
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    ASSERT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Kept')"));
}

std::int64_t rows_in(const fs::path& folder) {
    auto store = open_store_in(folder);
    if (!store)
        return -1;
    return store->db().query_int("SELECT COUNT(*) FROM businesses").value_or(-1);
}

/// A second way to the store file of a first data folder, the way users have them.
struct WayToTheFile {
    const char* name;
    /// Under `scratch`: make the first data folder (`home`, holding the store file) and the
    /// second (`other`), which reaches the same file. `mount` keeps a bind mount made.
    void (*make)(const fs::path& scratch, fs::path& home, fs::path& other,
                 std::optional<BindMount>& mount);
};

void PrintTo(const WayToTheFile& c, std::ostream* os) {
    *os << c.name;
}

const WayToTheFile kWaysToTheFile[] = {
    // The file kept in a synced folder, its data folder holding a link to it.
    {"LinkedStoreFile",
     [](const fs::path& scratch, fs::path& home, fs::path& other, std::optional<BindMount>&) {
         home = scratch / "synced";
         other = scratch / "data";
         make_store(home);
         fs::create_directories(other);
         fs::create_symlink(home / "norva.db", other / "norva.db");
     }},
    {"LinkedFolder",
     [](const fs::path& scratch, fs::path& home, fs::path& other, std::optional<BindMount>&) {
         home = scratch / "real";
         other = scratch / "link";
         make_store(home);
         fs::create_directory_symlink(home, other);
     }},
    {"BindMount",
     [](const fs::path& scratch, fs::path& home, fs::path& other, std::optional<BindMount>& mount) {
         home = scratch / "real";
         other = scratch / "view";
         make_store(home);
         mount.emplace(home, other, false);
     }},
    // A second name of the same file in another folder: another path, another folder, one file.
    {"SecondNameOfTheFile",
     [](const fs::path& scratch, fs::path& home, fs::path& other, std::optional<BindMount>&) {
         home = scratch / "one";
         other = scratch / "two";
         make_store(home);
         fs::create_directories(other);
         fs::create_hard_link(home / "norva.db", other / "norva.db");
     }},
};

class StoreReachedBy : public testing::TestWithParam<WayToTheFile> {
  protected:
    void SetUp() override {
        GetParam().make(m_scratch.path(), m_home, m_other, m_mount);
        if (m_mount && !m_mount->skip_reason().empty())
            GTEST_SKIP() << m_mount->skip_reason();
    }
    void TearDown() override { m_mount.reset(); }

    test::TempDir m_scratch;
    fs::path m_home;
    fs::path m_other;
    std::optional<BindMount> m_mount;
};

// One copy through the second way works as through the first: its saves are synced, beside the
// log SQLite really keeps, and nothing says the log was lost or the store is read-only.
TEST_P(StoreReachedBy, OneCopySavesAsThroughTheFilesOwnPath) {
    {
        auto store = open_store_as_only_copy(m_other);
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        EXPECT_FALSE(store->is_read_only());
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(store->db().exec("INSERT INTO businesses (name) VALUES ('Saved ' || " +
                                         std::to_string(save) + ")"));
            store->wait_until_synced();
            EXPECT_FALSE(store->refusal().has_value())
                << error_message(*store->refusal()) << " after save " << save;
        }
    }
    EXPECT_EQ(rows_in(m_home), 3);
}

// A second copy that reaches the file the other way is refused in the words of another copy,
// whichever of the two started first, and the first goes on saving.
TEST_P(StoreReachedBy, ASecondCopyIsRefusedAsAlreadyRunning) {
    for (const bool home_first : {true, false}) {
        SCOPED_TRACE(home_first ? "first through the file's own folder" : "first the other way");
        auto first = open_store_as_only_copy(home_first ? m_home : m_other);
        ASSERT_TRUE(first.has_value()) << error_structured(first.error());
        auto second = open_store_as_only_copy(home_first ? m_other : m_home);
        ASSERT_FALSE(second.has_value()) << "a second copy opened the same file";
        EXPECT_TRUE(second.error().is<errors::AlreadyRunning>())
            << error_structured(second.error());
        EXPECT_NE(error_message(second.error()).find("already running"), std::string::npos)
            << error_message(second.error());
        const auto saved = first->db().run("INSERT INTO businesses (name) VALUES (?1)",
                                           std::string(home_first ? "Mine" : "Still mine"));
        EXPECT_TRUE(saved.has_value()) << error_structured(saved.error());
        first->wait_until_synced();
        EXPECT_FALSE(first->refusal().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(, StoreReachedBy, testing::ValuesIn(kWaysToTheFile),
                         [](const testing::TestParamInfo<WayToTheFile>& param_info) {
                             return param_info.param.name;
                         });

/// `source` seen at `target` through bindfs, a FUSE view that keeps its locks to itself, as
/// sync and network mounts do; unmounted when the object goes. `skip_reason` says why there is
/// none; on CI only a kernel without FUSE excuses it.
class FuseView {
  public:
    FuseView(const fs::path& source, const fs::path& target) : m_target(target) {
        const bool on_ci = test::on_ci();
        std::string missing;
        if (!fs::exists("/dev/fuse"))
            missing = "/dev/fuse is missing";
        else if (!fs::exists("/usr/bin/bindfs"))
            missing = "bindfs is not installed (Debian's bindfs package)";
        if (!missing.empty()) {
            const bool kernel_has_fuse =
                test::read_file("/proc/filesystems").find("fuse") != std::string::npos;
            if (on_ci && kernel_has_fuse)
                ADD_FAILURE() << missing << " on CI, where the kernel has FUSE";
            m_skip_reason = missing;
            return;
        }
        fs::create_directories(target);
        const std::string source_text = source.string();
        const std::string target_text = target.string();
        char* arguments[] = {const_cast<char*>("bindfs"), const_cast<char*>(source_text.c_str()),
                             const_cast<char*>(target_text.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/usr/bin/bindfs", nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            m_skip_reason = "bindfs could not mount the view";
            if (on_ci)
                ADD_FAILURE() << m_skip_reason;
            return;
        }
        m_mounted = true;
    }
    ~FuseView() {
        if (m_mounted)
            ::umount2(m_target.c_str(), MNT_DETACH);
    }
    FuseView(const FuseView&) = delete;
    FuseView& operator=(const FuseView&) = delete;

    [[nodiscard]] const std::string& skip_reason() const { return m_skip_reason; }

  private:
    fs::path m_target;
    bool m_mounted = false;
    std::string m_skip_reason;
};

// A copy through a FUSE view of the folder is another process's lock the view does not pass on:
// what the copy says beside the store file is seen through any view. Each copy a process of its
// own, as two starts would be; and one copy alone through the view saves.
TEST(StoreReachedByAFuseView, ASecondCopyIsRefusedAndOneCopySaves) {
    test::TempDir scratch;
    const fs::path home = scratch / "real";
    const fs::path view = scratch / "view";
    make_store(home);
    FuseView fuse(home, view);
    if (!fuse.skip_reason().empty())
        GTEST_SKIP() << fuse.skip_reason();
    for (const bool home_first : {true, false}) {
        SCOPED_TRACE(home_first ? "first on the folder itself" : "first through the view");
        test::HoldingChild first([&] { return open_store_as_only_copy(home_first ? home : view); });
        EXPECT_TRUE(first.took());
        auto second = open_store_as_only_copy(home_first ? view : home);
        first.end();
        ASSERT_FALSE(second.has_value()) << "a second copy opened the same file";
        EXPECT_NE(error_message(second.error()).find("already running"), std::string::npos)
            << error_message(second.error());
    }
    {
        auto alone = open_store_as_only_copy(view);
        ASSERT_TRUE(alone.has_value()) << error_structured(alone.error());
        EXPECT_FALSE(alone->is_read_only());
        ASSERT_TRUE(alone->db().exec("INSERT INTO businesses (name) VALUES ('Through the view')"));
        alone->wait_until_synced();
        EXPECT_FALSE(alone->refusal().has_value());
    }
    EXPECT_EQ(rows_in(home), 2);
}

/// What a folder holds, each file with its bytes.
std::set<std::pair<std::string, std::string>> folder_contents(const fs::path& folder) {
    std::set<std::pair<std::string, std::string>> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents.emplace(entry.path().filename().string(),
                         entry.is_regular_file() ? test::read_file(entry.path()) : "");
    return contents;
}

/// A store that may not be written, and the data folder a start opens it through.
struct ReadOnlyMedium {
    const char* name;
    /// Make the store in `folder` one that may not be written; gives the data folder to open.
    fs::path (*make)(const fs::path& folder, const fs::path& scratch,
                     std::optional<BindMount>& mount);
};

void PrintTo(const ReadOnlyMedium& c, std::ostream* os) {
    *os << c.name;
}

const ReadOnlyMedium kReadOnlyMedia[] = {
    // A mounted backup disk or a read-only share: no permission says so, the mount does.
    {"ReadOnlyBindMount",
     [](const fs::path& folder, const fs::path& scratch, std::optional<BindMount>& mount) {
         mount.emplace(folder, scratch / "disk", true);
         return scratch / "disk";
     }},
    // Root may write either anyway: what the permissions say is kept all the same.
    {"ReadOnlyFolder",
     [](const fs::path& folder, const fs::path&, std::optional<BindMount>&) {
         EXPECT_EQ(chmod(folder.c_str(), 0555), 0);
         return folder;
     }},
    {"ReadOnlyFile",
     [](const fs::path& folder, const fs::path&, std::optional<BindMount>&) {
         EXPECT_EQ(chmod((folder / "norva.db").c_str(), 0444), 0);
         return folder;
     }},
};

class StoreOn : public testing::TestWithParam<ReadOnlyMedium> {};

TEST_P(StoreOn, OpensReadOnlyAndNothingIsWritten) {
    test::TempDir scratch;
    const fs::path folder = scratch / "data";
    make_store(folder);
    const auto before = folder_contents(folder);
    std::optional<BindMount> mount;
    const fs::path data = GetParam().make(folder, scratch.path(), mount);
    if (mount && !mount->skip_reason().empty())
        GTEST_SKIP() << mount->skip_reason();
    {
        auto store = open_store_as_only_copy(data);
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        EXPECT_TRUE(store->is_read_only());
        EXPECT_EQ(store->db().query_int("SELECT COUNT(*) FROM businesses WHERE name = 'Kept'"), 1);
        auto saved = store->db().exec("INSERT INTO businesses (name) VALUES ('Lost')");
        ASSERT_FALSE(saved.has_value());
        EXPECT_TRUE(saved.error().is<errors::ReadOnlyStore>()) << error_structured(saved.error());
    }
    EXPECT_EQ(folder_contents(folder), before) << "the folder or its file was written";
    mount.reset();
    chmod(folder.c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(, StoreOn, testing::ValuesIn(kReadOnlyMedia),
                         [](const testing::TestParamInfo<ReadOnlyMedium>& param_info) {
                             return param_info.param.name;
                         });

} // namespace
} // namespace norva
