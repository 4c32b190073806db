/*
 * Runs site imports against an in-memory store and checks the returned count, the refusal text and
 * the records left behind. Tests hand rows and a column mapping to the fixture's helper, which
 * builds the table and passes it on with the shared defaults, then list the store to see the
 * effect. Defaults are changed before a run, and earlier imports in the same test stay in the
 * store, so later expectations depend on the order of steps.
 */
#include "import/site_import.hpp"

#include "sites/sites.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace norva {
namespace {

using T = SiteImportTarget;
using Rows = std::vector<std::vector<std::string>>;

std::string message_of(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

class SiteImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        // A fatal failure here makes GoogleTest skip the test body, so no test dereferences an
        // empty m_store.
        ASSERT_TRUE(opened);
        m_store.emplace(std::move(*opened));
        m_defaults.environment = "production";
        m_defaults.status = "Active";
    }
    Result<std::uint64_t> run(const Rows& rows,
                              std::vector<T> mapping = {T::Name, T::Url, T::Tags}) {
        std::vector<std::string> headers;
        // One header per mapping entry, so the two counts agree whatever mapping a test passes.
        for (std::size_t i = 0; i < mapping.size(); ++i)
            headers.push_back("h" + std::to_string(i));
        return import_sites(*m_store, ImportTable{headers, rows}, mapping, m_defaults);
    }
    std::vector<SiteRecord> sites() { return list_sites(*m_store, false).value(); }

    std::optional<Store> m_store;
    SiteImportDefaults m_defaults;
};

TEST_F(SiteImportTest, MappingChecks) {
    struct Case {
        std::vector<T> mapping;
        const char* message;
    };
    for (const auto& c : std::vector<Case>{
             {{T::Name, T::Skip, T::Skip}, "Map exactly one Name column and one URL column"},
             {{T::Name, T::Url, T::Url}, "Map exactly one Name column and one URL column"},
             {{T::Name, T::Url, T::Tags, T::Tags}, "Each site field can only be mapped once"}}) {
        auto result = run({{"a", "https://a.example", "x", "y"}}, c.mapping);
        ASSERT_FALSE(result);
        EXPECT_EQ(message_of(result.error()), c.message);
    }
    // Calls the import directly because run() cannot produce a mismatch: here one header meets two
    // mapping entries.
    auto result =
        import_sites(*m_store, ImportTable{{"a"}, Rows{{"b"}}}, {T::Name, T::Url}, m_defaults);
    EXPECT_EQ(message_of(result.error()), "Every source column needs a mapping");
}

TEST_F(SiteImportTest, ImportsWithDefaultsAndPolicy) {
    m_defaults.tags = "web";
    auto n = run({{"A", "https://a.example", ""}, {"B", "https://b.example", "x, y"}});
    ASSERT_TRUE(n) << message_of(n.error());
    EXPECT_EQ(*n, 2u);
    auto list = sites();
    ASSERT_EQ(list.size(), 2u);
    // The empty tags cell of A takes the default "web", while B's own "x, y" replaces the default
    // and is split and trimmed.
    EXPECT_EQ(list[0].tags, (std::vector<std::string>{"web"}));
    EXPECT_EQ(list[0].environment, "production");
    EXPECT_EQ(list[1].tags, (std::vector<std::string>{"x", "y"}));

    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    // The first URL matches site A despite its spaces and capitals. C is added and then renamed by
    // C2 within the same import, so three rows count but only one site is new.
    auto updated = run({{"A2", " https://A.EXAMPLE ", ""},
                        {"C", "https://c.example", ""},
                        {"C2", "https://c.example", ""}});
    ASSERT_TRUE(updated) << message_of(updated.error());
    EXPECT_EQ(*updated, 3u);
    list = sites();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "A2");
    EXPECT_EQ(list[2].name, "C2");

    m_defaults.import_duplicate_policy = DuplicatePolicy::SkipExisting;
    // Hiding B frees its URL: the row for A is skipped as existing, the one for B is imported,
    // giving 1.
    ASSERT_TRUE(hide_site(*m_store, list[1].id));
    EXPECT_EQ(run({{"x", "https://a.example", ""}, {"y", "https://b.example", ""}}).value(), 1u);
}

TEST_F(SiteImportTest, RefusedRowNamesItsRowAndKeepsNothing) {
    auto result = run({{"A", "https://a.example", ""}, {"", "https://b.example", ""}});
    ASSERT_FALSE(result);
    // Row numbers include the header line, so the second data row is row 3. The valid first row
    // must not remain either.
    EXPECT_TRUE(message_of(result.error()).starts_with("Row 3: ")) << message_of(result.error());
    EXPECT_TRUE(sites().empty());
}

// A name that would show as another ("web-exe.live" for the reversed "evil.exe").
TEST_F(SiteImportTest, ANameThatChangesTheTextDirectionIsARefusedRow) {
    // The literal is split before "exe" because a hex escape would otherwise swallow the "e" as
    // another digit.
    auto result = run({{"A", "https://a.example", ""},
                       {"web-\xE2\x80\xAE"
                        "exe.live\xE2\x80\xAC",
                        "https://b.example", ""}});
    ASSERT_FALSE(result);
    EXPECT_EQ(message_of(result.error()),
              "Row 3: Site name must not contain characters that change the text direction");
    EXPECT_TRUE(sites().empty());
}

} // namespace
} // namespace norva
