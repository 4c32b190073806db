/*
 * Checks the conversion of stored server and site records into grid rows, then the reading of
 * those rows as cell texts. One sample server with a different text in each field feeds most
 * server tests, so a value copied to the wrong place shows up. The conversions are called with
 * both a named record and a temporary, and both must give the same row.
 */
#include "tables/row_conversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The records are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

// The id is above 2,147,483,647, so it would not survive a 32-bit signed field. The spaces around
// the name and the empty middle custom value must come through unchanged.
ServerRecord distinct_server() {
    return ServerRecord{.id = 3'000'000'000,
                        .name = " name ",
                        .tags = {"a", "b"},
                        .ip_address = "ip",
                        .ports = "22, 443",
                        .environment = "env",
                        .status = "status",
                        .purpose = "purpose",
                        .custom_values = {"c1", "", "c3"}};
}

TEST(RowConversion, ServerRowCopiesEachFieldToItsPlace) {
    const ServerRowData expected{.environment = "env",
                                 .ip_address = "ip",
                                 .name = " name ",
                                 .ports = "22, 443",
                                 .purpose = "purpose",
                                 .status = "status",
                                 .tags = "a, b",
                                 .custom_values = {"c1", "", "c3"},
                                 .extra_cells = {},
                                 .id = 3'000'000'000,
                                 .port_count = 2};
    const ServerRecord server = distinct_server();
    EXPECT_EQ(server_row_from_record(server), expected);
    EXPECT_EQ(server_row_from_record(distinct_server()), expected) << "moving form";
    ServerRecord no_tags = distinct_server();
    no_tags.tags.clear();
    EXPECT_EQ(server_row_from_record(no_tags).tags, "");
}

TEST(RowConversion, PortCountCountsPiecesThatAreNotBlank) {
    // "22,,443, " splits into four pieces, of which the empty one and the blank one do not count,
    // giving 2. The bytes C2 A0 are a no-break space in UTF-8, which counts as blank too.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"22, 443", 2}, {"22,,443, ", 2},      {"", 0},  {" , ,", 0}, {"22", 1},
        {"a,b,c", 3},   {"22,\xC2\xA0,80", 2}, {",", 0},
    };
    for (const auto& [ports, expected] : cases) {
        SCOPED_TRACE("\"" + ports + "\"");
        EXPECT_EQ(server_port_count(ports), expected);
    }
}

TEST(RowConversion, SiteRowJoinsTagsAndKeepsTheWholeId) {
    // One more than the largest 32-bit signed value, so a narrowed id would come out different.
    const SiteRecord site{.id = 2'147'483'648,
                          .name = "Portal",
                          .url = "https://example.test",
                          .environment = "env",
                          .status = "status",
                          .purpose = " purpose ",
                          .tags = {"a", "b"}};
    const SiteRowData expected{.environment = "env",
                               .name = "Portal",
                               .purpose = " purpose ",
                               .status = "status",
                               .tags = "a, b",
                               .url = "https://example.test",
                               .id = 2'147'483'648};
    EXPECT_EQ(site_row_from_record(site), expected);
    // The copy is a temporary, so the conversion may take its strings while the original stays
    // intact.
    EXPECT_EQ(site_row_from_record(SiteRecord(site)), expected) << "moving form";
    EXPECT_EQ(site_row_from_record(SiteRecord{.id = 1}).tags, "");
}

TEST(RowConversion, ServerRowTextsFollowTheGridColumns) {
    const ServerRowData row = server_row_from_record(distinct_server());
    // The seven fixed columns come first and the custom values follow, with the empty one holding
    // its place so that c3 stays at index 9.
    const std::vector<std::string> expected = {" name ",  "ip",   "22, 443", "env", "status",
                                               "purpose", "a, b", "c1",      "",    "c3"};
    EXPECT_EQ(server_row_texts(row), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(server_row_cell(row, i), expected[i]) << i;
    EXPECT_EQ(server_row_cell(row, expected.size()), std::nullopt);
    // Minus one becomes the largest index there is; a bounds check that adds to the index first
    // would wrap around and let it through.
    EXPECT_EQ(server_row_cell(row, static_cast<std::size_t>(-1)), std::nullopt);
}

TEST(RowConversion, CustomColumnNamesKeepColumnOrder) {
    // The ids run against the list order, so sorting by id would put Rack first and fail.
    const std::vector<CustomColumn> columns = {{.id = 9, .name = "Region"},
                                               {.id = 2, .name = "Rack"}};
    EXPECT_EQ(custom_column_names(columns), (std::vector<std::string>{"Region", "Rack"}));
    EXPECT_TRUE(custom_column_names({}).empty());
}

} // namespace
} // namespace norva
