#include "db/store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace norva {
namespace {

/// While it lives, every connection opened goes through SQLite's own file system with each
/// sync counted by the thread that asked for it: the test's, or any other.
class SyncCounter {
  public:
    SyncCounter() : m_real(sqlite3_vfs_find(nullptr)), m_vfs(*m_real) {
        s_counter = this;
        m_vfs.zName = "norva-sync-counter";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &SyncCounter::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
        s_counter = nullptr;
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    [[nodiscard]] int on_this_thread() const { return m_here; }
    [[nodiscard]] int elsewhere() const { return m_elsewhere; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real_of(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    /// The real file's methods: SQLite gives the database and its log and journals methods of
    /// their own.
    static const sqlite3_io_methods* real(sqlite3_file* file) { return real_of(file)->pMethods; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* out_flags) {
        auto* self = static_cast<SyncCounter*>(vfs->pAppData);
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        const int rc = self->m_real->xOpen(self->m_real, name, wrapped->real, flags, out_flags);
        wrapped->base.pMethods = wrapped->real->pMethods ? &s_methods : nullptr;
        return rc;
    }

    static int sync(sqlite3_file* file, int flags) {
        if (std::this_thread::get_id() == s_counter->m_thread)
            ++s_counter->m_here;
        else
            ++s_counter->m_elsewhere;
        return real(file)->xSync(real_of(file), flags);
    }

    // Everything else is handed to the real file as it is.
    static inline const sqlite3_io_methods s_methods = {
        3,
        [](sqlite3_file* f) {
            const int rc = real(f)->xClose(real_of(f));
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return real(f)->xRead(real_of(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return real(f)->xWrite(real_of(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->xTruncate(real_of(f), n); },
        &SyncCounter::sync,
        [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->xFileSize(real_of(f), n); },
        [](sqlite3_file* f, int l) { return real(f)->xLock(real_of(f), l); },
        [](sqlite3_file* f, int l) { return real(f)->xUnlock(real_of(f), l); },
        [](sqlite3_file* f, int* r) { return real(f)->xCheckReservedLock(real_of(f), r); },
        [](sqlite3_file* f, int op, void* a) { return real(f)->xFileControl(real_of(f), op, a); },
        [](sqlite3_file* f) { return real(f)->xSectorSize(real_of(f)); },
        [](sqlite3_file* f) { return real(f)->xDeviceCharacteristics(real_of(f)); },
        [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            return real(f)->xShmMap(real_of(f), p, s, e, m);
        },
        [](sqlite3_file* f, int o, int n, int l) { return real(f)->xShmLock(real_of(f), o, n, l); },
        [](sqlite3_file* f) { real(f)->xShmBarrier(real_of(f)); },
        [](sqlite3_file* f, int d) { return real(f)->xShmUnmap(real_of(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return real(f)->xFetch(real_of(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->xUnfetch(real_of(f), o, p);
        },
    };
    static inline SyncCounter* s_counter = nullptr;

    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs;
    std::thread::id m_thread = std::this_thread::get_id();
    std::atomic<int> m_here{0};
    std::atomic<int> m_elsewhere{0};
};

/// Saves of each size the program makes: one row, a transaction of many, a table changed.
const char* const kSaves[] = {
    "INSERT INTO businesses (name) VALUES ('One')",
    "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
    "INSERT INTO businesses (name) SELECT 'Many ' || i FROM n; COMMIT",
    "UPDATE businesses SET notes = 'changed' WHERE name LIKE 'Many%'",
    "CREATE TABLE scratch (x INTEGER); DROP TABLE scratch",
};

/// How a store is come to: made by this start, or made earlier and opened again.
struct StartCase {
    const char* name;
    bool made_before;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreCommitSyncsFrom : public testing::TestWithParam<StartCase> {};

TEST_P(StoreCommitSyncsFrom, ASaveNeverWaitsForTheDiskOnItsThreadAndIsSyncedSoonAfter) {
    test::TempDir dir;
    if (GetParam().made_before) {
        auto made = open_store_in(dir.path());
        ASSERT_TRUE(made.has_value()) << error_structured(made.error());
    }
    SyncCounter syncs;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    store->wait_until_synced();
    const int at_open = syncs.on_this_thread();
    // Each save is also waited for, so that the checkpoints between them copy the whole log,
    // after which SQLite would rewind it (and sync its new header) at the next save.
    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        const int before = syncs.elsewhere();
        ASSERT_TRUE(store->db().exec(save)) << save;
        EXPECT_EQ(syncs.on_this_thread(), at_open);
        store->wait_until_synced();
        EXPECT_GT(syncs.elsewhere(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(, StoreCommitSyncsFrom,
                         testing::Values(StartCase{"FirstStart", false},
                                         StartCase{"MadeBefore", true}),
                         [](const testing::TestParamInfo<StartCase>& param_info) {
                             return param_info.param.name;
                         });

TEST(StoreCommitSyncs, SyncingInTheBackgroundLeavesTheChangeMarkWhereItWas) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    ASSERT_TRUE(store->db().exec(kSaves[1]));
    const StoreChangeMark before = store->change_mark().value();
    store->wait_until_synced();
    EXPECT_EQ(store->change_mark().value(), before);
}

TEST(StoreCommitSyncs, WhatWasSavedIsInTheFileOnceTheStoreIsClosed) {
    test::TempDir dir;
    {
        auto store = open_store_in(dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        ASSERT_TRUE(store->db().exec(kSaves[1]));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "norva.db-wal"));
    auto db = sql::Db::open((dir / "norva.db").string(), sql::kOpenReadOnly);
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(db->query_int("SELECT COUNT(*) FROM businesses WHERE name LIKE 'Many%'").value_or(-1),
              300);
}

} // namespace
} // namespace norva
