/*
 * Runs the inventory CSV export against a fixture database and checks the bytes, lines or names it
 * leaves on disk. A test first stores entries, hosts and responsibility records, then exports to a
 * path in a temporary folder, then reads that file back through the fixture's helpers, so the
 * readers make sense only after an export has succeeded. Expected cells are spelled out literally,
 * which pins column order, quoting and the guard against spreadsheet formulas. The filters are
 * checked against fixed lists of names and against the listing the inventory page builds from the
 * same store. The last tests make the export fail and check what is left in the folder.
 */
#include "export/inventory_export.hpp"

#include "platform/credential_protection.hpp"
#include "support/inventory_fixture.hpp"
#include "support/temp_dir.hpp"
#include "tables/inventory_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace norva {
namespace {

using test::outcome;

// The header with its line ending serves both as the whole file expected when nothing is listed
// and as the prefix the line reader skips.
const std::string kHeaderLine = std::string(kInventoryCsvHeader) + "\r\n";

// Kind 0 selects services and kind 1 domains. A server id of 0 means no server filter, and
// show_hidden switches to the hidden entries instead of adding them to the visible ones.
InventoryExportFilter listing(std::int32_t kind, std::string search = {},
                              std::int64_t server_id = 0, bool show_hidden = false) {
    return {kind, std::move(search), server_id, show_hidden};
}

class InventoryExportTest : public test::InventoryFixture {
  protected:
    /// An entry written straight into the table, so any text can be stored.
    std::int64_t put(std::int32_t kind, const Details& details, bool hidden = false,
                     std::vector<std::int64_t> hosts = {}) {
        // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros return
        // without a value, which a function returning an id cannot do.
        EXPECT_TRUE(db().run("INSERT INTO operational_inventory (kind, data, hidden) "
                             "VALUES (?1, ?2, ?3)",
                             kind, serialize_details(details), hidden));
        // Read before the host rows go in: an insert into another rowid table would replace the
        // connection's last rowid.
        const std::int64_t id = db().last_insert_rowid();
        for (const std::int64_t server : hosts)
            EXPECT_TRUE(db().run("INSERT INTO operational_hosts (inventory_id, server_id) "
                                 "VALUES (?1, ?2)",
                                 id, server));
        return id;
    }

    // Gives the number of entries written, or the error. The tests that pass no filter store
    // services only.
    Result<std::int64_t> run_export(const InventoryExportFilter& filter = {}) {
        return export_inventory_csv(store(), m_path, filter);
    }

    /// The exported lines after the header, without their CR LF.
    std::vector<std::string> exported_lines() {
        const std::string text = test::read_file(m_path);
        // A file shorter than the header fails here and then yields no lines, since the loop below
        // starts past its end.
        EXPECT_TRUE(text.starts_with(kHeaderLine));
        std::vector<std::string> lines;
        std::size_t at = kHeaderLine.size();
        while (at < text.size()) {
            // Only the CR LF pair ends a line, so a lone line feed or carriage return inside a
            // quoted field stays in its line. A value holding the pair itself would be split in
            // two.
            const std::size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "last line without CR LF";
            // Without this break, npos + 2 would wrap round to 1 and the loop would start over
            // from the top of the file without end.
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    /// The second field (the name) of each exported line, quotes removed.
    std::vector<std::string> exported_names() {
        std::vector<std::string> names;
        for (const std::string& line : exported_lines()) {
            // The first comma followed by a quote closes the kind field. In "Service","alpha" it
            // is at index 9, so the name starts at 11 and ends before the quote at 16. A name with
            // a quote in it would be cut short at that quote, so tests with such names compare
            // whole lines.
            const std::size_t start = line.find(",\"") + 2;
            names.push_back(line.substr(start, line.find('"', start) - start));
        }
        return names;
    }

    // Must stay declared before m_path, whose initializer uses it; members are initialized in
    // declaration order.
    test::TempDir m_dir;
    std::filesystem::path m_path = m_dir / "norva-inventory.csv";
};

TEST_F(InventoryExportTest, NothingListedWritesTheHeaderAlone) {
    // A domain is stored so that the empty result comes from the kind filter and not from an empty
    // table.
    put(1, named("example.org"));
    auto rows = run_export(listing(0));
    ASSERT_TRUE(rows) << outcome(rows);
    EXPECT_EQ(*rows, 0);
    EXPECT_EQ(test::read_file(m_path), kHeaderLine);
}

// Fields 6 to 10 are expected empty because the entry sets none of them; the domain test below
// fills 7 and 9.
TEST_F(InventoryExportTest, WritesAllTwentyFourFieldsOfAnEntry) {
    const std::int64_t web = add_server("web-01", "10.0.0.1");
    const std::int64_t old = add_server("old-01", "10.0.0.2", true);
    const std::int64_t db1 = add_server("db-01", "10.0.0.3");
    Details d;
    d.name = "Billing API";
    d.address = "billing.internal";
    d.version = "3.1";
    d.ports = "8443";
    d.tags = "billing, api";
    // Each quote is doubled in the cell while the line feed is written as it is, so this one entry
    // spans two lines of text.
    d.notes = "Call \"ops\"\nfirst";
    d.protocol = "HTTPS";
    d.transport = "TCP";
    // Read back as "Pending" in field 17; an entry without the flag reads "Confirmed".
    d.pending_confirmation = true;
    // A hidden host and one that is gone are left out; the others keep host id order.
    const std::int64_t id = put(0, d, false, {db1, old, web});
    // Set by hand because put() fills only kind, data and hidden. The responsibility record below
    // has a date with a time, and the expected line shows the bare date only.
    ASSERT_TRUE(db().run("UPDATE operational_inventory SET verified_at = '2026-11-02' "
                         "WHERE id = ?1",
                         id));
    // The record is tied to the entry by the type 'service' and the entry's id. Its documentation
    // state 3 becomes "Link available", and verified_by fills the last field.
    ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data, "
                         "verified_at, verified_by) VALUES ('service', ?1, ?2, "
                         "'2026-11-02 10:00:00', 'Dana')",
                         id,
                         serialize_asset_context({"Ana", "Ben", "Production",
                                                  "https://docs.example/billing", 3, "CMDB"})));

    auto rows = run_export();
    ASSERT_TRUE(rows) << outcome(rows);
    EXPECT_EQ(*rows, 1);
    EXPECT_EQ(test::read_file(m_path),
              kHeaderLine +
                  "\"Service\",\"Billing API\",\"billing.internal\",\"3.1\",\"8443\",\"\",\"\","
                  "\"\",\"\",\"\",\"web-01, db-01\",\"billing, api\",\"Call \"\"ops\"\"\nfirst\","
                  "\"2026-11-02\",\"HTTPS\",\"TCP\",\"Pending\",\"Ana\",\"Ben\",\"Production\","
                  "\"Link available\",\"https://docs.example/billing\",\"CMDB\",\"Dana\"\r\n");
}

// An import can bring two servers of one name: the Servers cell tells them apart by their
// address, as the window's lists do, and leaves a name no other active server bears plain (a
// hidden namesake is not listed, so it is no twin).
TEST_F(InventoryExportTest, TwinServersAreNamedWithTheirAddress) {
    const std::int64_t first = add_server("web-01", "10.0.0.1");
    // Differs from the first name in case only, and still counts as its twin: both are expected
    // with their address.
    const std::int64_t second = add_server("WEB-01", "10.0.0.9");
    const std::int64_t db1 = add_server("db-01", "10.0.0.3");
    add_server("db-01", "10.0.0.4", true);
    Details d;
    d.name = "Shop";
    put(0, d, false, {first, second, db1});

    auto rows = run_export(listing(0, "web-01"));
    ASSERT_TRUE(rows) << outcome(rows);
    // Both web-01 hosts match the search, yet the entry is to be written once.
    ASSERT_EQ(*rows, 1) << "the search still finds the entry by its hosts' names";
    const std::vector<std::string> lines = exported_lines();
    ASSERT_EQ(lines.size(), 1u);
    // The comma and quote at either end pin the whole cell, so an extra host or an address after
    // db-01 would fail the match.
    EXPECT_NE(lines[0].find(",\"web-01 · 10.0.0.1, WEB-01 · 10.0.0.9, db-01\","), std::string::npos)
        << lines[0];
}

// With no asset_context row the entry is still exported: the documentation status reads "Not
// recorded" and the other responsibility fields are empty.
TEST_F(InventoryExportTest, DomainWithoutResponsibilityRecord) {
    Details d = named("example.org");
    d.registrar = "Registrar Inc";
    d.expires = "2027-05-01";
    put(1, d);
    ASSERT_TRUE(run_export(listing(1)));
    EXPECT_EQ(exported_lines(),
              std::vector<std::string>{
                  "\"Domain\",\"example.org\",\"\",\"\",\"\",\"\",\"Registrar Inc\",\"\","
                  "\"2027-05-01\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Confirmed\",\"\",\"\",\"\","
                  "\"Not recorded\",\"\",\"\",\"\""});
}

TEST_F(InventoryExportTest, DocumentationStatusWords) {
    // The states 0 to 3 have words of their own; 7 and -1 stand for values outside that range,
    // which fall back to the word for 0.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "Not recorded"},   {1, "Unknown"},      {2, "Not applicable"},
        {3, "Link available"}, {7, "Not recorded"}, {-1, "Not recorded"}};
    for (const auto& [state, word] : cases) {
        const std::int64_t id = put(0, named("svc" + std::to_string(state)));
        AssetContext context;
        context.documentation_state = state;
        ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data) "
                             "VALUES ('service', ?1, ?2)",
                             id, serialize_asset_context(context)));
    }
    ASSERT_TRUE(run_export());
    const std::vector<std::string> lines = exported_lines();
    ASSERT_EQ(lines.size(), cases.size());
    // Newest first: the last case is the first line.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(lines[cases.size() - 1 - i].find(",\"" + cases[i].second + "\","),
                  std::string::npos)
            << "state " << cases[i].first;
}

// The names are in the order the file must have them, newest entry first, as they are compared as
// a list.
struct FilterCase {
    std::string label;
    InventoryExportFilter filter;
    std::vector<std::string> names;
};

TEST_F(InventoryExportTest, ListsWhatThePageFiltersList) {
    const std::int64_t web = add_server("web-01", "10.0.0.1");
    const std::int64_t hidden_server = add_server("Vault-Box", "10.0.0.9", true);
    put(0, named("alpha"), false, {web});
    put(0, named("bravo"), true, {web});
    put(1, named("charlie.example"));
    put(1, named("delta.example"), true);
    Details echo = named("echo");
    // A capital sigma at the end of a word has a lower-case form of its own. The stored ΟΔΟΣ and
    // the searched οδοΣ meet only if both are lowered by the same rule, and lowering ASCII alone
    // would leave them different.
    echo.notes = "ΟΔΟΣ upkeep";
    // Its only host is hidden, so the searches and the server filter that name that host can find
    // nothing but this entry.
    const std::int64_t echo_id = put(0, echo, false, {hidden_server});
    ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data) "
                         "VALUES ('service', ?1, ?2)",
                         echo_id, serialize_asset_context({"Zoë Quinn", "", "", "", 0, ""})));

    // Blanks around a search are dropped, so " WEB-01 " finds alpha and a search of blanks alone
    // filters nothing. Searching for a field name or for "false" must find nothing, which keeps
    // the match on the values and off the stored text around them.
    const std::vector<FilterCase> cases = {
        {"visible services, newest first", listing(0), {"echo", "alpha"}},
        {"hidden services", listing(0, "", 0, true), {"bravo"}},
        {"visible domains", listing(1), {"charlie.example"}},
        {"hidden domains", listing(1, "", 0, true), {"delta.example"}},
        {"server filter", listing(0, "", web), {"alpha"}},
        {"hidden server filter", listing(0, "", hidden_server), {"echo"}},
        {"blank search", listing(0, " \t "), {"echo", "alpha"}},
        {"active host name in capitals", listing(0, " WEB-01 "), {"alpha"}},
        {"hidden host as the page names it", listing(0, "vault-box [hidden]"), {"echo"}},
        {"active host's address", listing(0, "10.0.0.1"), {"alpha"}},
        {"host as the page's cell reads it", listing(0, "web-01 (10.0.0.1)"), {"alpha"}},
        {"responsibility owner", listing(0, "ZOË"), {"echo"}},
        {"full Unicode lowering", listing(0, "οδοΣ"), {"echo"}},
        {"no field name of the stored form", listing(0, "pending_confirmation"), {}},
        {"no literal of the stored form", listing(0, "false"), {}},
        {"no match", listing(0, "nothing like it"), {}},
    };
    for (const FilterCase& c : cases) {
        auto rows = run_export(c.filter);
        ASSERT_TRUE(rows) << c.label << ": " << outcome(rows);
        // The returned count and the names in the file are checked separately, so a count that
        // disagrees with what was written is caught.
        EXPECT_EQ(*rows, static_cast<std::int64_t>(c.names.size())) << c.label;
        EXPECT_EQ(exported_names(), c.names) << c.label;
    }
}

// The page and the export list by one rule: for each search and filter, the export writes
// exactly the entries the page lists, newest first. A host unnamed in the store is searched by
// the name the page gives it.
TEST_F(InventoryExportTest, WritesTheRowsThePageListsForTheSameSearch) {
    const std::int64_t web = add_server("web-01", "10.0.0.1");
    const std::int64_t twin = add_server("web-01", "10.0.7.7");
    const std::int64_t unnamed = add_server("", "192.0.2.40");
    const std::int64_t gone = add_server("old-box", "10.0.0.9", true);
    put(0, named("alpha"), false, {web});
    // Has one active and one hidden host, so it is found by the active one's address as well as by
    // "old-box" or "[hidden]".
    put(0, named("bravo"), false, {twin, gone});
    put(0, named("charlie"), false, {unnamed});
    put(0, named("delta"), true, {web});
    put(1, named("echo.example"), false, {twin});

    const std::vector<InventoryExportFilter> filters = {
        listing(0, "10.0.7.7"),   listing(0, "(10.0.0.1)"), listing(0, "web-01"),
        listing(0, "192.0.2.40"), listing(0, "[hidden]"),   listing(0, "old-box"),
        listing(1, "10.0.7.7"),   listing(0, "web", twin),  listing(0, "10.0.0.1", 0, true),
        listing(0, "Missing"),
    };
    // Loaded once with the default input and narrowed for each filter below, which holds because
    // the loop changes nothing in the store.
    auto data = load_inventory_page(store(), InventoryPageInput{});
    ASSERT_TRUE(data) << outcome(data);
    const std::vector<PreparedInventoryEntry> prepared = prepare_inventory_entries(*data);
    for (const InventoryExportFilter& filter : filters) {
        InventoryPageInput input;
        input.tab_kind = filter.kind;
        input.search = filter.search;
        input.server_filter = filter.server_id;
        input.show_hidden = filter.show_hidden;
        std::vector<std::string> page;
        // The listing holds indexes into data->entries in page order, so the comparison below
        // covers order as well as content.
        for (const std::size_t place : build_inventory_listing(*data, prepared, input).listed)
            page.push_back(data->entries[place].details.name);

        auto rows = run_export(filter);
        ASSERT_TRUE(rows) << filter.search << ": " << outcome(rows);
        EXPECT_EQ(exported_names(), page) << "search \"" << filter.search << "\"";
        // Two empty lists would agree without proving anything, so only "Missing" may list
        // nothing. A new filter here has to match an entry.
        EXPECT_FALSE(page.empty() && filter.search != "Missing")
            << "search \"" << filter.search << "\" lists nothing on the page";
    }
}

// Each value is an entry's name, the line's second field (after the kind).
TEST_F(InventoryExportTest, QuotesFieldsAndGuardsFormulas) {
    // `field` is the cell as it stands in the file, with its outer quotes.
    struct FieldCase {
        const char* label;
        std::string value;
        std::string field;
    };
    // A value gets a leading apostrophe when its first character after any blanks, tabs or line
    // breaks is =, +, - or @. Quotes are then doubled and the cell is wrapped: ="x" becomes '="x",
    // then '=""x"", then "'=""x""". A quote in first place counts as ordinary text, so "=x" gets
    // no apostrophe.
    const std::vector<FieldCase> cases = {
        {"empty", "", "\"\""},
        {"letter", "alpha", "\"alpha\""},
        {"equals", "=1+1", "\"'=1+1\""},
        {"plus", "+31 20", "\"'+31 20\""},
        {"minus", "-5", "\"'-5\""},
        {"at", "@SUM(A1)", "\"'@SUM(A1)\""},
        {"blanks then minus", "  -x", "\"'  -x\""},
        {"tab then equals", "\t=cmd", "\"'\t=cmd\""},
        {"carriage return then plus", "\r+1", "\"'\r+1\""},
        {"line feed then at", "\n@x", "\"'\n@x\""},
        {"tab then letter", "\tplain", "\"\tplain\""},
        {"only blanks", "  \t", "\"  \t\""},
        {"formula sign inside", "a=b-c", "\"a=b-c\""},
        {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"guarded with quotes", "=\"x\"", "\"'=\"\"x\"\"\""},
        {"quote first", "\"=x\"", "\"\"\"=x\"\"\""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case so that the file holds a single line, the one under test.
        ASSERT_TRUE(db().run("DELETE FROM operational_inventory"));
        put(0, named(c.value));
        ASSERT_TRUE(run_export());
        const std::vector<std::string> lines = exported_lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string start = "\"Service\"," + c.field + ",";
        // Compares the start of the line, not exported_names(), because some values contain quotes
        // and that helper stops at the first one.
        EXPECT_EQ(lines[0].substr(0, start.size()), start);
    }
}

TEST_F(InventoryExportTest, GuardsFormulasInEveryColumn) {
    // The server's name comes from another table than the entry's own text and has to be guarded
    // in the Servers cell too.
    const std::int64_t server = add_server("=cmd|'/c calc'!A0", "10.0.0.1");
    Details d = named("=HYPERLINK(\"http://x\")");
    d.notes = " -2+3";
    d.tags = "@risk";
    put(0, d, false, {server});
    ASSERT_TRUE(run_export());
    const std::vector<std::string> lines = exported_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("\"Service\",\"'=HYPERLINK(\"\"http://x\"\")\","));
    // Servers, tags and notes are neighbouring columns, so one search covers all three. The blank
    // before -2+3 is kept, after the apostrophe.
    EXPECT_NE(lines[0].find(",\"'=cmd|'/c calc'!A0\",\"'@risk\",\"' -2+3\","), std::string::npos);
}

TEST_F(InventoryExportTest, NeverWritesTheAccessAccount) {
    const std::int64_t id = add_service("vault");
    ASSERT_TRUE(save(id, 0, named("vault"), {},
                     ReplaceCredentials{test::sealed_account("admin-user", "s3cret-pw")}));
    add_service("plain");
    auto rows = run_export(listing(0, "vault"));
    ASSERT_TRUE(rows) << outcome(rows);
    // The absence checks below mean something only if the entry with the account was written,
    // which this count shows; "plain" is left out by the search.
    EXPECT_EQ(*rows, 1);
    const std::string text = test::read_file(m_path);
    EXPECT_EQ(text.find("admin-user"), std::string::npos);
    // Looks for the start of the password only, so a cut-off copy would be found as well.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find(test::FakeCredentialProtector::kMarker), std::string::npos);
}

TEST_F(InventoryExportTest, ReplacesAnEarlierFileWholeAndLeavesNoTemporaryFile) {
    // Far longer than the new export, so any tail left from the old content would show up as a
    // last line without CR LF.
    test::write_file(m_path, std::string(100000, 'x'));
    put(0, named("alpha"));
    ASSERT_TRUE(run_export());
    EXPECT_EQ(exported_names(), std::vector<std::string>{"alpha"});
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(m_dir.path()))
        files.push_back(item.path().filename().string());
    // The folder must hold the export alone; a temporary file left beside it would add a second
    // name.
    EXPECT_EQ(files, std::vector<std::string>{"norva-inventory.csv"});
}

TEST_F(InventoryExportTest, UnwritableFileIsReportedWithTheSystemReason) {
    put(0, named("alpha"));
    // The folder "missing" is never created, so the system refuses the path, and its own wording
    // must follow the colon.
    auto rows = export_inventory_csv(store(), m_dir / "missing" / "out.csv", {});
    ASSERT_FALSE(rows);
    EXPECT_EQ(outcome(rows), "Could not write CSV export: No such file or directory");

    // A folder in the file's place stays a folder.
    std::filesystem::create_directory(m_dir / "taken.csv");
    EXPECT_FALSE(export_inventory_csv(store(), m_dir / "taken.csv", {}));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "taken.csv"));
    // The one item is taken.csv: neither failed export may leave a temporary file or create the
    // "missing" folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(InventoryExportTest, FailedListingLeavesTheEarlierFileUntouched) {
    test::write_file(m_path, "earlier export");
    // Written past put(), which would serialize valid details. The entry can be selected but its
    // data cannot be parsed.
    ASSERT_TRUE(db().run("INSERT INTO operational_inventory (kind, data) VALUES (0, 'not json')"));
    auto rows = run_export();
    ASSERT_FALSE(rows);
    EXPECT_TRUE(rows.error().is<errors::Json>());
    // Holds only if the listing is read and parsed before the target is touched, so that order has
    // to be kept in the export.
    EXPECT_EQ(test::read_file(m_path), "earlier export");
}

} // namespace
} // namespace norva
