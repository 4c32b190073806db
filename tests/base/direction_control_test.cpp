/*
 * Tests the refusal of direction controls from single characters up to whole inputs. The
 * predicates for a character and a string come first, with the code points around each refused
 * range. A parameterized test then puts the same texts into one field after another: each case
 * fills a valid input, replaces one field, runs the validator and expects a message naming that
 * field. The last test looks at the error values behind the messages.
 */
#include "base/text.hpp"
#include "base/validation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A character that overrides or isolates the text direction makes a one-line text show as
// another: "U+202E evil.exe U+202C" shows as "exe.live". Every one-line text refuses them, with
// a message that names the field.
namespace norva {
namespace {

std::string utf8(char32_t c) {
    std::string out;
    text::append_utf8(out, c);
    return out;
}

// U+202C closes the override again, so the refusal must not depend on an override being left open.
const std::string kReversed = "web-" + utf8(0x202E) + "exe.live" + utf8(0x202C);

TEST(DirectionControl, TheOverridesAndIsolatesAndNothingBesideThem) {
    struct Case {
        char32_t c;
        bool refused;
    };
    // Two ranges are refused, U+202A to U+202E and U+2066 to U+2069. Their neighbours U+2029,
    // U+202F, U+2065 and U+206A guard the ends against a bound that is off by one.
    const std::vector<Case> cases{
        {0x202A, true},
        {0x202B, true},
        {0x202C, true},
        {0x202D, true},
        {0x202E, true},
        {0x2066, true},
        {0x2067, true},
        {0x2068, true},
        {0x2069, true},
        {0x2029, false},
        {0x202F, false},
        {0x2065, false},
        {0x206A, false},
        // The marks that only lean a neutral character one way cannot turn a text around.
        {0x200E, false},
        {0x200F, false},
        {0x061C, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(text::is_direction_control(c.c), c.refused)
            << std::hex << static_cast<std::uint32_t>(c.c);
        // The string check must agree with the character check once the character is encoded
        // between ordinary letters.
        EXPECT_EQ(text::has_direction_control("a" + utf8(c.c) + "b"), c.refused)
            << std::hex << static_cast<std::uint32_t>(c.c);
    }
    // Bytes of a character cut short are no such character.
    EXPECT_FALSE(text::has_direction_control("\xE2\x80"));
}

// The function hides the validator and its input type, so one test body serves servers, sites and
// plain names.
struct FieldCase {
    const char* name;
    /// The refusal of `text` in this field, or nothing when it is accepted.
    std::function<std::optional<std::string>(const std::string& text)> refusal;
    const char* message;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name; without it a
// failure would show the object's raw bytes.
void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

// Brings validators with different error types to one form: the error is wrapped in a
// ValidationError, which yields the message.
template <typename Input, typename Error>
std::optional<std::string> refused(std::expected<Input, Error> result) {
    if (result)
        return std::nullopt;
    return validation_message(ValidationError{result.error()});
}

// Acceptable in every field, so a refusal after one replacement can only come from the replaced
// field.
ServerInput valid_server() {
    return {"web-01", {"prod"}, "10.0.0.1", "443", "Production", "Active", "Front end"};
}
SiteInput valid_site() {
    return {"Wiki", "https://wiki.example.org", "Production", "Active", "Docs", {"docs"}};
}

class OneLineText : public ::testing::TestWithParam<FieldCase> {};

TEST_P(OneLineText, RefusesACharacterThatChangesTheDirection) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(c.refusal(kReversed), std::optional<std::string>(c.message));
    EXPECT_EQ(c.refusal(utf8(0x2067) + "isolated" + utf8(0x2069)),
              std::optional<std::string>(c.message));
    // The letters of a right-to-left script are no control: they keep their own order.
    EXPECT_EQ(c.refusal("\xD7\xA9\xD7\xA8\xD7\xAA"), std::nullopt);
}

// Another field is covered by adding a FieldCase with its validator and message. The last lambda
// makes the name part of the test name, so it must be unique and free of blanks and punctuation.
// The test also needs right-to-left letters to be accepted, so environment and status have to take
// free text.
INSTANTIATE_TEST_SUITE_P(
    Fields, OneLineText,
    ::testing::Values(
        FieldCase{"ServerName",
                  [](const std::string& value) {
                      auto s = valid_server();
                      s.name = value;
                      return refused(validate_server(s));
                  },
                  "Server name must not contain characters that change the text direction"},
        FieldCase{"ServerTag",
                  [](const std::string& value) {
                      auto s = valid_server();
                      // The bad tag comes second, so checking only the first tag would not be
                      // enough.
                      s.tags = {"prod", value};
                      return refused(validate_server(s));
                  },
                  "Tags must not contain characters that change the text direction"},
        FieldCase{"ServerEnvironment",
                  [](const std::string& value) {
                      auto s = valid_server();
                      s.environment = value;
                      return refused(validate_server(s));
                  },
                  "Environment must not contain characters that change the text direction"},
        FieldCase{"ServerStatus",
                  [](const std::string& value) {
                      auto s = valid_server();
                      s.status = value;
                      return refused(validate_server(s));
                  },
                  "Status must not contain characters that change the text direction"},
        FieldCase{"SiteName",
                  [](const std::string& value) {
                      auto s = valid_site();
                      s.name = value;
                      return refused(validate_site(s));
                  },
                  "Site name must not contain characters that change the text direction"},
        FieldCase{"SiteUrl",
                  [](const std::string& value) {
                      auto s = valid_site();
                      // The valid beginning gets the value past the scheme check, which could
                      // otherwise refuse it with another message.
                      s.url = "https://example.org/" + value;
                      return refused(validate_site(s));
                  },
                  "URL must not contain characters that change the text direction"},
        FieldCase{"SiteTag",
                  [](const std::string& value) {
                      auto s = valid_site();
                      s.tags = {value};
                      return refused(validate_site(s));
                  },
                  "Tags must not contain characters that change the text direction"},
        FieldCase{"SiteEnvironment",
                  [](const std::string& value) {
                      auto s = valid_site();
                      s.environment = value;
                      return refused(validate_site(s));
                  },
                  "Environment must not contain characters that change the text direction"},
        FieldCase{"SiteStatus",
                  [](const std::string& value) {
                      auto s = valid_site();
                      s.status = value;
                      return refused(validate_site(s));
                  },
                  "Status must not contain characters that change the text direction"},
        FieldCase{
            "NamedText",
            [](const std::string& value) { return refused(validate_name(value, 200, "Title")); },
            "Title must not contain characters that change the text direction"}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.name); });

TEST(DirectionControlRefusal, HasAStructuredFormNamingTheField) {
    // The text is far shorter than the limit of 200, so its length cannot be the reason for the
    // refusal.
    auto title = validate_name(kReversed, 200, "Title");
    ASSERT_FALSE(title);
    EXPECT_EQ(validation_structured(title.error()), "TextHasDirectionControl(\"Title\")");
    auto server = valid_server();
    server.name = kReversed;
    // Server errors have their own value for the name field, whereas the error of validate_name
    // carries the label it was given.
    EXPECT_EQ(validate_server(server).error(), ServerValidationError::NameHasDirectionControl);
}

} // namespace
} // namespace norva
