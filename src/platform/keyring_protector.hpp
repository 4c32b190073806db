#pragma once

#include "platform/account_key_store.hpp"
#include "platform/credential_protection.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace norva::platform {

/// The protector off Windows: every access account is sealed with the user's one account key
/// (libsodium secretbox: a random nonce per blob, authenticated, so a foreign or damaged blob
/// is refused). A blob is the format byte, the nonce and the sealed bytes.
///
/// The key comes from the key store on every call and is wiped when the call returns; inside
/// a `CredentialSession` it comes once, for the session's calls, and is wiped when the session
/// ends. The first protect creates it when the store has none. Without a usable key the call
/// fails: never plain text, never a built-in key.
class KeyringProtector final : public CredentialProtector {
  public:
    explicit KeyringProtector(AccountKeyStore& keys) : m_keys(keys) {}

    [[nodiscard]] ProtectionResult transform(std::span<const std::uint8_t> input,
                                             ProtectionDirection direction) override;
    void begin_session() override;
    void end_session() override;
    /// What the key store's probe says; `NoService` also when the crypto library is unusable.
    [[nodiscard]] ProtectorStatus status() override;

    /// The first byte of every blob this protector writes.
    static constexpr std::uint8_t kBlobFormat = 1;

  private:
    [[nodiscard]] ProtectionResult protect(std::span<const std::uint8_t> plain);
    [[nodiscard]] ProtectionResult unprotect(std::span<const std::uint8_t> blob);
    /// The keys of this call: the ones fetched earlier in the open session, else the store's.
    [[nodiscard]] std::expected<const std::vector<AccountKey>*, KeyStoreFailure> keys();

    AccountKeyStore& m_keys;
    /// The keys fetched for the running call, or for the open session's calls.
    std::optional<std::vector<AccountKey>> m_fetched;
    int m_session_depth = 0;
};

/// The failure texts of protection off Windows.
inline constexpr std::string_view kKeyringUnavailableText =
    "The keyring could not unlock credentials for this user profile";
inline constexpr std::string_view kKeyringInvalidBufferText =
    "The keyring returned an invalid credential buffer";

} // namespace norva::platform
