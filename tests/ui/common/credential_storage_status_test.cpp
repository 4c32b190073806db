#include "ui/common/credential_storage_status.hpp"

#include "support/fake_credential_protector.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

using platform::ProtectorStatus;

// The account section can say up front what the save would only find out later, and says
// nothing while the keyring can be used; asking seals or opens nothing.
TEST(CredentialStorageProblem, NamesAMissingOrLockedKeyringAndNothingElse) {
    test::FakeCredentialScope keyring;
    EXPECT_EQ(credential_storage_problem(), QString());

    keyring.fake.status_now = ProtectorStatus::NoService;
    EXPECT_TRUE(credential_storage_problem().startsWith(QStringLiteral("No desktop keyring")));
    keyring.fake.status_now = ProtectorStatus::Locked;
    EXPECT_TRUE(
        credential_storage_problem().startsWith(QStringLiteral("The desktop keyring is locked")));
    EXPECT_EQ(keyring.fake.calls, 0);
}

} // namespace
} // namespace norva::ui
