/*
 * Exercises database backups against a real store in a temporary folder, mostly by comparing the
 * complete set of file names in the backup folder before and after a call. The tests pass their
 * own clock value to create_backup, so the name of each new copy is known in advance and older or
 * newer neighbours can be planted around it. Parameterized suites cover how many copies are kept,
 * how their numbers are ordered and which damaged stores are refused. The rest covers failures on
 * disk, leftovers of interrupted copies and stores that get no copy.
 */
#include "db/backups.hpp"
#include "db/store.hpp"
#include "support/store_folder.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <chrono>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

// The moment the tests treat as the present. It has ten digits, which matters where names with
// fewer or zero-padded digits are ordered against it.
constexpr std::int64_t kNow = 1'760'000'000;

using test::at;

// Spells out the expected name independently of the code under test, so a change of the naming
// scheme shows up here as failures.
std::string backup_name(std::int64_t unix_seconds) {
    return "norva-backup-" + std::to_string(unix_seconds) + ".db";
}

// Subfolders are listed as well as files, and a set makes the comparison independent of directory
// order. The folder has to exist, otherwise the iterator throws.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Backups : public test::StoreFolder {
  protected:
    // A fatal assertion only leaves the function it stands in, so the wrapper is needed to stop
    // here when the base set-up fails. The backup folder must be absent at the start: tests that
    // plant files create it themselves, and others rely on its absence.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreFolder::SetUp());
        ASSERT_FALSE(std::filesystem::exists(backups()));
    }
};

TEST_F(Backups, WritesAVerifiedCopyNamedAfterTheSecond) {
    ASSERT_TRUE(store().db().exec("INSERT INTO tags (name) VALUES ('kept-in-copy')"));
    // The extra 999 milliseconds check that the name takes the second already begun and does not
    // round up to the next.
    auto path = create_backup(store(), 7, at(kNow) + std::chrono::milliseconds(999));
    ASSERT_TRUE(path.has_value()) << error_structured(path.error());
    EXPECT_EQ(*path, backups() / backup_name(kNow));
    EXPECT_EQ(names_in(backups()), (std::set<std::string>{backup_name(kNow)}));

    // The copy is opened as a database in its own right, and the fallback values differ from the
    // expected ones, so a failed query cannot pass as a match.
    auto copy = sql::Db::open(path->string(), kStoreOpenFlags);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(read_schema_version(*copy).value_or(-1), kSchemaVersion);
    EXPECT_EQ(copy->query_int("SELECT COUNT(*) FROM tags WHERE name = 'kept-in-copy'").value_or(0),
              1);
}

/// Writes past `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
  public:
    // SIGXFSZ ends the process by default, so it is ignored before the limit drops; the write then
    // returns an error instead. Only the soft limit changes, because an unprivileged process may
    // raise that again up to the hard limit.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back up before the old signal handler returns, so there is no moment with a
    // low limit and a deadly signal.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_old_handler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    void (*m_old_handler)(int) = SIG_DFL;
};

TEST_F(Backups, ACopyThatRunsOutOfSpaceLeavesNoFileBehind) {
    // Forty random blobs of 16384 bytes add 655360 bytes, well above the largest limit below. The
    // table is filled before a limit applies, since the limit holds for the whole process and
    // would stop these writes too.
    ASSERT_TRUE(
        store().db().exec("CREATE TABLE filler (bytes BLOB);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 40) INSERT INTO filler SELECT randomblob(16384) FROM n"));
    ASSERT_TRUE(fs::create_directories(backups()));
    // From no room at all to room for a fifth of the copy.
    for (int attempt = 0; attempt < 9; ++attempt) {
        // The lambda bounds the limit's lifetime: it is lifted before the assertions run, so the
        // test's own output is not cut short. Limits double from 512 to 131072 bytes. Each attempt
        // has its own second, so a leftover from an earlier one would stay visible under its own
        // name.
        Result<fs::path> copied = [&] {
            FileSizeLimit full_disk(rlim_t(512) << attempt);
            return create_backup(store(), 7, at(kNow + attempt));
        }();
        ASSERT_FALSE(copied.has_value());
        // Neither the partial copy nor its journal stays, however often the user tries.
        EXPECT_EQ(names_in(backups()), std::set<std::string>{}) << "attempt " << attempt;
    }
}

// What a copy killed half-way leaves is removed the next time the program starts; whatever else
// the user keeps in the folder stays.
TEST_F(Backups, PartialCopiesOfOursAreRemovedAndNothingElse) {
    ASSERT_TRUE(fs::create_directories(backups()));
    // Three name families, each ending in .partial or in a journal or WAL suffix after it; these
    // are the leftovers expected to go.
    const std::set<std::string> ours = {
        "norva-backup-1760000000.db.partial", "norva-backup-1760000000.db.partial-journal",
        "pre-schema-18.db.partial", "pre-restore-1760000000.db.partial-wal"};
    // Near misses: a finished backup, .partial files with foreign names, and one of our names with
    // a further extension behind .partial.
    const std::set<std::string> others = {"norva-backup-1760000000.db", "notes.partial",
                                          "photo.jpg.partial", "norva-backup-1.db.partial.txt"};
    for (const auto& name : ours)
        test::write_file(backups() / name, "half");
    for (const auto& name : others)
        test::write_file(backups() / name, "kept");
    // The argument is the database file; the folder cleaned is the backups folder beside it. The
    // result is the number of files removed.
    EXPECT_EQ(remove_partial_copies(m_dir / "norva.db"), ours.size());
    EXPECT_EQ(names_in(backups()), others);
}

// SetUp has checked that the folder does not exist, so this covers a first start: a missing folder
// counts as zero removals.
TEST_F(Backups, NoFolderHasNoPartialCopies) {
    EXPECT_EQ(remove_partial_copies(m_dir / "norva.db"), 0u);
}

TEST_F(Backups, SameSecondReplacesTheEarlierBackup) {
    ASSERT_TRUE(create_backup(store(), 7, at(kNow)));
    // The tag is added between the two backups, so finding it in the single remaining file proves
    // that the later copy won.
    ASSERT_TRUE(store().db().exec("INSERT INTO tags (name) VALUES ('second')"));
    auto path = create_backup(store(), 7, at(kNow));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(names_in(backups()).size(), 1u);
    auto copy = sql::Db::open(path->string(), kStoreOpenFlags);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->query_int("SELECT COUNT(*) FROM tags WHERE name = 'second'").value_or(0), 1);
}

// One row of the retention table. The new backup counts towards the number kept: with keep 3 and
// five earlier files, the copies from kNow down to kNow - 2 remain.
struct RetentionCase {
    const char* name;
    unsigned keep;
    int earlier_backups; // written at kNow - earlier_backups ... kNow - 1
    int expected_kept;   // newest ones kept, the new backup included
};

// GoogleTest finds this by argument lookup and shows the case name in failures; without it the
// struct would be printed as raw bytes.
void PrintTo(const RetentionCase& c, std::ostream* os) {
    *os << c.name;
}

class BackupRetention : public Backups, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(BackupRetention, KeepsOnlyTheNewest) {
    const auto& c = GetParam();
    fs::create_directories(backups());
    // Counting starts at 1, so no planted file has the name the new backup is about to take.
    for (int i = 1; i <= c.earlier_backups; ++i)
        test::write_file(backups() / backup_name(kNow - i), "old");
    ASSERT_TRUE(create_backup(store(), c.keep, at(kNow)));

    std::set<std::string> expected;
    for (int i = 0; i < c.expected_kept; ++i)
        expected.insert(backup_name(kNow - i));
    EXPECT_EQ(names_in(backups()), expected);
}

// The outer rows pin the limits on keep: 0 behaves like 1, and 45 like 30, where 31 old files and
// the new one are cut from 32 to 30.
INSTANTIATE_TEST_SUITE_P(, BackupRetention,
                         ::testing::Values(RetentionCase{"ZeroKeepsOne", 0, 2, 1},
                                           RetentionCase{"ThreeOfSix", 3, 5, 3},
                                           RetentionCase{"FewerThanKept", 7, 2, 3},
                                           RetentionCase{"AboveThirtyKeepsThirty", 45, 31, 30}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(Backups, RetentionTouchesOnlyItsOwnFiles) {
    // A folder whose name fits the pattern must survive too, since retention is meant for files.
    fs::create_directories(backups() / "norva-backup-5.db");
    // Each name misses the pattern in one respect: no digits, a letter among them, another
    // extension or prefix, a capital, a trailing space, or text before the prefix.
    const std::vector<std::string> others = {
        "norva-backup-notes.db", "norva-backup-.db",   "norva-backup-12a.db",
        "norva-backup-1.txt",    "pre-schema-18.db",   "norva-backup-1.db.partial",
        "Norva-backup-1.db",     "norva-backup-1.db ", "my-norva-backup-1.db"};
    for (const auto& name : others)
        test::write_file(backups() / name, "user file");
    // A genuine old backup is planted as a control. With keep 1 it has to disappear, which shows
    // that retention ran and spared the others by choice.
    test::write_file(backups() / backup_name(kNow - 10), "old");

    ASSERT_TRUE(create_backup(store(), 1, at(kNow)));
    std::set<std::string> expected(others.begin(), others.end());
    expected.insert("norva-backup-5.db");
    expected.insert(backup_name(kNow));
    EXPECT_EQ(names_in(backups()), expected);
}

TEST_F(Backups, OlderNamesWithFewerDigitsGoFirst) {
    // A clock that was once set far back wrote a shorter name; it is still the oldest.
    fs::create_directories(backups());
    // Nine digits against ten: compared as text, 999999999 would sort after 1759999999 and wrongly
    // count as newest. With keep 2 it is the one to go.
    test::write_file(backups() / backup_name(999'999'999), "old");
    test::write_file(backups() / backup_name(kNow - 1), "old");
    ASSERT_TRUE(create_backup(store(), 2, at(kNow)));
    EXPECT_EQ(names_in(backups()),
              (std::set<std::string>{backup_name(kNow - 1), backup_name(kNow)}));
}

// Unlike RetentionCase, this lists the planted names in full, for numbers that backup_name cannot
// produce, such as zero-padded ones.
struct NumberedCase {
    const char* name;
    std::vector<std::string> present; // backups already in the folder
    unsigned keep;
    std::set<std::string> expected; // the folder afterwards, the new backup included
};

void PrintTo(const NumberedCase& c, std::ostream* os) {
    *os << c.name;
}

class BackupRetentionByNumber : public Backups,
                                public ::testing::WithParamInterface<NumberedCase> {};

TEST_P(BackupRetentionByNumber, OrdersByTheNumberAndKeepsTheNewCopy) {
    const auto& c = GetParam();
    fs::create_directories(backups());
    for (const auto& name : c.present)
        test::write_file(backups() / name, "old");
    auto path = create_backup(store(), c.keep, at(kNow));
    ASSERT_TRUE(path.has_value()) << error_structured(path.error());
    // Checked apart from the listing because the returned path must be usable even when a planted
    // name has a higher number than the new copy.
    EXPECT_TRUE(fs::exists(*path));
    EXPECT_EQ(names_in(backups()), c.expected);
}

// 09999999999 is larger than kNow, so with keep 1 the new copy takes the only place, and with keep
// 2 the future name takes the second ahead of kNow - 1. In AllZeros both old names mean 0, and the
// one that sorts later as text, 000, is expected to stay.
INSTANTIATE_TEST_SUITE_P(
    , BackupRetentionByNumber,
    ::testing::Values(
        // Eleven characters of digits, but the number 1: the oldest, not the newest.
        NumberedCase{"ZeroPaddedIsOld", {"norva-backup-00000000001.db"}, 1, {backup_name(kNow)}},
        NumberedCase{"ZeroPaddedAmongOthers",
                     {"norva-backup-00000000001.db", backup_name(kNow - 1)},
                     2,
                     {backup_name(kNow - 1), backup_name(kNow)}},
        // A name from a clock that ran ahead sorts newest, yet the copy just made stays.
        NumberedCase{"FutureNameDoesNotEvictTheNewCopy",
                     {"norva-backup-09999999999.db"},
                     1,
                     {backup_name(kNow)}},
        NumberedCase{"FutureNameKeptBesideTheNewCopy",
                     {"norva-backup-09999999999.db", backup_name(kNow - 1)},
                     2,
                     {"norva-backup-09999999999.db", backup_name(kNow)}},
        NumberedCase{"AllZeros",
                     {"norva-backup-000.db", "norva-backup-0.db"},
                     2,
                     {"norva-backup-000.db", backup_name(kNow)}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(Backups, ClockBeforeTheEpochIsRefused) {
    // One second before the epoch would give a negative number in the name, so an error is
    // expected in place of a file.
    auto path = create_backup(store(), 7, at(-1));
    ASSERT_FALSE(path.has_value());
    ASSERT_TRUE(path.error().is<errors::InvalidImport>());
    EXPECT_EQ(path.error().as<errors::InvalidImport>().text,
              "second time provided was later than self");
}

TEST_F(Backups, UnwritableFolderIsReported) {
    fs::remove_all(backups());
    // A plain file at the folder's path makes creating the folder fail whatever the user's
    // permissions, so the test also works as root.
    test::write_file(backups(), "a file where the folder belongs");

    auto path = create_backup(store(), 7, at(kNow));
    ASSERT_FALSE(path.has_value());
    ASSERT_TRUE(path.error().is<errors::CreateDataDirectory>());
    EXPECT_EQ(path.error().as<errors::CreateDataDirectory>().path, backups());

    // The same obstacle is reported differently here: copy_database returns a general file error
    // naming the operation, create_backup an error of its own for the folder.
    auto copied = copy_database(store(), "pre-schema-16.db");
    ASSERT_FALSE(copied.has_value());
    ASSERT_TRUE(copied.error().is<errors::FileOperation>());
    EXPECT_EQ(copied.error().as<errors::FileOperation>().operation, "create directory");
    EXPECT_EQ(copied.error().as<errors::FileOperation>().path, backups());
}

// The damage runs on the live store, so the backup copies it faithfully and the check of the
// finished copy is what has to notice.
struct DamagedStore {
    const char* name;
    const char* damage; // SQL run on the store before the backup
    AppError expected;
};

void PrintTo(const DamagedStore& c, std::ostream* os) {
    *os << c.name;
}

class BackupVerification : public Backups, public ::testing::WithParamInterface<DamagedStore> {};

// With keep 1 a successful backup would delete the one from kNow - 1. Both files must remain, so a
// refused copy never costs the user an earlier one.
TEST_P(BackupVerification, RefusedCopyStaysAndRetentionDoesNotRun) {
    fs::create_directories(backups());
    test::write_file(backups() / backup_name(kNow - 1), "old");
    ASSERT_TRUE(store().db().exec(GetParam().damage));

    auto path = create_backup(store(), 1, at(kNow));
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(error_structured(path.error()), error_structured(GetParam().expected));
    EXPECT_EQ(names_in(backups()),
              (std::set<std::string>{backup_name(kNow - 1), backup_name(kNow)}));
}

AppError refused(const char* text) {
    return {errors::InvalidBackup{text}};
}
// Shared by two cases below, because broken foreign keys and links across projects are reported
// with the same text.
const char* const kLinkFault =
    "The backup contains foreign-key violations or cross-project relationships";

// Foreign keys are switched off where SQLite would otherwise reject the damage or clean up after
// it. The cross-project link needs no such switch, as both assets exist, but it depends on the
// store holding assets in projects 1 and 2; with none, nothing would be inserted and the backup
// would not be refused.
INSTANTIATE_TEST_SUITE_P(
    , BackupVerification,
    ::testing::Values(
        DamagedStore{"OlderSchema", "PRAGMA user_version = 20",
                     AppError{errors::IncompatibleBackup{20, kSchemaVersion}}},
        DamagedStore{"EveryProjectArchived", "UPDATE projects SET archived_at = CURRENT_TIMESTAMP",
                     refused("The backup has no active project to restore")},
        DamagedStore{"NoProjectTable", "PRAGMA foreign_keys = OFF; DROP TABLE projects;",
                     refused("Required project table is missing")},
        DamagedStore{"NoTagTable", "PRAGMA foreign_keys = OFF; DROP TABLE tags;",
                     refused("Required resource or relationship table is missing")},
        DamagedStore{"CrossProjectRelationship",
                     "INSERT INTO relationships (source_asset_id, target_asset_id, kind) "
                     "SELECT s.id, t.id, 'depends_on' FROM assets s, assets t "
                     "WHERE s.project_id = 1 AND t.project_id = 2 LIMIT 1",
                     refused(kLinkFault)},
        DamagedStore{"ForeignKeyViolation",
                     "PRAGMA foreign_keys = OFF; "
                     "INSERT INTO assets (project_id, kind, name) VALUES (99, 'server', 'lost');",
                     refused(kLinkFault)}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// For a store in memory the two calls differ: an explicitly requested backup is an error the user
// sees, while copy_database reports success so that its caller can carry on.
TEST(BackupsDemo, DemoStoreMakesNoCopies) {
    auto store = open_memory_store();
    ASSERT_TRUE(store.has_value());
    auto path = create_backup(*store, 7);
    ASSERT_FALSE(path.has_value());
    ASSERT_TRUE(path.error().is<errors::InvalidImport>());
    EXPECT_EQ(path.error().as<errors::InvalidImport>().text,
              "Demo workspaces do not create disk backups");
    EXPECT_TRUE(copy_database(*store, "pre-schema-16.db").has_value());
}

TEST(BackupsDemo, BareFileNameTakesNoPreMigrationCopy) {
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    ASSERT_TRUE(db.has_value());
    // The process id keeps the name apart from parallel runs and from files an earlier run may
    // have left in the working directory.
    const std::string name = "pre-schema-test-" + std::to_string(::getpid()) + ".db";
    EXPECT_TRUE(copy_database(*db, fs::path("norva.db"), name).has_value());
    // A path without a folder would place backups under the current directory, so that is where
    // the absence of the file is checked.
    EXPECT_FALSE(fs::exists(fs::path("backups") / name));
}

} // namespace
} // namespace norva
