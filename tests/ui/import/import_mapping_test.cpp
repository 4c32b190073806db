/*
 * Checks how the columns of an import table are matched to places in the drop-down's list, and how
 * a place is turned back into what the import does with the column. Guessing goes by header and,
 * for servers, by sample values; decoding depends on the custom columns that exist, because they
 * sit in the middle of the list and move the later places. One test ties labels and decoding
 * together so that the two cannot drift apart. The rest covers how cells are cut for display, the
 * samples made of them and the built-in templates.
 */
#include "ui/import/import_mapping.hpp"

#include "import/import_targets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using Kind = ServerImportTarget::Kind;
using Places = std::vector<std::size_t>;

// Builds a table directly from cells, so a case can hold blanks or odd values without a CSV reader
// in between.
ImportTable table(std::vector<std::string> headers, std::vector<std::vector<std::string>> rows) {
    return ImportTable{std::move(headers), ImportRows(rows)};
}

// Only the id and the name differ between the test columns; the type is "text" for all.
CustomColumn column(std::int64_t id, std::string name) {
    return CustomColumn{id, std::move(name), "text", ""};
}

// The name also becomes part of the test's name, so it must be unique and made of letters and
// digits only.
struct ServerGuess {
    const char* name;
    ImportTable table;
    Places expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name and
// not the bytes of the struct.
void PrintTo(const ServerGuess& c, std::ostream* os) {
    *os << c.name;
}

class ServerTargetGuess : public testing::TestWithParam<ServerGuess> {};

// No custom columns are passed, so the suggested fields start at 8 and a new column is 18. For
// values, one good cell is enough: {"x", "80"} still gives Ports. Within a cell every piece
// counts, so "22, abc" does not. A header match comes first: with "Ports" present, "Open" holding
// 22 becomes a new column.
TEST_P(ServerTargetGuess, ProposesOnePlacePerColumn) {
    EXPECT_EQ(guess_server_import_targets(GetParam().table, {}), GetParam().expected);
}

// Places: 0 Skip, 1 Name, 2 IP Address, 3 Ports, ..., 18 "New custom column" (no columns).
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerTargetGuess,
    testing::Values(
        ServerGuess{"AddressesFoundByTheirValues",
                    table({"Box", "Where"}, {{"alpha", "10.0.0.1"}, {"beta", "10.0.0.2"}}),
                    {18, 2}},
        ServerGuess{"Ipv6AddressesToo", table({"Where"}, {{"2001:db8::1"}}), {2}},
        ServerGuess{"OnlyTheFirstNameKeepsIt",
                    table({"Name", "Hostname", "IP"}, {{"a", "b", "10.0.0.1"}}),
                    {1, 0, 2}},
        ServerGuess{"PortsFoundByTheirValues",
                    table({"IP", "Open"}, {{"10.0.0.1", "22"}, {"10.0.0.2", "443, 8080"}}),
                    {2, 3}},
        ServerGuess{
            "ABadPieceSpoilsAPortsList", table({"IP", "Open"}, {{"10.0.0.1", "22, abc"}}), {2, 18}},
        ServerGuess{"ZeroIsNoPort", table({"IP", "Open"}, {{"10.0.0.1", "0"}}), {2, 18}},
        ServerGuess{
            "AboveTheRangeIsNoPort", table({"IP", "Open"}, {{"10.0.0.1", "70000"}}), {2, 18}},
        ServerGuess{"APlusSignIsAccepted", table({"IP", "Open"}, {{"10.0.0.1", "+22"}}), {2, 3}},
        ServerGuess{"ASignAloneIsNoPort", table({"IP", "Open"}, {{"10.0.0.1", "+"}}), {2, 18}},
        ServerGuess{"AnAddressColumnIsNotAlsoPorts",
                    table({"Where", "Other"}, {{"10.0.0.1", "x"}, {"22", "80"}}),
                    {2, 3}},
        ServerGuess{
            "AHeaderMatchWinsOverValues", table({"Open", "Ports"}, {{"22", "80"}}), {18, 3}},
        ServerGuess{
            "OnlyTheFirstTenRowsAreLookedAt",
            table({"Where"},
                  {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {"10.0.0.1"}}),
            {18}},
        ServerGuess{"BlankCellsAreNoSamples", table({"Where"}, {{"  "}, {" 10.0.0.1 "}}), {2}},
        ServerGuess{"SuggestedFieldsByTheirReducedName",
                    table({"cloud-provider", "Notes", "Owner"}, {{"x", "y", "z"}}),
                    {9, 8, 13}},
        ServerGuess{"CustomPlacesMayRepeat", table({"Rack", "Rack (2)"}, {{"a", "b"}}), {18, 18}},
        // A column without header or values (the name given to a blank header) is skipped;
        // one with values, or a header of its own, is a column of the table all the same.
        ServerGuess{"AnEmptyUnnamedColumnIsSkipped",
                    table({"IP", "Column 2", "Column 3", "Column 4"},
                          {{"10.0.0.1", "", " ", "x"}, {"10.0.0.2", "", "", ""}}),
                    {2, 0, 0, 18}},
        ServerGuess{"AnEmptyColumnWithItsOwnHeaderIsKept",
                    table({"IP", "Column 7"}, {{"10.0.0.1", ""}}),
                    {2, 18}}),
    [](const testing::TestParamInfo<ServerGuess>& param_info) {
        // The generator returns the case's name, so a failing case can be picked out with a test
        // filter.
        return std::string(param_info.param.name);
    });

TEST(ServerTargetGuessWithColumns, AnExistingColumnIsProposedByItsName) {
    // "Owner" is also a suggested field, but the existing column of that name is preferred: place
    // 9, not 15. Matching ignores case, so "rack" finds "Rack" at 8, and "Shelf" matches nothing
    // and becomes a new column.
    const std::vector<CustomColumn> columns = {column(4, "Rack"), column(7, "Owner")};
    // Two columns move the suggested fields to 10..19 and "New custom column" to 20.
    EXPECT_EQ(guess_server_import_targets(
                  table({"rack", "OWNER", "Region", "Shelf"}, {{"a", "b", "c", "d"}}), columns),
              (Places{8, 9, 12, 20}));
}

// One header and its place in the site list, from 0 for Skip to 6 for Tags.
struct SiteHeader {
    const char* header;
    std::size_t place;
};

// PrintToString puts quotes around the header, which keeps the empty one visible in a failure.
void PrintTo(const SiteHeader& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.header));
}

class SiteHeaderTarget : public testing::TestWithParam<SiteHeader> {};

// The header is compared without case, blanks and punctuation: "Site URL" and "ADDRESS" both mean
// the URL.
TEST_P(SiteHeaderTarget, MatchesTheReducedHeader) {
    EXPECT_EQ(site_header_target(GetParam().header), GetParam().place) << GetParam().header;
}

// "--!--" has nothing left after that reduction and is skipped like an empty header. "Owner" is
// skipped too, because sites have no custom columns to put it in.
INSTANTIATE_TEST_SUITE_P(Cases, SiteHeaderTarget,
                         testing::Values(SiteHeader{"Web Site", 1}, SiteHeader{"Site URL", 2},
                                         SiteHeader{"ADDRESS", 2}, SiteHeader{"Stage", 3},
                                         SiteHeader{"state", 4}, SiteHeader{"Notes", 5},
                                         SiteHeader{"Labels", 6}, SiteHeader{"--!--", 0},
                                         SiteHeader{"", 0}, SiteHeader{"Owner", 0}));

// A second name or URL column falls back to Skip, so "Title" and "Site URL" get 0. Tags may come
// from several columns, so "Tags" and "Labels" both get 6.
TEST(SiteTargetGuess, NameAndUrlStayOnTheirFirstColumnOnly) {
    EXPECT_EQ(guess_site_import_targets({"Name", "Title", "URL", "Site URL", "Tags", "Labels"}),
              (Places{1, 0, 2, 0, 6, 6}));
}

TEST(ServerTargetDecoding, EveryPlaceOfTheChoiceListMeansOneDestination) {
    const std::vector<CustomColumn> columns = {column(4, "Rack"), column(7, "Owner")};
    // The headers matter here: a new custom column takes its name from the header, and the number
    // of headers limits the valid columns.
    const ImportTable loaded = table({"Name", "Shelf"}, {{"a", "b"}});
    struct Case {
        std::size_t column;
        std::size_t place;
        std::optional<ServerImportTarget> expected;
    };
    // With two custom columns, 0 to 7 are the fixed fields, 8 and 9 the existing columns by id, 10
    // to 19 the suggested fields and 20 a new column named after its header. 21 is past the end
    // and gives no target.
    const std::vector<Case> cases = {
        {0, 0, ServerImportTarget{Kind::Skip, 0, {}}},
        {0, 2, ServerImportTarget{Kind::IpAddress, 0, {}}},
        {0, 7, ServerImportTarget{Kind::Tags, 0, {}}},
        {0, 8, ServerImportTarget::existing(4)},
        {0, 9, ServerImportTarget::existing(7)},
        {0, 10, ServerImportTarget::new_column("Notes")},
        {0, 19, ServerImportTarget::new_column("Login URL")},
        {1, 20, ServerImportTarget::new_column("Shelf")},
        {2, 20, std::nullopt}, // a column the table does not have
        {0, 21, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", place " << c.place);
        EXPECT_EQ(server_import_target(c.column, c.place, columns, loaded), c.expected);
    }
}

/// How the mapping's drop-down ought to read `target` for a column headed `header`: what the
/// user is told the import will do with the column.
std::string reading_of(const ServerImportTarget& target, const std::vector<CustomColumn>& columns,
                       const std::string& header) {
    // Written apart from the code under test, so that a label and its decoding are compared with a
    // third, independent reading.
    switch (target.kind) {
    case Kind::Skip:
        return "Skip";
    case Kind::Name:
        return "Name";
    case Kind::IpAddress:
        return "IP Address";
    case Kind::Ports:
        return "Ports";
    case Kind::Environment:
        return "Environment";
    case Kind::StatusField:
        return "Status";
    case Kind::Purpose:
        return "Purpose";
    case Kind::Tags:
        return "Tags";
    case Kind::Existing:
        // The target holds only the id, while the label shows the name, so the name has to be
        // looked up.
        for (const CustomColumn& c : columns)
            if (c.id == target.column_id)
                return "Existing: " + c.name;
        // Matches no label, so an id that is not in the list makes the comparison fail.
        return "an unknown column";
    case Kind::New:
        // Two kinds of list entry decode to New and only the name tells them apart. A header equal
        // to a suggested field's name would be ambiguous, so callers need one that is not.
        return target.column_name == header ? "New custom column"
                                            : "Suggested field: " + target.column_name;
    }
    return "an unknown kind";
}

// The labels the drop-down shows and the places the import decodes are made apart; each place
// must read as what the import does with the column, and show at the same place again.
TEST(ServerTargetLabels, EachPlaceReadsAsTheDestinationTheImportWrites) {
    const std::vector<CustomColumn> columns = {column(4, "Rack"), column(7, "Owner")};
    // "Shelf" is not the name of any suggested field, which keeps the two readings of New apart.
    const ImportTable loaded = table({"Shelf"}, {{"b"}});
    const std::vector<std::string> labels = list_server_import_targets(columns);
    for (std::size_t place = 0; place < labels.size(); ++place) {
        SCOPED_TRACE(testing::Message() << "place " << place << ", " << labels[place]);
        // From place to target, and below from the target back to its place: the round trip must
        // end where it began, apart from "Owner".
        const std::optional<ServerImportTarget> target =
            server_import_target(0, place, columns, loaded);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(reading_of(*target, columns, "Shelf"), labels[place]);
        // "Owner" is both a custom column and a suggested field: the suggestion writes into
        // the column, so it shows as the column.
        const std::size_t shown = labels[place] == "Suggested field: Owner" ? 9 : place;
        EXPECT_EQ(server_import_place(0, *target, columns, loaded), shown);
    }
    // The first place after the last label must not decode, so the list and the decoder agree on
    // the length too.
    EXPECT_EQ(server_import_target(0, labels.size(), columns, loaded), std::nullopt);
}

// Sites have seven places, 0 to 6, so 7 is the first without a meaning.
TEST(SiteTargetDecoding, PlacesBeyondTagsMeanNothing) {
    EXPECT_EQ(site_import_target(0), SiteImportTarget::Skip);
    EXPECT_EQ(site_import_target(6), SiteImportTarget::Tags);
    EXPECT_EQ(site_import_target(7), std::nullopt);
}

// The limit counts rows, not samples found: empty cells use up one of the three rows.
TEST(ImportColumnSamples, TakeTheNonEmptyCellsOfTheFirstThreeRows) {
    const ImportTable loaded =
        table({"A", "B", "C"}, {{"7", "", " "}, {"", "", "x"}, {"9", "", ""}, {"11", "late", ""}});
    // The second row is empty and "11" stands in the fourth, so only two samples are left.
    EXPECT_EQ(import_column_samples(loaded, 0), "7 | 9");
    EXPECT_EQ(import_column_samples(loaded, 1), "") << "a fourth row is never used";
    // A cell of one blank is not empty: the blank, then " | ", then "x".
    EXPECT_EQ(import_column_samples(loaded, 2), "  | x") << "blank cells are texts as read";
    EXPECT_EQ(import_column_samples(ImportTable{{"A"}, ImportRows(1)}, 0), "");
}

// Cut by characters, never inside one: a cell of two-byte letters keeps as many as a cell of
// ASCII, and whole ones.
TEST(ShownCell, KeepsTheFirstCharactersOfALongCellAndSaysItIsCut) {
    struct Case {
        const char* name;
        std::string cell;
        std::string shown;
    };
    // 300 characters but 600 bytes in UTF-8, so a cut counted in bytes would show.
    std::string e_acute_300;
    for (int i = 0; i < 300; ++i)
        e_acute_300 += "é";
    // The limit is 300 characters: exactly 300 are shown whole without a mark, and 301 become 300
    // and "…".
    const std::vector<Case> cases{
        {"empty", "", ""},
        {"short", "web-01", "web-01"},
        {"as long as shown", std::string(300, 'a'), std::string(300, 'a')},
        {"one character more", std::string(301, 'a'), std::string(300, 'a') + "…"},
        {"two-byte letters, as long as shown", e_acute_300, e_acute_300},
        {"two-byte letters, one more", e_acute_300 + "é", e_acute_300 + "…"},
        {"20 MB", std::string(20'000'000, 'x'), std::string(300, 'x') + "…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown_cell(c.cell), c.shown);
    }
    // Each sample is cut by itself, so a long first cell does not push the later ones out of view.
    const ImportTable loaded =
        table({"Notes"}, {{std::string(1000, 'n')}, {"short"}, {std::string(400, 'm')}});
    EXPECT_EQ(import_column_samples(loaded, 0),
              std::string(300, 'n') + "… | short | " + std::string(300, 'm') + "…");
}

TEST(ImportTemplates, AreTheDocumentedExampleFiles) {
    // The exact size makes any edit of the template show up here, including one between the
    // beginning and the end checked below.
    EXPECT_EQ(server_import_template().size(), 282u);
    EXPECT_TRUE(server_import_template().starts_with(
        "Name,IP Address,Ports,Environment,Status,Purpose,Tags,Notes\n"));
    EXPECT_TRUE(server_import_template().ends_with("\"Daily backups\"\n"));
    EXPECT_TRUE(site_import_template().starts_with("Name,URL,Environment,Status,Purpose,Tags\n"));
    // A header and two example rows, each ended by a line feed.
    EXPECT_EQ(std::count(site_import_template().begin(), site_import_template().end(), '\n'), 3);
}

} // namespace
} // namespace norva::ui
