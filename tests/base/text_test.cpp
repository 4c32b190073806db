/*
 * Checks the UTF-8 text helpers for trimming, counting, decoding, case mapping, splitting and
 * number parsing against literal strings. Most tests walk a table of rows, and SCOPED_TRACE names
 * the row that fails. Non-ASCII text is written as escapes, so the expected bytes do not depend on
 * the encoding of the source. Several tests tie functions together, such as char_count to the
 * length decode returns, so a change to how malformed bytes are handled has to be made in both.
 */
#include "base/text.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace norva::text {
namespace {

struct TextCase {
    const char* label;
    std::string input;
    std::string expected;
};

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
    const std::vector<TextCase> cases = {
        {"ASCII blanks, tabs and line ends", " \t\n\v\f\r a b \r\n", "a b"},
        {"NEL and no-break space", "\xC2\x85\xC2\xA0x\xC2\xA0", "x"},
        {"ogham space mark", "\xE1\x9A\x80x", "x"},
        {"en quad to hair space", "\xE2\x80\x80\xE2\x80\x8Ax\xE2\x80\x85", "x"},
        {"line and paragraph separators", "\xE2\x80\xA8x\xE2\x80\xA9", "x"},
        {"narrow no-break, medium math and ideographic space",
         "\xE2\x80\xAF\xE2\x81\x9Fx\xE3\x80\x80", "x"},
        {"zero-width space is not white space", "\xE2\x80\x8Bx\xE2\x80\x8B",
         "\xE2\x80\x8Bx\xE2\x80\x8B"},
        {"byte-order mark is not white space", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"Mongolian vowel separator is not white space", "\xE1\xA0\x8Ex", "\xE1\xA0\x8Ex"},
        {"inner white space kept",
         "a\xE3\x80\x80"
         "b",
         "a\xE3\x80\x80"
         "b"},
        {"only white space", " \xE3\x80\x80\t", ""},
        {"empty", "", ""},
        {"malformed bytes are not white space", "\xFF a \xC3", "\xFF a \xC3"},
        {"non-ASCII letters at the ends kept", " \xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(trim(c.input), c.expected);
        // Text is blank exactly when trimming leaves nothing, so the expected column serves both
        // functions.
        EXPECT_EQ(is_blank(c.input), c.expected.empty());
    }
}

TEST(Text, TrimSpacesRemovesOnlyBlanks) {
    EXPECT_EQ(trim_spaces("  a b  "), "a b");
    EXPECT_EQ(trim_spaces("\ta\t"), "\ta\t");
    // The literal is broken before the a because a hex escape takes in as many hex digits as
    // follow it: \xA0a would be read as one escape.
    EXPECT_EQ(trim_spaces("\xC2\xA0"
                          "a"),
              "\xC2\xA0"
              "a");
    EXPECT_EQ(trim_spaces("   "), "");
}

// Each malformed byte counts as one character, so chars alone cannot show a fault; valid tells
// that apart. The overlong form E0 80 AF counts as 3, where a well-formed three-byte sequence
// counts as 1.
struct CountCase {
    const char* label;
    std::string input;
    std::size_t chars;
    bool valid;
};

TEST(Text, CharCountCountsScalarValuesAndMalformedBytes) {
    // In the long rows the counts add up from their parts: sixteen letters and a lone E9 make 17,
    // and seven letters, one three-byte character and eight letters make 16. That character begins
    // at byte index 7, so the first eight-byte block ends inside it.
    const std::vector<CountCase> cases = {
        {"empty", "", 0, true},
        {"ASCII", "abc", 3, true},
        {"two-, three- and four-byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 3, true},
        {"lone continuation byte",
         "a\x80"
         "b",
         3, false},
        {"truncated sequence at the end", "a\xE2\x82", 3, false},
        {"overlong NUL", "\xC0\x80", 2, false},
        {"overlong three-byte form", "\xE0\x80\xAF", 3, false},
        {"UTF-8 encoded surrogate", "\xED\xA0\x80", 3, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, false},
        {"highest scalar value", "\xF4\x8F\xBF\xBF", 1, true},
        {"invalid lead byte", "\xF8\x88\x80\x80\x80", 5, false},
        {"NUL is a character", std::string("a\0b", 3), 3, true},
        // Long runs of ASCII are checked eight bytes at a time; what follows them still is.
        {"fault after a long ASCII run", "abcdefghijklmnop\xE9", 17, false},
        {"character across an eight-byte boundary",
         "abcdefg\xE2\x82\xAC"
         "abcdefgh",
         16, true},
        {"truncated after a long ASCII run", "abcdefgh\xE2\x82", 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(char_count(c.input), c.chars);
        EXPECT_EQ(is_valid_utf8(c.input), c.valid);
        EXPECT_EQ(decode(c.input).size(), c.chars);
    }
}

TEST(Text, DecodeReplacesMalformedBytesAndEncodeInverts) {
    // Decoding resumes at the byte after the bad one, so the C3 A9 pair still comes out as one
    // character.
    EXPECT_EQ(decode("a\xFF\xC3\xA9"), U"a\uFFFD\u00E9");
    using namespace std::string_literals;
    // The first and last values of each encoded length, one to four bytes. The s suffix takes the
    // length from the literal; without it the leading U+0000 would end the string at once.
    const std::u32string all = U"\u0000\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"s;
    // Keeps the round trip below from passing on an empty string.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(decode(encode(all)), all);
    EXPECT_EQ(encode(U"\u20AC"), "\xE2\x82\xAC");
}

TEST(Text, FirstCharsCutsAtCharacterBoundaries) {
    // Two characters are three bytes here, so a cut by bytes would give a different result.
    EXPECT_EQ(first_chars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    EXPECT_EQ(first_chars("ab", 0), "");
    EXPECT_EQ(first_chars("\xF0\x9F\x98\x80x", 1), "\xF0\x9F\x98\x80");
}

TEST(Text, AsciiCaseRulesLeaveOtherCharactersAlone) {
    EXPECT_EQ(ascii_lower("AbC-\xC3\x89"), "abc-\xC3\x89");
    EXPECT_EQ(ascii_upper("aBc-\xC3\xA9"), "ABC-\xC3\xA9");

    struct EqualCase {
        const char* a;
        const char* b;
        bool equal;
    };
    const std::vector<EqualCase> cases = {
        {"PROD", "prod", true},
        {"Db-01", "dB-01", true},
        {"", "", true},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", false}, // only ASCII letters fold
        {"[", "{", false}, // 0x5B/0x7B differ like case, not letters
        {"@", "`", false},
        {"prod", "prod ", false},
        {"prod", "prid", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ascii_iequals(c.a, c.b), c.equal);
        EXPECT_EQ(ascii_iequals(c.b, c.a), c.equal);
    }
}

TEST(Text, UnicodeLowerUsesSimpleMappings) {
    const std::vector<TextCase> cases = {
        {"ASCII", "Web-01", "web-01"},
        {"Latin-1", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"Greek", "\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF"},
        {"Cyrillic", "\xD0\x96", "\xD0\xB6"},
        {"dotted capital I maps to plain i", "\xC4\xB0", "i"},
        {"Kelvin sign", "\xE2\x84\xAA", "k"},
        {"capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F"},
        {"sharp s unchanged", "\xC3\x9F", "\xC3\x9F"},
        {"outside the BMP", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
        {"digits and symbols unchanged", "1+\xE2\x82\xAC", "1+\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(unicode_lower(c.input), c.expected);
    }
}

TEST(Text, SearchLowerCaseIsFullAndContextual) {
    // The sigma depends on its neighbours: after a letter and at the end of a word it becomes CF
    // 82, elsewhere CF 83. In the second sigma row the first word has one of each, because the
    // blank ends that word.
    const std::vector<TextCase> cases = {
        {"ASCII", "Web-01 PROD", "web-01 prod"},
        {"final sigma at the end of a word", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
         "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},
        {"final sigma before a blank, medial sigma inside a word",
         "\xCE\xA3\xCE\x91\xCE\xA3 \xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xB1\xCF\x82 \xCF\x83\xCE\xBF"},
        {"a sigma alone is not final", "\xCE\xA3", "\xCF\x83"},
        {"dotted capital I keeps its dot", "\xC4\xB0", "i\xCC\x87"},
        {"no Turkish rules for plain I", "I", "i"},
        {"Kelvin sign", "\xE2\x84\xAA", "k"},
        {"capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F"},
        {"outside the BMP", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
        {"Latin-1", "\xC3\x84RGER", "\xC3\xA4rger"},
        {"malformed bytes become replacement characters", "A\xFF\xC3", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lower_for_search(c.input), c.expected);
    }
}

TEST(Text, ControlCharactersAreC0DelAndC1) {
    // The edges of the two ranges, U+0000 to U+001F and U+007F to U+009F. The next loop takes
    // neighbours just outside, such as U+0020 and U+00A0. The cast prints the code point as a
    // number.
    for (char32_t c : {U'\u0000', U'\u001F', U'\u007F', U'\u0080', U'\u009F'})
        EXPECT_TRUE(is_control(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U' ', U'~', U'\u00A0', U'\u200B', U'\u2028'})
        EXPECT_FALSE(is_control(c)) << static_cast<unsigned>(c);
    EXPECT_TRUE(has_control("a\x7F"));
    EXPECT_TRUE(has_control("a\xC2\x85"));
    EXPECT_FALSE(has_control("a\xC2\xA0\xC3\xA9"));
}

TEST(Text, SplitKeepsEmptyPiecesAndSplitTagsDropsThem) {
    // Splitting yields one piece more than there are separators, so empty text gives one empty
    // piece, not none.
    EXPECT_EQ(split("", ','), std::vector<std::string>{""});
    // The parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(split(" a , b", ','), (std::vector<std::string>{" a ", " b"}));
    // Pieces are trimmed before the empty ones are dropped, so the one holding just an ideographic
    // space goes too.
    EXPECT_EQ(split_tags(" prod , ,db,\xE3\x80\x80,x "),
              (std::vector<std::string>{"prod", "db", "x"}));
    EXPECT_TRUE(split_tags("").empty());
    EXPECT_EQ(join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(join({}, ", "), "");
    EXPECT_EQ(split_tags(join({"web", "db"}, ", ")), (std::vector<std::string>{"web", "db"}));
}

struct IntCase {
    const char* input;
    std::optional<long long> value;
};

TEST(Text, ParseInt64AcceptsSignedDecimalThatFits) {
    // The lowest value is written as a subtraction because 9223372036854775808 does not fit in a
    // long long and so cannot simply be negated. The rows after it go one past each end of the
    // range.
    const std::vector<IntCase> cases = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"-0", 0},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"\xD9\xA1", std::nullopt}, // ARABIC-INDIC DIGIT ONE
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // A marker that no row expects as its value, so a write on failure shows up below.
        long long out = 12345;
        bool ok = parse_int64(c.input, out);
        ASSERT_EQ(ok, c.value.has_value());
        EXPECT_EQ(out, c.value.value_or(12345)); // a failure leaves the target alone
    }
}

} // namespace
} // namespace norva::text
