/*
 * Checks sealing and opening of credentials with a fake protector installed in place of the
 * current one. A scope object installs the fake for the length of a test, and its call counter
 * shows whether a request got as far as the protector. The tests cover the size limits, the round
 * trip, the passing on of errors, the nesting of scopes and the status texts.
 */
#include "platform/credential_protection.hpp"

#include "support/fake_credential_protector.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::platform {
namespace {

using test::FakeCredentialProtector;
using test::FakeCredentialScope;

std::vector<std::uint8_t> bytes_of(std::size_t size) {
    return std::vector<std::uint8_t>(size, 0x5A);
}

struct SizeCase {
    const char* name;
    std::size_t size;
    bool reaches_service;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase. Failures then show the case name instead of raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class CredentialSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CredentialSize, IsCheckedBeforeTheServiceIsAsked) {
    const auto& c = GetParam();
    FakeCredentialScope scope;
    const auto input = bytes_of(c.size);
    // The same size limits hold in both directions, so each case is tried as plain input and as a
    // protected blob.
    for (auto direction : {ProtectionDirection::Protect, ProtectionDirection::Unprotect}) {
        auto result = protect_credentials(input, direction);
        // For accepted sizes the result is left unchecked, because filler bytes aren't a real
        // protected blob and opening them may fail. The call count below is what proves that the
        // request went through.
        if (!c.reaches_service) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), "Invalid protected credential size");
        }
    }
    // One call per direction makes 2. For refused sizes the count must stay 0, which shows that
    // the check comes before the protector is asked.
    EXPECT_EQ(scope.fake.calls, c.reaches_service ? 2 : 0);
}

// The sizes sit on both sides of each limit: 0 and 1, then the maximum and one byte more. The
// lambda turns the case names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(, CredentialSize,
                         ::testing::Values(SizeCase{"Empty", 0, false}, SizeCase{"One", 1, true},
                                           SizeCase{"Largest", kMaxProtectedCredentialBytes, true},
                                           SizeCase{"OneTooMany", kMaxProtectedCredentialBytes + 1,
                                                    false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(CredentialProtection, OneArgumentFormsFixTheDirection) {
    FakeCredentialScope scope;
    const std::string account = R"(["admin","s3cret"])";
    const std::vector<std::uint8_t> plain(account.begin(), account.end());

    auto sealed = protect_credentials(plain);
    ASSERT_TRUE(sealed.has_value());
    // Guards against a protector that hands its input back unchanged, which would pass the round
    // trip below.
    EXPECT_NE(sealed->view(), account);
    auto opened = unprotect_credentials(sealed->bytes());
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->view(), account);
    // Plain bytes are not a protected blob.
    EXPECT_FALSE(unprotect_credentials(plain).has_value());
}

TEST(CredentialProtection, ServiceFailureTextIsPassedOn) {
    FakeCredentialScope scope;
    // Set after the scope has installed the fake, so the next request fails and its text must
    // arrive unaltered.
    scope.fake.fail_next = true;
    auto result = protect_credentials(bytes_of(4));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), FakeCredentialProtector::kLockedText);
}

TEST(CredentialProtection, ScopesNestAndPutThePreviousProtectorBack) {
    // Keeps a reference to whatever is installed at the start. The checks below compare addresses,
    // so they prove that the very same object is put back, not merely an equal one.
    CredentialProtector& platform = current_credential_protector();
    FakeCredentialProtector outer;
    {
        ScopedCredentialProtector outer_scope(outer);
        {
            FakeCredentialScope inner;
            EXPECT_EQ(&current_credential_protector(), &inner.fake);
            ASSERT_TRUE(protect_credentials(bytes_of(2)).has_value());
            EXPECT_EQ(inner.fake.calls, 1);
        }
        EXPECT_EQ(&current_credential_protector(), &outer);
    }
    EXPECT_EQ(&current_credential_protector(), &platform);
    // The one request was made while the inner fake was installed, so the outer one must not have
    // seen it.
    EXPECT_EQ(outer.calls, 0);
}

// The status is the installed protector's, and only an unusable one has something to say.
TEST(CredentialProtection, StatusIsTheProtectorsOwnWithItsText) {
    FakeCredentialScope scope;
    EXPECT_EQ(protector_status(), ProtectorStatus::Ready);
    EXPECT_EQ(protector_status_text(ProtectorStatus::Ready), "");
    for (const ProtectorStatus status : {ProtectorStatus::NoService, ProtectorStatus::Locked}) {
        // Changing the fake's status in mid-scope shows that it is read afresh on each query and
        // not remembered from installation.
        scope.fake.status_now = status;
        EXPECT_EQ(protector_status(), status);
        EXPECT_FALSE(protector_status_text(status).empty());
    }
    EXPECT_NE(protector_status_text(ProtectorStatus::NoService),
              protector_status_text(ProtectorStatus::Locked));
    EXPECT_EQ(scope.fake.calls, 0) << "asking for the status seals or opens nothing";
}

} // namespace
} // namespace norva::platform
