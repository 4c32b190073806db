/*
 * Checks how a user name and secret are sealed into a blob and opened again, with a fake standing
 * in for the real protector. Sealing is checked twice: the fake undoes the protection so the plain
 * JSON text can be compared, and the blob is then opened to get both texts back. Opening is also
 * fed hand-written plain forms, which the fake seals first. Each test keeps a FakeCredentialScope
 * alive around its calls, and blobs built or undone by the helpers go through that scope's fake.
 */
#include "inventory/access_account.hpp"

#include "support/fake_credential_protector.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace norva {
namespace {

// Undoes the protection but not the JSON, so a test can compare the exact text under the seal. A
// failed transform gives "<refused>", which matches no expected plain form, so the test fails with
// a readable value and never touches a missing result.
std::string unsealed_text(test::FakeCredentialProtector& fake, std::span<const std::uint8_t> blob) {
    auto plain = fake.transform(blob, platform::ProtectionDirection::Unprotect);
    return plain ? std::string(plain->view()) : std::string("<refused>");
}

struct SealCase {
    const char* name;
    std::string user;
    std::string secret;
    // The exact text expected under the seal: a JSON list of user name, then secret, without
    // blanks.
    std::string plain_form;
};

void PrintTo(const SealCase& c, std::ostream* os) {
    *os << c.name;
}

class SealAccessAccount : public testing::TestWithParam<SealCase> {};

TEST_P(SealAccessAccount, SealsThePlainPairAndOpensToTheSameTexts) {
    test::FakeCredentialScope scope;
    const SealCase& c = GetParam();
    auto blob = seal_access_account(platform::SecretBytes(c.user), platform::SecretBytes(c.secret));
    ASSERT_TRUE(blob) << error_message(blob.error());
    // Pins the sealed format itself. The round trip below would still pass if sealing and opening
    // changed their format together.
    EXPECT_EQ(unsealed_text(scope.fake, *blob), c.plain_form);

    auto opened = open_access_account(*blob);
    ASSERT_TRUE(opened) << error_message(opened.error());
    EXPECT_EQ(opened->user_name, c.user);
    EXPECT_EQ(opened->secret.view(), c.secret);
}

INSTANTIATE_TEST_SUITE_P(
    PlainForms, SealAccessAccount,
    testing::Values(SealCase{"Plain", "admin", "s3cret", R"(["admin","s3cret"])"},
                    SealCase{"QuotesAndBackslashes", "a\"b", "c\\d", R"(["a\"b","c\\d"])"},
                    SealCase{"ControlCharacters", "tab\tuser", std::string("nul\0x", 5),
                             "[\"tab\\u0009user\",\"nul\\u0000x\"]"},
                    SealCase{"MultiByteKeptAsUtf8", "J\xC3\xBCrgen", "\xE2\x82\xAC",
                             "[\"J\xC3\xBCrgen\",\"\xE2\x82\xAC\"]"}),
    [](const testing::TestParamInfo<SealCase>& test_info) {
        return std::string(test_info.param.name);
    });

TEST(SealAccessAccountLimits, RefusesTextsPastTheirByteLimitsAndSealsAtThem) {
    test::FakeCredentialScope scope;
    // Both texts sit exactly on their limits in one call, so each limit is inclusive and applies
    // to its own text. One more byte in either of them is refused below.
    const std::string at_user(kAccountUserNameMaxBytes, 'u');
    const std::string at_secret(kAccountSecretMaxBytes, 's');
    EXPECT_TRUE(
        seal_access_account(platform::SecretBytes(at_user), platform::SecretBytes(at_secret)));

    auto long_user =
        seal_access_account(platform::SecretBytes(at_user + "u"), platform::SecretBytes("x"));
    ASSERT_FALSE(long_user);
    EXPECT_EQ(error_message(long_user.error()), "Username or password is too long");
    EXPECT_FALSE(
        seal_access_account(platform::SecretBytes("x"), platform::SecretBytes(at_secret + "s")));
}

TEST(SealAccessAccountLimits, AProtectorRefusalIsReportedWithItsText) {
    test::FakeCredentialScope scope;
    scope.fake.fail_next = true;
    auto blob = seal_access_account(platform::SecretBytes("a"), platform::SecretBytes("b"));
    ASSERT_FALSE(blob);
    // Searches for the fake's text inside the message, so words placed around it do not fail the
    // test.
    EXPECT_NE(error_message(blob.error()).find(test::FakeCredentialProtector::kLockedText),
              std::string::npos);
}

/// A blob whose plain form is `plain`, as another writer of the pair might have sealed it.
std::vector<std::uint8_t> sealed(test::FakeCredentialProtector& fake, std::string_view plain) {
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    auto blob = fake.transform(bytes, platform::ProtectionDirection::Protect);
    // The ASSERT macros need a function returning void, so a failed seal is only recorded here and
    // the caller gets an empty blob.
    EXPECT_TRUE(blob);
    return blob ? std::vector<std::uint8_t>(blob->bytes().begin(), blob->bytes().end())
                : std::vector<std::uint8_t>{};
}

struct PlainFormCase {
    const char* name;
    std::string plain;
    std::string user; ///< what opens; unused when refused
    std::string secret;
    // False by default, so only the rows that must be refused spell it out.
    bool refused = false;
};

class OpenAccessAccount : public testing::TestWithParam<PlainFormCase> {};

TEST_P(OpenAccessAccount, ReadsThePairAsJsonWritesItOrRefusesTheShape) {
    test::FakeCredentialScope scope;
    const PlainFormCase& c = GetParam();
    auto opened = open_access_account(sealed(scope.fake, c.plain));
    // The early return matters: a refused result holds no account to compare.
    if (c.refused) {
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().is<errors::Json>()) << error_structured(opened.error());
        return;
    }
    ASSERT_TRUE(opened) << error_message(opened.error());
    EXPECT_EQ(opened->user_name, c.user);
    EXPECT_EQ(opened->secret.view(), c.secret);
}

INSTANTIATE_TEST_SUITE_P(
    PlainForms, OpenAccessAccount,
    testing::Values(PlainFormCase{"BlanksAround", " [ \"a\" ,\n\t\"b\" ] \r\n", "a", "b"},
                    PlainFormCase{"EveryShortEscape", R"(["\/\"\\","\b\f\n\r\t"])", "/\"\\",
                                  "\b\f\n\r\t"},
                    PlainFormCase{"UnicodeEscapes", R"(["J\u00fcrgen","\u20ac\ud83d\ude00"])",
                                  "J\xC3\xBCrgen", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
                    PlainFormCase{"EmptyTexts", R"(["",""])", "", ""},
                    PlainFormCase{"OneText", R"(["a"])", "", "", true},
                    PlainFormCase{"ThreeTexts", R"(["a","b","c"])", "", "", true},
                    PlainFormCase{"NotAText", R"(["a",1])", "", "", true},
                    PlainFormCase{"AnObject", R"({"a":"b"})", "", "", true},
                    PlainFormCase{"TextAfterTheList", R"(["a","b"]x)", "", "", true},
                    PlainFormCase{"Unterminated", R"(["a","b)", "", "", true},
                    PlainFormCase{"RawControlCharacter", "[\"a\tb\",\"c\"]", "", "", true},
                    PlainFormCase{"UnknownEscape", R"(["\x41","b"])", "", "", true},
                    PlainFormCase{"LoneHighSurrogate", R"(["\ud83d","b"])", "", "", true},
                    PlainFormCase{"LoneLowSurrogate", R"(["\ude00","b"])", "", "", true},
                    PlainFormCase{"ShortUnicodeEscape", R"(["\u00f","b"])", "", "", true}),
    [](const testing::TestParamInfo<PlainFormCase>& test_info) {
        return std::string(test_info.param.name);
    });

} // namespace
} // namespace norva
