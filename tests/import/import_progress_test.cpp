/*
 * Checks the text that shows import progress, and that an import run through `BackgroundImport`
 * ends as a direct call does. The parameterized tests open stores in memory or on disk, give the
 * job one closure that runs the import and another that receives row counts, then call `wait` for
 * the result. What the closures collected is read after `wait`, because they run on the job's
 * thread. The server test runs the same table both ways and compares results, messages and stored
 * rows, once for a good table and once for a refused one.
 */
#include "import/import_progress.hpp"

#include "import/server_import.hpp"
#include "import/site_import.hpp"
#include "servers/servers.hpp"
#include "sites/sites.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;
using Rows = std::vector<std::vector<std::string>>;

TEST(ImportProgressText, GroupsTheDigitsOfBothCounts) {
    // The bytes E2 80 A6 are the UTF-8 form of the ellipsis. The pair 999 and 1000 lies on both
    // sides of the first separator: 999 stays plain, while 1000 becomes 1,000.
    const std::vector<std::tuple<std::size_t, std::size_t, std::string>> cases{
        {0, 0, "Importing\xE2\x80\xA6 0 of 0 rows"},
        {1200, 4000, "Importing\xE2\x80\xA6 1,200 of 4,000 rows"},
        {999, 1000, "Importing\xE2\x80\xA6 999 of 1,000 rows"},
        {100000, 1234567, "Importing\xE2\x80\xA6 100,000 of 1,234,567 rows"},
    };
    for (const auto& [done, total, text] : cases)
        EXPECT_EQ(import_progress_text(done, total), text);
}

/// A table of `count` servers by address, with the ports of each third one left to the default.
/// `count` servers with addresses of their own, but for the row `refused_row` (when given),
/// whose address is out of range.
ImportTable server_table(int count, std::optional<int> refused_row = std::nullopt) {
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"host-" + std::to_string(i),
                        i == refused_row
                            ? std::string("10.1.1.999")
                            : "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1),
                        i % 3 == 0 ? "" : "80, 8443"});
    return ImportTable{{"Name", "IP", "Ports"}, ImportRows(rows)};
}

// One target for each column of `server_table`, in the order of its headers.
const std::vector<ServerImportTarget> kServerMapping{
    {Kind::Name, 0, {}}, {Kind::IpAddress, 0, {}}, {Kind::Ports, 0, {}}};

/// What a store holds after an import, compared between the two ways of running it.
std::vector<std::string> stored(Store& store) {
    std::vector<std::string> lines;
    const std::vector<ServerRecord> servers = list_servers(store, false).value();
    for (const ServerRecord& s : servers)
        lines.push_back(std::to_string(s.id) + "|" + s.name + "|" + s.ip_address + "|" + s.ports);
    // The inventory is compared by its row count alone, as the last line, so a difference in its
    // contents would not show here.
    lines.push_back(
        std::to_string(store.db().query_int("SELECT count(*) FROM operational_inventory").value()));
    return lines;
}

struct StoreKind {
    const char* name;
    bool on_disk;
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const StoreKind& c, std::ostream* os) {
    *os << c.name;
}

// Gives a test as many separate stores of the chosen kind as it asks for. On disk, each call to
// `open` makes a new directory, so two stores in one test do not share a file.
class BackgroundImportTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    Store open() {
        if (!GetParam().on_disk)
            return open_memory_store().value();
        m_dirs.emplace_back(std::make_unique<test::TempDir>());
        return open_store_in(m_dirs.back()->path()).value();
    }
    // Held by the fixture, so the directories outlive the `Store` locals of a test body, which are
    // destroyed when the body returns.
    std::vector<std::unique_ptr<test::TempDir>> m_dirs;
};

// Off the calling thread, the import writes what it writes in place, reports from its own
// thread as it goes, and refuses with the same message.
TEST_P(BackgroundImportTest, WritesAndRefusesAsTheImportInPlaceDoes) {
    ServerImportDefaults defaults;
    defaults.ports = "443";
    defaults.environment = "Production";
    defaults.status = "Active";
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "written");
        // Row 377 lies between the reports at 300 and 400, so the refusal comes after some
        // progress has been told but before the end.
        const ImportTable table = server_table(420, refused ? std::optional(377) : std::nullopt);
        Store in_place = open();
        Store behind = open();
        const Result<std::uint64_t> expected =
            import_servers(in_place, table, kServerMapping, defaults);

        // The callback fills `told` and `threads` on the job's thread. These locals are declared
        // before `job`, so they are destroyed after it and its closures never hold dangling
        // references.
        std::mutex lock;
        std::vector<std::size_t> told;
        std::set<std::thread::id> threads;
        BackgroundImport job(
            [&](const ImportProgress& progress) {
                return import_servers(behind, table, kServerMapping, defaults, progress);
            },
            [&](std::size_t done, std::size_t total) {
                const std::scoped_lock held(lock);
                EXPECT_EQ(total, 420u);
                told.push_back(done);
                threads.insert(std::this_thread::get_id());
            });
        const Result<std::uint64_t> result = job.wait();
        EXPECT_TRUE(job.finished());
        // Both runs must agree on success before either value or error is read, since the branches
        // below take `*result` or `result.error()` on the strength of `expected` alone.
        ASSERT_EQ(result.has_value(), expected.has_value());
        ASSERT_EQ(expected.has_value(), !refused) << error_message(expected.error());
        if (expected) {
            EXPECT_EQ(*result, *expected);
            // Reports come at the start and after each 100 rows. The last one gives the exact
            // total, as 420 is no multiple of 100.
            EXPECT_EQ(told, (std::vector<std::size_t>{0, 100, 200, 300, 400, 420}));
        } else {
            EXPECT_EQ(error_message(result.error()), error_message(expected.error()));
            EXPECT_EQ(told, (std::vector<std::size_t>{0, 100, 200, 300}));
        }
        EXPECT_EQ(threads.size(), 1u);
        EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
        // Runs for the refused table too, where it compares what a failed import leaves in each
        // store.
        EXPECT_EQ(stored(behind), stored(in_place));
        EXPECT_FALSE(job.wait()) << "the result is given once";
    }
}

TEST_P(BackgroundImportTest, SitesImportBehindTheWindowToo) {
    Store store = open();
    const ImportTable table{
        {"Name", "URL"}, ImportRows(Rows{{"a", "https://a.example"}, {"b", "https://b.example"}})};
    // Read after `wait`, which has joined the thread that wrote it.
    std::size_t last_done = 0;
    BackgroundImport job(
        [&](const ImportProgress& progress) {
            return import_sites(
                store, table, {SiteImportTarget::Name, SiteImportTarget::Url},
                SiteImportDefaults{.environment = "production",
                                   .status = "Active",
                                   .purpose = {},
                                   .tags = {},
                                   .import_duplicate_policy = DuplicatePolicy::CreateNew},
                progress);
        },
        [&](std::size_t done, std::size_t) { last_done = done; });
    const Result<std::uint64_t> result = job.wait();
    ASSERT_TRUE(result) << error_message(result.error());
    EXPECT_EQ(*result, 2u);
    // Two rows are far fewer than the step of 100 seen with servers, so this count shows that the
    // closing report comes for small tables as well.
    EXPECT_EQ(last_done, 2u);
    EXPECT_EQ(list_sites(store, false).value().size(), 2u);
}

// The generator's text becomes part of each test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, BackgroundImportTest,
                         ::testing::Values(StoreKind{"memory", false}, StoreKind{"file", true}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace norva
