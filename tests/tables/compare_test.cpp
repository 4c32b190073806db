/*
 * Pins the comparisons, parsers and search used on table cells. The parsers decide which class a
 * text belongs to, such as address, number or plain text, and the orders rank the classes before
 * comparing within one. Most tests walk a table of cases with a trace label; others sort a mixed
 * list and compare it with the one expected result. The last test passes every order to a shared
 * check, with values picked to sit on the borders between classes.
 */
#include "tables/compare.hpp"

#include "order_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace norva {
namespace {

// Reduces an ordering to -1, 0 or 1, so that it can stand in a case table and be negated for
// swapped arguments.
int sign(std::weak_ordering order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Quotes make empty texts and outer blanks visible in a failure message.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

struct OrderCase {
    const char* label;
    std::string a;
    std::string b;
    int expected; // -1 a first, 0 equivalent, 1 b first
};

// 'A' (0x41) lies below '_' (0x5F) but folds to 'a' (0x61) above it, so the result shows that
// folding comes first. The byte 0xC3 would be negative as a signed char and sort before 'z';
// compared unsigned, it comes after.
TEST(TableCompare, TextAsciiFoldsOnlyAsciiLettersAndComparesUnsignedBytes) {
    const std::vector<OrderCase> cases = {
        {"letters folded", "abc", "ABD", -1},
        {"same after folding", "Web", "wEB", 0},
        {"prefix first", "ab", "ABC", -1},
        {"folding happens before comparing ('A' folds above '_')", "_", "A", -1},
        {"non-ASCII letters are not folded", "\xC3\x84", "\xC3\xA4", -1},
        {"bytes are unsigned: e-acute after z", "\xC3\xA9", "z", 1},
        {"empty first", "", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sign(compare_text_ascii(c.a, c.b)), c.expected);
        // Swapping the arguments must flip the sign, and equivalent texts must stay equivalent.
        EXPECT_EQ(sign(compare_text_ascii(c.b, c.a)), -c.expected);
    }
}

// Unlike the ASCII order, this one treats the two-byte upper and lower case forms as equal, so in
// the third case only the final 'b' and 'a' decide.
TEST(TableCompare, TextLowerFoldsUnicodeLetters) {
    const std::vector<OrderCase> cases = {
        {"umlaut folded", "\xC3\x84rger", "\xC3\xA4rger", 0},
        {"Cyrillic folded", "\xD0\x91", "\xD0\xB1", 0},
        {"folded, then bytes",
         "\xC3\x84"
         "b",
         "\xC3\xA4"
         "a",
         1},
        {"ASCII folded", "B", "a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sign(compare_text_lower(c.a, c.b)), c.expected);
        // `text_order` must give the same result as `compare_text_lower` on these cases.
        EXPECT_EQ(sign(text_order(c.a, c.b)), c.expected);
    }
}

struct ContainsCase {
    const char* label;
    std::string field;
    std::string query;
    bool expected;
};

// Only the field is folded, so the query must arrive in lower case. In "aab" the search for "ab"
// fails at index 0 and has to start again at index 1, not after the part it matched.
TEST(TableCompare, ContainsLoweredSearchesTheLowerCaseField) {
    const std::vector<ContainsCase> cases = {
        {"ASCII field folded in place", "WEB Portal", "web p", true},
        {"empty query", "anything", "", true},
        {"empty query in empty field", "", "", true},
        {"query longer than the field", "ab", "abc", false},
        {"upper-case query never matches (the caller lower-cases it)", "abc", "ABC", false},
        {"non-ASCII field lower-cased", "\xC3\x84-Server", "\xC3\xA4-s", true},
        {"non-ASCII query against an ASCII field", "Aerger", "\xC3\xA4", false},
        {"match at the very end", "db-01", "01", true},
        {"partial match then restart", "aab", "ab", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(contains_lowered(c.field, c.query), c.expected);
    }
}

// No expected key means that the text must be rejected as an address.
struct IpCase {
    const char* text;
    std::optional<IpAddressKey> expected;
};

TEST(TableCompare, ParseIpAddressAcceptsStandardFormsOnly) {
    const std::vector<IpCase> cases = {
        {"10.0.0.2", IpAddressKey{4, 0, 0x0A000002}},
        {"0.0.0.0", IpAddressKey{4, 0, 0}},
        {"255.255.255.255", IpAddressKey{4, 0, 0xFFFFFFFF}},
        {"256.0.0.1", std::nullopt},
        {"01.2.3.4", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.4a", std::nullopt},
        {"1234.1.1.1", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"", std::nullopt},
        {"::", IpAddressKey{6, 0, 0}},
        {"::1", IpAddressKey{6, 0, 1}},
        {"2001:db8::1", IpAddressKey{6, 0x20010DB800000000, 1}},
        {"2001:DB8:0:0:0:0:0:1", IpAddressKey{6, 0x20010DB800000000, 1}},
        {"1:2:3:4:5:6:7:8", IpAddressKey{6, 0x0001000200030004, 0x0005000600070008}},
        {"1:2:3:4:5:6:7::", IpAddressKey{6, 0x0001000200030004, 0x0005000600070000}},
        {"::ffff:10.0.0.1", IpAddressKey{6, 0, 0x0000FFFF0A000001}},
        {"1:2:3:4:5:6:1.2.3.4", IpAddressKey{6, 0x0001000200030004, 0x0005000601020304}},
        {"1:2:3:4:5:6:7:8:9", std::nullopt},
        {"1:2:3:4:5:6:7::8", std::nullopt},
        {"1:2:3:4:5:6:7", std::nullopt},
        {"1::2::3", std::nullopt},
        {":::", std::nullopt},
        {":1::", std::nullopt},
        {"1:", std::nullopt},
        {"12345::", std::nullopt},
        {"1.2.3.4::", std::nullopt},
        {"::1.2.3", std::nullopt},
        {"fe80::1%eth0", std::nullopt},
        {"[::1]", std::nullopt},
        {"g::1", std::nullopt},
        {"ffff:FFFF::", IpAddressKey{6, 0xFFFFFFFF00000000, 0}},
        {"::0.0.0.1", IpAddressKey{6, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ip_address(c.text), c.expected);
    }
}

TEST(TableCompare, IpTextOrdersAddressesNumericallyThenOtherTexts) {
    const std::vector<std::string> expected = {"9.9.9.9",     "10.0.0.2", "10.0.0.10",
                                               "192.168.1.1", "::1",      "2001:db8::1",
                                               "10.0.0.10a",  "db-host",  "localhost"};
    std::vector<std::string> shuffled = expected;
    // A fixed seed repeats the same shuffles on each run with the same library.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::ranges::shuffle(shuffled, rng);
        // No two of these texts are equivalent, so every starting order must end in the same list.
        std::ranges::stable_sort(shuffled, [](const std::string& a, const std::string& b) {
            return compare_ip_text(a, b) < 0;
        });
        EXPECT_EQ(shuffled, expected);
    }
    // Equivalence is real, with no tie broken by spelling: host names ignore case, and two
    // spellings of one address are equal.
    EXPECT_EQ(sign(compare_ip_text("HOST", "host")), 0);
    EXPECT_EQ(sign(compare_ip_text("::1", "0:0::1")), 0);
}

// Only the part before the first comma counts, with outer blanks trimmed, including the no-break
// space. Anything that is not a port there gives 65535, the same value as the real port 65535, so
// "22 23" and ",22" rank with the highest port.
TEST(TableCompare, FirstPortNumberReadsTheFirstListedPort) {
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"443, 22", 443},
        {"22", 22},
        {" 22 ,80", 22},
        {"+22", 22},
        {"0080", 80},
        {"0", 0},
        {"65535", 65535},
        {"\xC2\xA0"
         "22",
         22},
        {"", 65535},
        {"ssh", 65535},
        {"+", 65535},
        {"-", 65535},
        {"-1", 65535},
        {"++22", 65535},
        {"65536", 65535},
        {"22 23", 65535},
        {",22", 65535},
        {"99999999999999999999", 65535},
    };
    for (const auto& [ports, expected] : cases) {
        SCOPED_TRACE(quoted(ports));
        EXPECT_EQ(first_port_number(ports), expected);
    }
}

// Too small and too large are treated differently: 1e-400 becomes 0, while 1e400 has no finite
// value and is rejected. Spelled-out infinities and NaN are rejected too, so an accepted number
// can always be ordered.
TEST(TableCompare, ParseCustomNumberAcceptsFiniteDecimalsOnly) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"10", 10.0},
        {" 9.5 ", 9.5},
        {"-3", -3.0},
        {"+2", 2.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"-0", -0.0},
        {"1e-400", 0.0},
        {"0e99999999999", 0.0},
        {"n/a", std::nullopt},
        {"", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"NaN", std::nullopt},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1 000", std::nullopt},
        {"1e+", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(quoted(value));
        auto parsed = parse_custom_number(value);
        // Ends the test on a mismatch, before `expected` could be read while empty.
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *expected);
            // `EXPECT_DOUBLE_EQ` takes -0 and 0 as equal, so the sign is checked separately.
            EXPECT_EQ(std::signbit(*parsed), std::signbit(*expected));
        }
    }
}

// "inf" is refused as a number and sorts among the texts, where the empty value comes first.
TEST(TableCompare, CustomValuesPutNumbersFirstThenTexts) {
    const std::vector<std::string> expected = {"-0", "0", " 7 ", "9.5", "10", "", "inf", "n/a"};
    // "0" stands before "-0" here, so a stable sort would keep them that way if they were
    // equivalent; the expected list shows that -0 ranks lower.
    std::vector<std::string> values = {"10", "9.5", "n/a", "", "inf", " 7 ", "0", "-0"};
    std::ranges::stable_sort(values, [](const std::string& a, const std::string& b) {
        return compare_custom_value(a, b) < 0;
    });
    EXPECT_EQ(values, expected);
}

// The largest accepted value is 4294967295, or 2^32 - 1. Blanks are not trimmed here, unlike in
// `parse_custom_number`, so " 7" is not a number.
TEST(TableCompare, ParseCellNumberAcceptsUnsigned32BitIntegers) {
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},
        {"+7", 7u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-7", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"7.0", std::nullopt},
        {"1,000", std::nullopt},
        {"++7", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [cell, expected] : cases) {
        SCOPED_TRACE(quoted(cell));
        EXPECT_EQ(parse_cell_number(cell), expected);
    }
}

// The class decides before the content does: "5" precedes "-7" although '-' is the lower byte, and
// 4294967296 falls among the texts and so follows 4294967295. "+8" and "08" both read as 8 and are
// equivalent.
TEST(TableCompare, CellTextPutsEmptyThenNumbersThenTexts) {
    const std::vector<OrderCase> cases = {
        {"numbers numerically", "9", "10", -1},
        {"a plus sign is allowed", "+8", "9", -1},
        {"same number", "+8", "08", 0},
        {"number before a text that text order would put first", "10", "1a", -1},
        {"number before a text starting with a lower byte", "5", "-7", -1},
        {"too large for 32 bits is a text", "4294967296", "4294967295", 1},
        {"empty before a number", "", "0", -1},
        {"empty before a blank", "", " ", -1},
        {"texts lower-cased", "a", "A", 0},
        {"texts by lower-case bytes", "B", "a", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sign(compare_cell_text(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(compare_cell_text(c.b, c.a)), -c.expected);
    }
}

// Sorting with an order that is not a total preorder is undefined behaviour, so every order a
// sort uses is checked over values chosen to mix its classes.
TEST(TableCompare, EveryOrderIsATotalPreorder) {
    // Mixed classes can form a cycle: "9" precedes "10" by number, "10" precedes "1a" as text, and
    // "1a" precedes "9" as text. Ranking numbers ahead of texts breaks it.
    const std::vector<std::string> cells = {
        "9",  "10",         "1a",         "b", "2",        "",         "+8", "8",   "A", "a",
        "-7", "4294967296", "4294967295", " ", "\xC3\x84", "\xC3\xA4", "+",  "10a", "9a"};
    test::expect_total_preorder(
        cells, [](auto& a, auto& b) { return compare_cell_text(a, b); }, quoted);

    const std::vector<std::string> addresses = {
        "10.0.0.9", "10.0.0.10",      "10.0.0.10a", "::1",  "1::",  "2.0.0.0",
        "db1",      "fe80::1",        "9.9.9.9",    "HOST", "host", "",
        "0:0::1",   "::ffff:1.2.3.4", "1.2.3.4"};
    test::expect_total_preorder(
        addresses, [](auto& a, auto& b) { return compare_ip_text(a, b); }, quoted);

    // "1e400" and "inf" look like numbers but rank as texts, while "+1" and "1.0" are two
    // spellings of one number.
    const std::vector<std::string> values = {"10", "9.5",   "n/a", "",   "inf", " 7 ", "0",
                                             "-0", "1e400", "N/A", "-1", "+1",  "1.0"};
    test::expect_total_preorder(
        values, [](auto& a, auto& b) { return compare_custom_value(a, b); }, quoted);

    // One list serves both text orders: its two-byte letters are equivalent under the lower-case
    // order and distinct under the ASCII one.
    const std::vector<std::string> texts = {"a", "A", "_", "", "ab", "\xC3\x84", "\xC3\xA4", "z"};
    test::expect_total_preorder(
        texts, [](auto& a, auto& b) { return compare_text_ascii(a, b); }, quoted);
    test::expect_total_preorder(
        texts, [](auto& a, auto& b) { return compare_text_lower(a, b); }, quoted);
}

} // namespace
} // namespace norva
