/*
 * Checks the byte format in which a reading process hands its result back: a table or a refusal is
 * encoded, decoded and compared. A second group of tests feeds the decoder replies that are cut
 * short, too long or built by hand, and expects each to be refused as malformed. The small helpers
 * build those replies from the same pieces the format uses: a five-character start with the tag,
 * 32-bit counts, and strings preceded by their length.
 */
#include "import/import_reply.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norva {
namespace {

using Rows = std::vector<std::vector<std::string>>;

ImportTable table_of(std::vector<std::string> headers, const Rows& rows) {
    return ImportTable{std::move(headers), ImportRows(rows)};
}

// Writes the lowest byte first whatever the machine's own order: 258 is 0x0102 and becomes the
// bytes 02 01 00 00.
std::string u32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// The length counts bytes, not characters, so a two-byte letter is preceded by 2.
std::string text(std::string_view s) {
    return u32(static_cast<std::uint32_t>(s.size())) + std::string(s);
}

/// A table reply written by hand, so the decoder's checks are tried on what the encoder
/// would never write.
std::string table_reply(const std::vector<std::string>& headers, std::uint32_t rows,
                        const std::vector<std::string>& cells) {
    // The header count is taken from the list, but `rows` is written as the caller claims it and
    // is not checked against `cells`. That lets a case state a row count its cells do not bear
    // out.
    std::string out = "NVR1T" + u32(static_cast<std::uint32_t>(headers.size()));
    for (const auto& h : headers)
        out += text(h);
    out += u32(rows);
    for (const auto& c : cells)
        out += text(c);
    return out;
}

// The names differ from each other, so a wide table made with them is not refused for repeated
// headers first.
std::vector<std::string> numbered_headers(int count) {
    std::vector<std::string> headers;
    for (int i = 1; i <= count; ++i)
        headers.push_back("h" + std::to_string(i));
    return headers;
}

// A malformed reply has the same kind as a workbook that could not be read, so only the start of
// the detail tells the two apart.
bool is_malformed(const ImportResult<ImportTable>& result) {
    return !result && result.error().kind == ImportErrorKind::Spreadsheet &&
           result.error().detail.starts_with("malformed reply");
}

TEST(ImportReply, CarriesTablesAndRefusalsUnchanged) {
    // The cells hold a line break, outer spaces, empty text and letters beyond ASCII, none of
    // which may be trimmed or changed on the way.
    ImportTable table =
        table_of({"Name", "Notes", "Column 3"},
                 {{"a", "line\nbreak", ""}, {"  spaced  ", "\xC3\xA9t\xC3\xA9", "x"}});
    auto decoded = decode_import_reply(encode_import_reply(table));
    ASSERT_TRUE(decoded) << decoded.error().detail;
    EXPECT_EQ(*decoded, table);

    for (auto kind : {ImportErrorKind::Spreadsheet, ImportErrorKind::MissingData,
                      ImportErrorKind::TooManyRows, ImportErrorKind::TooManyColumns}) {
        // A refusal that arrives intact and a malformed reply both come back without a value, so
        // the kind and detail must be compared as well.
        auto refusal = decode_import_reply(encode_import_reply(import_failure(kind, "why")));
        ASSERT_FALSE(refusal);
        EXPECT_EQ(refusal.error().kind, kind);
        EXPECT_EQ(refusal.error().detail, "why");
    }
    // A reader's detail may quote bytes of the file; the reply stays readable.
    auto quoted = decode_import_reply(
        encode_import_reply(import_failure(ImportErrorKind::Spreadsheet, "part \x87\x9d")));
    ASSERT_FALSE(quoted);
    // Neither 0x87 nor 0x9D is valid UTF-8 here. Each such byte becomes one question mark and the
    // ASCII text before them stays.
    EXPECT_EQ(quoted.error().detail, "part ??");
}

TEST(ImportReply, EveryCutIsRefused) {
    const std::string whole =
        encode_import_reply(table_of({"Name", "IP"}, {{"web", "10.0.0.1"}, {"db", ""}}));
    // Starts with the empty reply and ends one byte short of the whole, so a cut inside a count, a
    // length or a cell is tried too.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_TRUE(is_malformed(decode_import_reply(whole.substr(0, length)))) << length;
    // The decoder must end exactly at the last byte: a single byte left over spoils an otherwise
    // good reply.
    EXPECT_TRUE(is_malformed(decode_import_reply(whole + "x")));

    const std::string refusal = encode_import_reply(import_failure(ImportErrorKind::Read, "io"));
    for (std::size_t length = 0; length < refusal.size(); ++length)
        EXPECT_TRUE(is_malformed(decode_import_reply(refusal.substr(0, length)))) << length;
}

TEST(ImportReply, RefusesWhatNoReaderSends) {
    struct Case {
        const char* name;
        std::string reply;
    };
    // A refusal is the tag E, a kind byte, the detail, a cause byte and a 32-bit row. The zero
    // cause is added as the character '\0', since the literal "\0" would append nothing. The
    // limits are passed by one, with 101 columns and 10001 rows. Two columns by two rows need four
    // cells and get three, and 100 headers by 10000 rows claim a million cells but bring one.
    const std::vector<Case> cases{
        {"WrongMagic", "NVR0T" + u32(1) + text("a") + u32(1) + text("x")},
        {"UnknownTag", "NVR1X"},
        {"UnknownRefusal", "NVR1E" + std::string(1, '\x08') + text("") + '\0' + u32(0)},
        {"UnknownCause", "NVR1E" + std::string(1, '\x02') + text("") + '\x04' + u32(0)},
        {"NoColumns", table_reply({}, 1, {})},
        {"TooManyColumns",
         table_reply(std::vector<std::string>(101, "h"), 1, std::vector<std::string>(101, "x"))},
        {"NoRows", table_reply({"a"}, 0, {})},
        {"TooManyRows", table_reply({"a"}, 10001, std::vector<std::string>(10001, "x"))},
        {"FewerCellsThanRowsTimesColumns", table_reply({"a", "b"}, 2, {"1", "2", "3"})},
        {"RepeatedHeaders", table_reply({"Name", "NAME"}, 1, {"x", "y"})},
        {"UntrimmedHeader", table_reply({" Name"}, 1, {"x"})},
        {"EmptyHeader", table_reply({""}, 1, {"x"})},
        {"CellNotUtf8", table_reply({"a"}, 1, {"\xE9t\xE9"})},
        {"CellNotUtf8AfterGoodOnes", table_reply({"a", "b"}, 2, {"x", "\xC3\xA9", "y", "\xFF"})},
        // Each cell is UTF-8 by itself, not only all of them together.
        {"SequenceSplitAcrossCells", table_reply({"a", "b"}, 1, {"\xC3", "\xA9"})},
        {"LengthPastTheEnd", "NVR1T" + u32(1) + u32(0xFFFFFFFF) + "a"},
        {"RowCountPastTheCells", table_reply({"a"}, 10000, {"x"})},
        // The largest table a reply may claim, in a few bytes (once an 80 MB reservation).
        {"LargestClaimInAFewBytes", table_reply(numbered_headers(100), 10000, {"x"})},
    };
    // EXPECT lets the loop go on after a failure, so one run names every case that was accepted.
    for (const auto& c : cases)
        EXPECT_TRUE(is_malformed(decode_import_reply(c.reply))) << c.name;
    // One valid reply of the same shape, so the cases above fail for their own fault.
    EXPECT_TRUE(decode_import_reply(table_reply({"a", "b"}, 2, {"1", "2", "3", "4"})));
}

// The child names a refusal's cause by its code; the program words it.
TEST(ImportReply, ARefusalKeepsItsCauseAndRow) {
    for (const WorkbookFault fault :
         {WorkbookFault::None, WorkbookFault::PasswordProtected,
          WorkbookFault::InvalidCharacterReference, WorkbookFault::MalformedXml}) {
        // Row 70000 does not fit in 16 bits, so a narrower field in the reply would bring back a
        // different number.
        const ImportError sent{ImportErrorKind::Spreadsheet, "detail", {}, fault, 70000};
        auto back = decode_import_reply(encode_import_reply(std::unexpected(sent)));
        ASSERT_FALSE(back);
        EXPECT_EQ(back.error().fault, fault);
        EXPECT_EQ(back.error().fault_row, 70000u);
        EXPECT_EQ(import_error_message(back.error()), import_error_message(sent));
    }
}

TEST(ImportReply, RefusesAReplyLongerThanAnyTable) {
    // The cell alone is as long as the limit, and the tag, counts, header and lengths add 22
    // bytes. Its counts and lengths agree with its contents, which leaves the size as its fault.
    std::string reply = table_reply({"a"}, 1, {std::string(kMaxImportReplyBytes, 'x')});
    EXPECT_TRUE(is_malformed(decode_import_reply(reply)));
}

} // namespace
} // namespace norva
