/*
 * Runs the site functions against an in-memory SQLite store opened anew for each test, then checks
 * comma splitting and the import's row message without a store. The fixture adds sites through
 * `save_site` and reads single columns back with its own SQL, so a test sees the stored text and
 * not what `list_sites` makes of it. Tests of refused writes look at both the error and the row,
 * since a refusal has to leave the table as it was. Hiding and restoring are followed through
 * `archived_at` and through the two lists.
 */
#include "sites/sites.hpp"

#include "db/store.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// The defaults pass validation, so a test that expects a refusal changes just the field it is
// about.
SiteInput site_input(std::string name, std::string url = "https://example.org") {
    SiteInput s;
    s.name = std::move(name);
    s.url = std::move(url);
    s.environment = "Production";
    s.status = "Active";
    s.purpose = "";
    s.tags = {"docs"};
    return s;
}

/// What a refusal says: the carried text of a store rule, otherwise the user message.
std::string message_of(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

class SitesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << error_message(opened.error());
        // A failed ASSERT above returns before this line, and GoogleTest then skips the test body,
        // so `store()` is not reached with an empty optional.
        m_store.emplace(std::move(*opened));
    }

    Store& store() { return *m_store; }
    sql::Db& db() { return m_store->db(); }

    // A failed save is recorded and yields 0, and the test goes on. The message after `<<` is
    // evaluated only on failure, when there is an error to read.
    std::int64_t add_site(const std::string& name, const std::string& url = "https://a.example") {
        auto id = save_site(store(), std::nullopt, site_input(name, url));
        EXPECT_TRUE(id) << error_message(id.error());
        return id.value_or(0);
    }

    // The column name is joined into the SQL because SQLite cannot bind identifiers; the id is
    // bound. The cast lets numbers compare as text, so position 0 reads as "0". A NULL reads as
    // "<missing>", just as an absent row does.
    std::string field(std::int64_t site, const std::string& column) {
        return db()
            .query_text("SELECT CAST(" + column + " AS TEXT) FROM sites WHERE id = ?1", site)
            .value_or("<missing>");
    }

    // Keeps the order of the listing, so comparing the ids also checks the sorting. `hidden` picks
    // which of the two lists is read.
    std::vector<std::int64_t> ids(bool hidden) {
        std::vector<std::int64_t> out;
        auto list = list_sites(store(), hidden);
        EXPECT_TRUE(list);
        for (const auto& s : list.value_or(std::vector<SiteRecord>{}))
            out.push_back(s.id);
        return out;
    }

  private:
    std::optional<Store> m_store;
};

TEST_F(SitesTest, SaveWritesTheNormalisedSiteAtTheEnd) {
    auto input = site_input("  Docs  ", " https://docs.example ");
    // Trimming gives "wiki", "WIKI", "" and "team". The second repeats the first apart from case
    // and the third is blank, so "wiki, team" is stored, in the first spelling.
    input.tags = {" wiki ", "WIKI", "", "team"};
    auto id = save_site(store(), std::nullopt, input);
    ASSERT_TRUE(id) << error_message(id.error());
    EXPECT_EQ(field(*id, "position"), "0");
    EXPECT_EQ(field(*id, "name"), "Docs");
    EXPECT_EQ(field(*id, "url"), "https://docs.example");
    EXPECT_EQ(field(*id, "purpose"), ""); // a site keeps an empty purpose
    EXPECT_EQ(field(*id, "tags"), "wiki, team");

    ASSERT_TRUE(hide_site(store(), *id));
    EXPECT_EQ(field(add_site("next"), "position"), "1"); // hidden sites keep their place
}

TEST_F(SitesTest, RefusedInputWritesNothing) {
    // Only the upper-case scheme is wrong here: the prefix check is case-sensitive and a save does
    // not lower it.
    auto id = save_site(store(), std::nullopt, site_input("Docs", "HTTPS://docs.example"));
    ASSERT_FALSE(id);
    ASSERT_TRUE(id.error().is<errors::Validation>());
    EXPECT_EQ(id.error().as<errors::Validation>().error,
              ValidationError{SiteValidationError::InvalidUrl});
    EXPECT_EQ(db().query_int("SELECT count(*) FROM sites"), 0);
}

TEST_F(SitesTest, ListingSeparatesStatesInPositionOrderAndSplitsTags) {
    auto a = add_site("a");
    auto b = add_site("b");
    auto c = add_site("c");
    // Written past `save_site`, which would tidy the tags first. The text splits into "", "x", "
    // ", "y" and "", and the listing drops the blank pieces, leaving x and y.
    ASSERT_TRUE(db().run("UPDATE sites SET tags = ',x, ,y,' WHERE id = ?1", c));
    ASSERT_TRUE(hide_site(store(), b));
    EXPECT_EQ(ids(false), (std::vector<std::int64_t>{a, c}));
    EXPECT_EQ(ids(true), (std::vector<std::int64_t>{b}));

    auto active = list_sites(store(), false);
    ASSERT_TRUE(active);
    // `c` was added last and so has the highest position, which makes it the last active site.
    EXPECT_EQ(active->back().tags, (std::vector<std::string>{"x", "y"}));

    // Restoring puts the site back at its old place.
    ASSERT_TRUE(restore_site(store(), b));
    EXPECT_EQ(ids(false), (std::vector<std::int64_t>{a, b, c}));
    EXPECT_TRUE(list_sites(store(), true)->empty());
}

TEST_F(SitesTest, HideAndRestoreAreIdempotent) {
    auto id = add_site("a");
    ASSERT_TRUE(restore_site(store(), id)); // active already
    EXPECT_EQ(field(id, "archived_at"), "<missing>");
    ASSERT_TRUE(hide_site(store(), id));
    auto hidden_at = field(id, "archived_at");
    ASSERT_TRUE(hide_site(store(), id));
    // The second hide succeeds but must keep the first time, not stamp a new one.
    EXPECT_EQ(field(id, "archived_at"), hidden_at);
}

TEST_F(SitesTest, EditOfAHiddenOrMissingSiteIsRefusedAndChangesNothing) {
    auto id = add_site("Docs");
    ASSERT_TRUE(hide_site(store(), id));
    // The first id exists but is hidden, the second was not inserted; both get the same message,
    // so a caller cannot tell them apart by it.
    for (std::int64_t target : {id, id + 100}) {
        SCOPED_TRACE(target);
        auto saved = save_site(store(), target, site_input("Renamed"));
        ASSERT_FALSE(saved);
        EXPECT_EQ(message_of(saved.error()), "Site is hidden or no longer exists");
    }
    // The cell path has to refuse a hidden site too; field 0 is the name, checked below to be
    // still "Docs".
    auto cell = save_site_cell(store(), id, 0, "Renamed");
    ASSERT_FALSE(cell);
    EXPECT_EQ(message_of(cell.error()), "Site is hidden or no longer exists");
    EXPECT_EQ(field(id, "name"), "Docs");
    // An edit that stores the same values still changes its row, so it is not refused.
    ASSERT_TRUE(restore_site(store(), id));
    EXPECT_EQ(save_site(store(), id, site_input("Docs")), id);
}

TEST_F(SitesTest, CellsSaveTheWholeSiteAgain) {
    auto id = add_site("Docs");
    struct Case {
        std::size_t field;
        std::string value;
        const char* column;
        std::string expected; // stored text, or the refusal message
        bool refused;
    };
    // The cases run in order on one site, each on top of what the earlier ones stored. Fields 0 to
    // 5 are name, URL, environment, status, purpose and tags; 6 lies past the last and is refused.
    // In the tags case the blanks go and "A" repeats "a", which leaves "a, b". For a refused case
    // the column only labels the trace.
    const std::vector<Case> cases = {
        {0, " Handbook ", "name", "Handbook", false},
        {1, "  https://handbook.example  ", "url", "https://handbook.example", false},
        {1, "handbook.example", "url", "Enter a URL beginning with http:// or https://", true},
        {2, "Staging", "environment", "Staging", false},
        {3, "Retired", "status", "Retired", false},
        {4, " reference ", "purpose", "reference", false},
        {5, "a, ,A,b,,", "tags", "a, b", false},
        {6, "x", "tags", "Unknown site column", true},
    };
    for (const auto& c : cases) {
        // The parentheses make a std::string first; without them two character pointers would be
        // added, which does not compile.
        SCOPED_TRACE(c.column + (": " + c.value));
        auto saved = save_site_cell(store(), id, c.field, c.value);
        if (c.refused) {
            ASSERT_FALSE(saved);
            EXPECT_EQ(message_of(saved.error()), c.expected);
        } else {
            ASSERT_TRUE(saved) << error_message(saved.error());
            EXPECT_EQ(field(id, c.column), c.expected);
        }
    }
    EXPECT_EQ(field(id, "url"), "https://handbook.example"); // the refused URL left it alone
}

TEST_F(SitesTest, CellEditOfAMissingSiteIsADatabaseFailure) {
    // The store is empty, so there is no row to read the other fields from. This differs from the
    // hidden site above, whose cell edit is refused with the rule's own text.
    auto saved = save_site_cell(store(), 42, 0, "x");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Database>());
}

TEST(SplitOnCommas, KeepsPiecesAsTheyAre) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"one", {"one"}},
        {" a , b ", {" a ", " b "}},
        {",,", {"", "", ""}},
    };
    // Splitting neither trims nor drops anything: n commas give n + 1 pieces, so ",," gives three
    // empty ones and empty text gives one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_on_commas(c.text), c.pieces);
    }
}

TEST(SiteImportRowError, NamesTheSheetRow) {
    // The index counts from zero, while the message gives the sheet's row: index 0 is reported as
    // row 2.
    auto e = site_import_row_error(0, SiteValidationError::EmptyName);
    ASSERT_TRUE(e.is<errors::InvalidImport>());
    EXPECT_EQ(message_of(e), "Row 2: Site name is required");
}

} // namespace
} // namespace norva
