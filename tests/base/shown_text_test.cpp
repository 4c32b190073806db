/*
 * Checks the helpers that make names and refused values readable on screen. One finds the first
 * hidden character of a text, others write such characters out as code points, and the last wraps
 * a name so that its direction cannot leak into the text around it. Inputs are built from code
 * points, which keeps the invisible characters visible in this source.
 */
#include "base/shown_text.hpp"
#include "base/text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Two names that look the same must be the same name, and a name never turns the text beside
// it around: which characters make a text show as another, how a refused value is shown, and
// names isolated for direction.
namespace norva::text {
namespace {

std::string utf8(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return out;
}

// FSI opens an isolate that takes its direction from the first strong character inside it, and PDI
// closes it.
const std::string kFsi = utf8(0x2068);
const std::string kPdi = utf8(0x2069);

struct TextCase {
    const char* label;
    std::string input;
    std::string expected;
};

struct HiddenCase {
    const char* label;
    std::string input;
    // Holds the code point, its position counted from 1 in characters, and a flag that is true
    // here for the override and the isolate but false for the direction marks. Two accented
    // letters before a zero-width space give position 3, though they take four bytes.
    std::optional<HiddenCharacter> found;
};

TEST(ShownText, FindsTheCharactersThatHideInAName) {
    // The two joiners depend on their neighbours: between Latin letters, or after a pictograph
    // with nothing following, they count as hidden.
    const std::vector<HiddenCase> cases = {
        {"plain name", "web-01", std::nullopt},
        {"zero-width space", "web" + utf8(0x200B) + "-01", HiddenCharacter{0x200B, 4, false}},
        {"byte order mark at the start", utf8(0xFEFF) + "web", HiddenCharacter{0xFEFF, 1, false}},
        {"byte order mark mid-text", "we" + utf8(0xFEFF) + "b", HiddenCharacter{0xFEFF, 3, false}},
        {"left-to-right mark", "a" + utf8(0x200E) + "b", HiddenCharacter{0x200E, 2, false}},
        {"right-to-left mark", "a" + utf8(0x200F) + "b", HiddenCharacter{0x200F, 2, false}},
        {"Arabic letter mark", "a" + utf8(0x061C) + "b", HiddenCharacter{0x061C, 2, false}},
        {"right-to-left override", "web-" + utf8(0x202E) + "exe", HiddenCharacter{0x202E, 5, true}},
        {"isolate", utf8(0x2067) + "x", HiddenCharacter{0x2067, 1, true}},
        {"soft hyphen", "pay" + utf8(0x00AD) + "pal", HiddenCharacter{0x00AD, 4, false}},
        {"word joiner", "pay" + utf8(0x2060) + "pal", HiddenCharacter{0x2060, 4, false}},
        {"tag character", "a" + utf8(0xE0041), HiddenCharacter{0xE0041, 2, false}},
        {"position in characters, not bytes", "\xC3\xA9\xC3\xA9" + utf8(0x200B),
         HiddenCharacter{0x200B, 3, false}},
        {"the first of two", "a" + utf8(0x200F) + "b" + utf8(0x202E),
         HiddenCharacter{0x200F, 2, false}},
        {"non-joiner between Latin letters", "pay" + utf8(0x200C) + "pal",
         HiddenCharacter{0x200C, 4, false}},
        {"joiner between Latin letters", "pay" + utf8(0x200D) + "pal",
         HiddenCharacter{0x200D, 4, false}},
        {"joiner after a lone pictograph", utf8(0x1F469) + utf8(0x200D),
         HiddenCharacter{0x200D, 2, false}},
        // Where the joiners change what is drawn they are part of the word.
        {"Persian non-joiner between joining letters",
         "\xD9\x85\xDB\x8C" + utf8(0x200C) + "\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
         std::nullopt},
        {"Devanagari joiner after a virama",
         "\xE0\xA4\x95\xE0\xA5\x8D" + utf8(0x200D) + "\xE0\xA4\xB7", std::nullopt},
        {"emoji sequence", utf8(0x1F469) + utf8(0x200D) + utf8(0x1F4BB), std::nullopt},
        {"emoji sequence with a skin tone",
         utf8(0x1F469) + utf8(0x1F3FD) + utf8(0x200D) + utf8(0x1F4BB), std::nullopt},
        {"Hebrew letters are no control", "\xD7\xA9\xD7\x9C\xD7\x9D", std::nullopt},
        {"no-break space is visible space",
         "a\xC2\xA0"
         "b",
         std::nullopt},
    };
    for (const HiddenCase& c : cases)
        EXPECT_EQ(find_hidden_character(c.input), c.found) << c.label;
}

TEST(ShownText, WritesCodePointsInMessageForm) {
    // Hex digits are upper case and padded to at least four, so 0x9 gives U+0009, while longer
    // values keep their five or six digits.
    EXPECT_EQ(code_point_text(0x200B), "U+200B");
    EXPECT_EQ(code_point_text(0x61C), "U+061C");
    EXPECT_EQ(code_point_text(0x9), "U+0009");
    EXPECT_EQ(code_point_text(0xE0041), "U+E0041");
    EXPECT_EQ(code_point_text(0x10FFFF), "U+10FFFF");
}

TEST(ShownText, ARefusedValueShowsItsHiddenCharactersAsCodePoints) {
    // Tabs and line breaks are spelled out too, while accented and right-to-left letters pass
    // through unchanged.
    const std::vector<TextCase> cases = {
        {"override and its end", "evil" + utf8(0x202E) + "exe.tib" + utf8(0x202C),
         "evil[U+202E]exe.tib[U+202C]"},
        {"tab and line break", "a\tb\nc", "a[U+0009]b[U+000A]c"},
        {"zero-width space and mark", "a" + utf8(0x200B) + utf8(0x200F), "a[U+200B][U+200F]"},
        {"plain, accented and right-to-left text", "caf\xC3\xA9 \xD7\xA9", "caf\xC3\xA9 \xD7\xA9"},
        {"markup stays text", "<b>x</b>", "<b>x</b>"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(with_visible_code_points(c.input), c.expected) << c.label;
}

TEST(ShownText, IsolatesOnlyNamesThatCanTurnTheTextAround) {
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    // Closing the outer isolate also ends an override opened inside it, so no separate end mark is
    // added. An isolate left open needs its own PDI, hence two in that row. A stray PDI would
    // close the wrapper early and leave the rest of the name outside, so it is removed.
    const std::vector<TextCase> cases = {
        {"left-to-right name", "third.net", "third.net"},
        {"empty name", "", ""},
        {"right-to-left name", hebrew, kFsi + hebrew + kPdi},
        {"an override is ended with the name", "a" + utf8(0x202E) + "b",
         kFsi + "a" + utf8(0x202E) + "b" + kPdi},
        {"an isolate left open is closed", utf8(0x2067) + "x",
         kFsi + utf8(0x2067) + "x" + kPdi + kPdi},
        {"a stray closing isolate is dropped", "x" + kPdi + "y", kFsi + "xy" + kPdi},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(isolated(c.input), c.expected) << c.label;
}

} // namespace
} // namespace norva::text
