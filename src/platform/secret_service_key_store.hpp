#pragma once

#include "platform/account_key_store.hpp"

#include <string>
#include <string_view>

namespace norva::platform {

/// Name of the Secret Service schema of the account key items, and its one attribute.
inline constexpr std::string_view kAccountKeySchema = "org.norva.AccessAccountKey";
inline constexpr std::string_view kAccountKeyAttribute = "profile";
/// The label a keyring manager shows for the item.
inline constexpr std::string_view kAccountKeyLabel = "NORVA access-account key";

/// The account key kept in the desktop keyring (the freedesktop Secret Service, through
/// libsecret): one item of our schema whose attribute names the profile ("default" for the
/// program; tests use their own). A new key goes into the default collection. Nothing here
/// unlocks or prompts: a missing default collection, a locked one, a locked key item or a
/// refused call is `Unavailable`. Nothing is logged.
class SecretServiceKeyStore final : public AccountKeyStore {
  public:
    explicit SecretServiceKeyStore(std::string profile = "default");

    [[nodiscard]] std::expected<std::vector<AccountKey>, KeyStoreFailure> load_keys() override;
    [[nodiscard]] std::expected<void, KeyStoreFailure> store_key(const AccountKey& key) override;
    /// Without reading a secret: `NoService` when no Secret Service answers; `Ready` when a
    /// key item of the profile is unlocked, or when there is none yet and the default
    /// collection (where the first key goes) is unlocked; `Locked` otherwise.
    [[nodiscard]] ProtectorStatus probe() override;

  private:
    std::string m_profile;
};

} // namespace norva::platform
