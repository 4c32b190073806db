/*
 * Tests the JSON text form of Details, AssetContext and lists of flags and floats from both sides.
 * The writing tests compare the output with exact text, the round trips feed that output back to
 * the parsers, and the reading tests hand the parsers text that is right or nearly right and check
 * which of it is refused. Tables of cases drive the longer tests, with SCOPED_TRACE naming the row
 * that failed. The two sides are not symmetric: writing replaces malformed UTF-8 and turns a NaN
 * into null, while reading refuses both.
 */
#include "base/json_records.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace norva {
namespace {

// The expected output for a default Details, and also the base text that the reading tests edit.
// Those edits count on fixed offsets: the key name starts at 2, its empty value occupies 8 and 9,
// and an insertion at 9 lands inside that value. Changing the start of this text means changing
// those numbers too.
constexpr const char* kEmptyDetails =
    R"({"name":"","address":"","version":"","ports":"","parent":"","registrar":"",)"
    R"("registered":"","expires":"","cdn":"","business":"","tags":"","notes":"",)"
    R"("protocol":"","transport":"","pending_confirmation":false})";

// Gives each member a value other than its default, so a member lost in writing or reading makes
// the comparison fail.
Details sample_details() {
    Details d;
    d.name = "api";
    d.address = "https://api.example.org";
    d.version = "2.1";
    // The comma inside this value, like the one in tags, matters to the reverse-order test, which
    // must not split a member there.
    d.ports = "443, 8443";
    d.parent = "example.org";
    d.registrar = "Registrar";
    d.registered = "2020-01-31";
    d.expires = "2030-01-31";
    d.cdn = "Edge";
    d.business = "Shop";
    d.tags = "web, public";
    // The line break forces an escape in the written text, so a round trip covers unescaping as
    // well.
    d.notes = "line one\nline two";
    d.protocol = "HTTPS";
    d.transport = "TCP";
    d.pending_confirmation = true;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(JsonWrite, EmptyDetailsAreFifteenMembersInOrderWithoutBlanks) {
    // Comparing the whole text pins the member order, the absence of blanks and the presence of
    // empty members in one check.
    EXPECT_EQ(serialize_details(Details{}), kEmptyDetails);
}

TEST(JsonWrite, AssetContextPutsTheStateBeforeTheSource) {
    // A negative state shows that the number is written with its sign and without quotes.
    AssetContext c{"Ann", "Bob", "Production", "https://docs", -3, "Audit"};
    EXPECT_EQ(serialize_asset_context(c),
              R"({"owner":"Ann","backup_contact":"Bob","environment":"Production",)"
              R"("documentation":"https://docs","documentation_state":-3,"source":"Audit"})");
}

// One string and the exact JSON it must become. The raw side is a std::string because it may hold
// NUL bytes.
struct EscapeCase {
    const char* label;
    std::string raw;
    std::string written; // the JSON string, quotes included
};

TEST(JsonWrite, EscapesOnlyWhatMustBeEscaped) {
    const std::vector<EscapeCase> cases = {
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"named control escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"other controls as lower-case \\u00xx", std::string("\x00\x01\x1f\x0b", 4),
         R"("\u0000\u0001\u001f\u000b")"},
        {"solidus unescaped", "a/b", R"("a/b")"},
        {"DEL unescaped", "\x7f", "\"\x7f\""},
        {"non-ASCII as UTF-8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"C1 controls unescaped", "\xC2\x85", "\"\xC2\x85\""},
        {"malformed bytes become U+FFFD",
         "a\xFF"
         "b\xC3",
         "\"a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\""},
        // One U+FFFD per malformed byte, as text::decode reads them, not one per sequence.
        {"truncated sequence",
         "\xE2\x82"
         "A",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD"
         "A\""},
        {"overlong form", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"encoded surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AssetContext context;
        context.owner = c.raw;
        // The owner is the first member written, so a prefix is enough. The trailing comma proves
        // that the string ended right after the expected characters.
        const std::string expected = R"({"owner":)" + c.written + ",";
        EXPECT_EQ(serialize_asset_context(context).substr(0, expected.size()), expected);
    }
}

TEST(JsonWrite, Lists) {
    EXPECT_EQ(serialize_bool_list({true, false, true}), "[true,false,true]");
    EXPECT_EQ(serialize_bool_list({}), "[]");
    // Floats are written with the few digits that identify them as floats: 0.1f gives 0.1, not the
    // longer digits it would show when widened to double.
    EXPECT_EQ(serialize_number_list({160.0f, 96.5f, 0.1f}), "[160,96.5,0.1]");
    // JSON has no NaN or infinity, so null stands in. The number reader refuses null, which means
    // such a list does not read back.
    EXPECT_EQ(serialize_number_list({std::numeric_limits<float>::quiet_NaN()}), "[null]");
    // Negative zero keeps its sign, and 1e-45f, the smallest positive float, is not flushed to
    // zero.
    EXPECT_EQ(serialize_number_list({-std::numeric_limits<float>::infinity(), -0.0f, 1e-45f}),
              "[null,-0,1e-45]");
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST(JsonRoundTrip, DetailsAndContextReadBackEqual) {
    Details d = sample_details();
    // Puts a real backslash followed by the letter t next to a real tab. They must be written as
    // \\t and \t, and a reader that unescapes twice would confuse them.
    d.name = "q\"b\\t\tl\xC3\xA9";
    auto read = parse_details(serialize_details(d));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, d);
    // Offset 9 is the first character of the name value, after the nine characters {"name":". The
    // accented letter is expected there as raw UTF-8 rather than as an escape.
    EXPECT_EQ(serialize_details(d).find("q\\\"b\\\\t\\tl\xC3\xA9"), 9u);

    AssetContext c{"Ann", "", "Lab", "https://d", 3, std::string("x\x01y", 3)};
    auto context = parse_asset_context(serialize_asset_context(c));
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(*context, c);
}

TEST(JsonRoundTrip, NumberListsReadBackTheSameFloats) {
    // Includes values near both ends of the float range, a negative zero and the smallest
    // subnormal, where too few digits or a lost sign would show.
    const std::vector<float> widths = {
        96.0f, 420.0f,  123.456f, 0.1f,
        1e-7f, 3.4e38f, -0.0f,    std::numeric_limits<float>::denorm_min()};
    auto read = parse_number_list(serialize_number_list(widths));
    ASSERT_TRUE(read.has_value());
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // widths.
    ASSERT_EQ(read->size(), widths.size());
    // Bit patterns are compared because == treats -0.0f and 0.0f as equal and would miss a lost
    // sign.
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*read)[i]), std::bit_cast<std::uint32_t>(widths[i]))
            << i;
}

// ---------------------------------------------------------------------------------------------
// Reading Details

struct ReadCase {
    const char* label;
    std::string text;
    bool ok;
};

// Cuts the first occurrence of a piece out of a JSON text, commas included if the caller passes
// them. The check is an EXPECT because the fatal ASSERT macros cannot be used in a function that
// returns a value. If the piece is absent, erase throws std::out_of_range after the failure is
// recorded.
std::string without(std::string text, const std::string& member) {
    auto at = text.find(member);
    EXPECT_NE(at, std::string::npos) << member;
    text.erase(at, member.size());
    return text;
}

TEST(JsonReadDetails, AcceptsOnlyTheRecordShape) {
    // A filled record as the serializer writes it, while the other rows mostly vary the empty one.
    const std::string full = serialize_details(sample_details());
    const std::vector<ReadCase> cases = {
        {"as written", full, true},
        {"blanks, tabs and line breaks between tokens",
         " \t\r\n{ \"name\" : \"a\" ,\n\"address\":\"\",\"version\":\"\",\"ports\":\"\","
         "\"parent\":\"\",\"registrar\":\"\",\"registered\":\"\",\"expires\":\"\","
         "\"cdn\":\"\",\"tags\":\"\",\"notes\":\"\" }\n",
         true},
        {"optional keys missing",
         without(without(without(without(kEmptyDetails, R"(,"business":"")"), R"(,"protocol":"")"),
                         R"(,"transport":"")"),
                 R"(,"pending_confirmation":false)"),
         true},
        {"notes missing", without(kEmptyDetails, R"("notes":"",)"), false},
        {"name missing", without(kEmptyDetails, R"("name":"",)"), false},
        {"extra key", without(kEmptyDetails, "}") + R"(,"owner":""})", false},
        {"name given twice", without(kEmptyDetails, "}") + R"(,"name":"b"})", false},
        {"optional key given twice",
         without(kEmptyDetails, "}") + R"(,"pending_confirmation":false})", false},
        {"pending_confirmation as 1", without(kEmptyDetails, "false}") + "1}", false},
        {"pending_confirmation as a string", without(kEmptyDetails, "false}") + "\"true\"}", false},
        {"name as null", std::string(kEmptyDetails).replace(8, 2, "null"), false},
        {"an array of the values", R"(["","","","","","","","","","","","","","",false])", false},
        {"trailing comma inside", without(kEmptyDetails, "}") + ",}", false},
        {"text after the object", std::string(kEmptyDetails) + " x", false},
        {"two objects", std::string(kEmptyDetails) + kEmptyDetails, false},
        {"form feed as white space", std::string(kEmptyDetails) + "\f", false},
        {"byte-order mark", "\xEF\xBB\xBF" + std::string(kEmptyDetails), false},
        {"empty text", "", false},
        {"unterminated", without(kEmptyDetails, "}"), false},
        {"raw tab inside a string", std::string(kEmptyDetails).replace(9, 0, "\t"), false},
        {"invalid UTF-8 inside a string", std::string(kEmptyDetails).replace(9, 0, "\xFF"), false},
        {"unknown escape", std::string(kEmptyDetails).replace(9, 0, "\\x"), false},
        {"lone high surrogate", std::string(kEmptyDetails).replace(9, 0, "\\ud83d"), false},
        {"lone low surrogate", std::string(kEmptyDetails).replace(9, 0, "\\ude00"), false},
        {"high surrogate before a non-surrogate escape",
         std::string(kEmptyDetails).replace(9, 0, "\\ud83d\\u0041"), false},
        {"overlong UTF-8 inside a string", std::string(kEmptyDetails).replace(9, 0, "\xC0\xAF"),
         false},
        {"UTF-8 of a surrogate inside a string",
         std::string(kEmptyDetails).replace(9, 0, "\xED\xA0\x80"), false},
        {"UTF-8 beyond U+10FFFF inside a string",
         std::string(kEmptyDetails).replace(9, 0, "\xF4\x90\x80\x80"), false},
        {"key spelled with an escape", std::string(kEmptyDetails).replace(2, 4, "n\\u0061me"),
         true},
        {"name repeated under an escaped spelling",
         without(kEmptyDetails, "}") + R"(,"n\u0061me":"b"})", false},
        {"a comment before the object", "/**/" + std::string(kEmptyDetails), false},
        {"an object as a value", std::string(kEmptyDetails).replace(8, 2, "{}"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto result = parse_details(c.text);
        EXPECT_EQ(result.has_value(), c.ok);
        // A refusal has to carry the Json error kind, not just any error.
        if (!result.has_value()) {
            EXPECT_TRUE(result.error().is<errors::Json>());
        }
    }
}

TEST(JsonReadDetails, VersionAsNumberFails) {
    std::string text = kEmptyDetails;
    // The length 12 covers the key, the colon and the empty string value, so the result is still
    // well-formed JSON and only the type of the value is wrong.
    text.replace(text.find(R"("version":"")"), 12, R"("version":2)");
    EXPECT_FALSE(parse_details(text).has_value());
}

TEST(JsonReadDetails, MissingOptionalKeysTakeTheirDefaults) {
    // Holds exactly the eleven required keys, in reverse of the written order, and none of the
    // four optional ones.
    auto read = parse_details(
        R"({"notes":"n","tags":"t","cdn":"","expires":"","registered":"","registrar":"",)"
        R"("parent":"","ports":"","version":"","address":"a","name":"x"})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, "x");
    EXPECT_EQ(read->address, "a");
    EXPECT_EQ(read->notes, "n");
    EXPECT_EQ(read->business, "");
    EXPECT_EQ(read->protocol, "");
    EXPECT_EQ(read->transport, "");
    EXPECT_FALSE(read->pending_confirmation);
}

TEST(JsonReadDetails, KeysInReverseOrderReadNormally) {
    Details d = sample_details();
    auto written = serialize_details(d);
    // Rebuild the object with its members in reverse order.
    std::string body = written.substr(1, written.size() - 2);
    // Collects the text of each member without its separating comma. For "a":"x, y","b":"" the
    // split gives two members, since the comma inside the first value is skipped with its string.
    std::vector<std::string> members;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
        } else if (body[i] == '"') {
            // skip strings whole so commas inside them do not split
            for (++i; body[i] != '"'; ++i)
                if (body[i] == '\\')
                    ++i;
        } else if (body[i] == ',') {
            members.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last member has no comma after it, so the loop never pushes it.
    members.push_back(body.substr(start));
    // Guards the splitting itself: a wrong count would mean the rebuilt text no longer tests
    // member order alone.
    ASSERT_EQ(members.size(), 15u);
    std::string reversed = "{";
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        reversed += (it == members.rbegin() ? "" : ",") + *it;
    reversed += "}";
    auto read = parse_details(reversed);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, d);
}

TEST(JsonReadDetails, DecodesEveryStandardEscape) {
    std::string text = kEmptyDetails;
    text.replace(9, 0, R"(\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00\u0000)");
    auto read = parse_details(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name,
              std::string("\"\\/\b\f\n\r\tA\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0", 19));
}

// ---------------------------------------------------------------------------------------------
// Reading AssetContext

TEST(JsonReadAssetContext, EmptyObjectIsTheDefaultRecord) {
    // Unlike Details, an AssetContext has no required keys.
    auto read = parse_asset_context(" {} ");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, AssetContext{});
}

// One JSON value for documentation_state and the number it reads as; nullopt means the whole
// object must be refused.
struct StateCase {
    const char* value;
    std::optional<std::int32_t> state;
};

TEST(JsonReadAssetContext, StateIsAnInt32WithoutFractionOrExponent) {
    // The limits are tested on both sides: 2147483647 and -2147483648 are read, one step further
    // is refused instead of wrapping or being clamped. A fraction or exponent is refused even when
    // the value is whole, as in 2.0 and 2e0.
    const std::vector<StateCase> cases = {
        {"0", 0},
        {"3", 3},
        {"-1", -1},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-0.0", std::nullopt},
        {"2.0", std::nullopt},
        {"2e0", std::nullopt},
        {"02", std::nullopt},
        {"+2", std::nullopt},
        {"\"2\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto read = parse_asset_context(std::string(R"({"documentation_state":)") + c.value + "}");
        // Fatal on purpose, since the next step dereferences the result when a state is expected.
        ASSERT_EQ(read.has_value(), c.state.has_value());
        if (c.state) {
            EXPECT_EQ(read->documentation_state, *c.state);
        }
    }
}

TEST(JsonReadAssetContext, RefusesUnknownRepeatedAndMistypedKeys) {
    // A repeated key is refused even if both values agree, as the repeated state shows, so neither
    // the first nor the last one silently wins.
    const std::vector<ReadCase> cases = {
        {"owner only", R"({"owner":"Ann"})", true},
        {"unknown key", R"({"owner":"Ann","team":"x"})", false},
        {"repeated key", R"({"owner":"Ann","owner":"Bob"})", false},
        {"repeated state", R"({"documentation_state":1,"documentation_state":1})", false},
        {"owner as number", R"({"owner":5})", false},
        {"an array", "[]", false},
        {"null", "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(parse_asset_context(c.text).has_value(), c.ok);
    }
}

// Puts the four parsers behind one signature, so that rules about the text around a value are
// checked on each of them.
struct Reader {
    const char* name;
    std::string valid;
    // Captureless lambdas convert to this pointer. The string_view carries its length, so bytes
    // after a NUL still reach the parser.
    bool (*reads)(std::string_view);
};

std::vector<Reader> every_reader() {
    return {
        {"details", kEmptyDetails, [](std::string_view t) { return parse_details(t).has_value(); }},
        {"context", R"({"owner":"Ann"})",
         [](std::string_view t) { return parse_asset_context(t).has_value(); }},
        {"flags", "[true]", [](std::string_view t) { return parse_bool_list(t).has_value(); }},
        {"widths", "[160]", [](std::string_view t) { return parse_number_list(t).has_value(); }},
    };
}

TEST(JsonRead, EveryReaderRefusesANulByteAfterTheValue) {
    using namespace std::string_literals;
    for (const auto& reader : every_reader()) {
        SCOPED_TRACE(reader.name);
        EXPECT_TRUE(reader.reads(reader.valid));
        // The s suffix keeps the NUL bytes, which a plain literal converted to std::string would
        // lose along with what follows them.
        for (const std::string& tail : {"\0"s, " \0"s, "\0 "s, "\0x"s}) {
            SCOPED_TRACE(tail.size());
            EXPECT_FALSE(reader.reads(reader.valid + tail));
        }
    }
}

TEST(JsonRead, EveryReaderRefusesWhatSurroundsTheValue) {
    for (const auto& reader : every_reader()) {
        SCOPED_TRACE(reader.name);
        // These four characters are the only white space JSON allows; the vertical tab below is
        // refused although C's isspace accepts it.
        EXPECT_TRUE(reader.reads(" \r\n\t" + reader.valid + " \r\n\t"));
        EXPECT_FALSE(reader.reads("\xEF\xBB\xBF" + reader.valid));
        EXPECT_FALSE(reader.reads("/**/" + reader.valid));
        EXPECT_FALSE(reader.reads(reader.valid + "//"));
        EXPECT_FALSE(reader.reads(reader.valid + reader.valid));
        EXPECT_FALSE(reader.reads(reader.valid + "\v"));
        EXPECT_FALSE(reader.reads(""));
        // Nesting is refused where it starts, without descending into it.
        EXPECT_FALSE(reader.reads(std::string(200000, '[') + std::string(200000, ']')));
        // The list readers stop at the first brace, and the object readers at the second, where a
        // key or a closing brace must come.
        EXPECT_FALSE(reader.reads(std::string(200000, '{')));
    }
}

// ---------------------------------------------------------------------------------------------
// Reading lists

TEST(JsonReadLists, BoolListsOfAnyLength) {
    // An empty array is a successful read of an empty list, not a failure.
    EXPECT_EQ(parse_bool_list("[]"), std::vector<bool>{});
    EXPECT_EQ(parse_bool_list("[true,false,true,true,false,true,true,false,true]\n"),
              (std::vector<bool>{true, false, true, true, false, true, true, false, true}));
    // Near misses of a flag list: wrong separators, numbers or null for flags, a cut-off word, a
    // bare value, a nested list and text after the bracket.
    for (const char* text : {"[true,]", "[1,0]", "[true,null]", "[true] x", "[true],", "[tru]",
                             "[truefalse]", "[true false]", "true", "[[true]]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_bool_list(text).has_value());
    }
}

// A list text and the floats it must give; nullopt means refusal, which differs from an empty
// vector.
struct NumberCase {
    std::string text;
    std::optional<std::vector<float>> values;
};

TEST(JsonReadLists, NumberListsReadAnyJsonNumberAsFloat) {
    // Size is judged by the float result. Too small is accepted and becomes zero, even for 1e-400,
    // which a double cannot hold either; too large is refused rather than read as infinity. The
    // long digit strings check the same with plain digits: 1 followed by 400 zeros and e-10 is
    // 1e390, still out of range. 18446744073709551616 is 2^64, past any 64-bit integer but exact
    // as a float.
    const std::vector<NumberCase> cases = {
        {"[160,140,110]", std::vector<float>{160, 140, 110}},
        {"[96.5, 1e2, 2.5E+1, -0.5]\r\n", std::vector<float>{96.5f, 100.0f, 25.0f, -0.5f}},
        {"[0.1]", std::vector<float>{0.1f}},
        {"[1e-50]", std::vector<float>{0.0f}},
        {"[1e-400]", std::vector<float>{0.0f}},
        {"[0." + std::string(400, '0') + "1]", std::vector<float>{0.0f}},
        {"[18446744073709551616]", std::vector<float>{18446744073709551616.0f}},
        {"[]", std::vector<float>{}},
        {"[1e39]", std::nullopt},
        {"[1e400]", std::nullopt},
        {"[-1e39]", std::nullopt},
        {"[1" + std::string(400, '0') + "]", std::nullopt},
        {"[1" + std::string(400, '0') + "e-10]", std::nullopt},
        {"[160,]", std::nullopt},
        {"[160],", std::nullopt},
        {"[160] 1", std::nullopt},
        {"[01]", std::nullopt},
        {"[.5]", std::nullopt},
        {"[5.]", std::nullopt},
        {"[+5]", std::nullopt},
        {"[1e]", std::nullopt},
        {"[-]", std::nullopt},
        {"[NaN]", std::nullopt},
        {"[Infinity]", std::nullopt},
        {"[null]", std::nullopt},
        {"[\"160\"]", std::nullopt},
        {"[true]", std::nullopt},
        {"160", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = parse_number_list(c.text);
        ASSERT_EQ(read.has_value(), c.values.has_value());
        if (c.values) {
            EXPECT_EQ(*read, *c.values);
        }
    }
}

// Expected results are given as bit patterns so that the sign of zero and the last bit are both
// checked.
struct ExactFloatCase {
    const char* text;
    std::uint32_t bits;
};

// Bit for bit: the sign of zero survives, and a value is rounded once from its text.
TEST(JsonReadLists, NumberListsKeepTheSignOfZeroAndRoundOnce) {
    // 16777217 is 2^24 + 1, midway between two floats, and goes to the even one, 2^24. 1e-45 is
    // nearer to the smallest subnormal, about 1.4e-45, than to zero. The last row lies just below
    // the midpoint of 0x3F800001 and 0x3F800002, so direct rounding goes down, while going through
    // a double would go up.
    const std::vector<ExactFloatCase> cases = {
        {"[0]", 0x00000000},
        {"[-0]", 0x80000000},
        {"[-0.0]", 0x80000000},
        {"[-0e7]", 0x80000000},
        {"[-1e-50]", 0x80000000},
        {"[-1e-400]", 0x80000000},
        {"[1e-45]", 0x00000001},
        {"[16777217]", 0x4B800000},
        // Rounded to a double first, both land on the midpoint between two floats and then go
        // the other way, the first to infinity.
        {"[3.4028235677973366e38]", 0x7F7FFFFF},
        {"[1.00000017881393432617187499]", 0x3F800001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = parse_number_list(c.text);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->size(), 1u);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read->front()), c.bits);
    }
}

} // namespace
} // namespace norva
