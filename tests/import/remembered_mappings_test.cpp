/*
 * Saves a column mapping under a file's header row in an in-memory store, then recalls it with the
 * same or altered headers and compares the two. Server recalls also take the current custom
 * columns, because a saved mapping can point at a column by id. Site mappings go through their own
 * pair of calls on the same store.
 */
#include "import/remembered_mappings.hpp"

#include "servers/servers.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

class RememberedMappingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        // A failed open must stop here, since the next line dereferences the result and every test
        // dereferences m_store.
        ASSERT_TRUE(opened);
        m_store.emplace(std::move(*opened));
    }
    // Read afresh on each call, so a recall is given the columns as they stand at that moment.
    std::vector<CustomColumn> columns() { return list_custom_columns(*m_store).value(); }
    std::optional<Store> m_store;
};

TEST_F(RememberedMappingsTest, OffersTheLastMappingForTheSameHeaderRowOnly) {
    // The column must exist before the recall: a mapping to an id missing from columns() comes
    // back as a default target, not as saved.
    const std::int64_t owner =
        save_custom_column(*m_store, std::nullopt, "Owner", "text", "").value();
    const std::vector<std::string> headers{"Host", "Address", "Who", "Note"};
    // One target per header, in header order. The last name holds a percent sign, a space and a
    // line break, which must all survive being stored.
    const std::vector<ServerImportTarget> mapping{{Kind::Name, 0, {}},
                                                  {Kind::IpAddress, 0, {}},
                                                  ServerImportTarget::existing(owner),
                                                  ServerImportTarget::new_column("100% odd\nname")};
    ASSERT_TRUE(remember_server_mapping(*m_store, headers, mapping));

    struct Case {
        std::vector<std::string> headers;
        bool offered;
    };
    const std::vector<Case> cases{
        {{" host", "ADDRESS ", "who", "Note"}, true}, // trimmed and case-blind
        {{"Host", "Address", "Who"}, false},          // a column fewer
        {{"Address", "Host", "Who", "Note"}, false},  // the same headers in another order
        {{"Host", "Address", "Who", "Notes"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers.size());
        auto recalled = recall_server_mapping(*m_store, c.headers, columns());
        EXPECT_EQ(recalled.has_value(), c.offered);
        // An offer that should not exist has already failed above, so its content is not compared.
        if (recalled && c.offered) {
            EXPECT_EQ(*recalled, mapping);
            EXPECT_EQ(recalled->back().column_name, "100% odd\nname");
        }
    }

    // A later import of the same headers replaces the offer.
    std::vector<ServerImportTarget> later = mapping;
    // Only the first target differs, so equality with the later mapping shows that the earlier one
    // is no longer returned.
    later[0] = {Kind::Skip, 0, {}};
    ASSERT_TRUE(remember_server_mapping(*m_store, headers, later));
    EXPECT_EQ(recall_server_mapping(*m_store, headers, columns()), later);
}

TEST_F(RememberedMappingsTest, AColumnNoLongerVisibleIsOfferedAsSkip) {
    const std::vector<std::string> headers{"IP", "Owner"};
    // No column with id 77 is saved here, yet remembering must succeed; the recall turns that
    // target into a default one and keeps the IP address target.
    ASSERT_TRUE(remember_server_mapping(
        *m_store, headers, {{Kind::IpAddress, 0, {}}, ServerImportTarget::existing(77)}));
    EXPECT_EQ(recall_server_mapping(*m_store, headers, columns()),
              (std::vector<ServerImportTarget>{{Kind::IpAddress, 0, {}}, {}}));
}

TEST_F(RememberedMappingsTest, SiteMappingsAreKeptApartFromServerMappings) {
    const std::vector<std::string> headers{"Name", "URL"};
    ASSERT_TRUE(
        remember_site_mapping(*m_store, headers, {SiteImportTarget::Name, SiteImportTarget::Url}));
    EXPECT_EQ(recall_site_mapping(*m_store, headers),
              (std::vector<SiteImportTarget>{SiteImportTarget::Name, SiteImportTarget::Url}));
    EXPECT_FALSE(recall_server_mapping(*m_store, headers, columns()));
    // One target for two headers is refused.
    EXPECT_FALSE(remember_site_mapping(*m_store, headers, {SiteImportTarget::Name}));
}

} // namespace
} // namespace norva
