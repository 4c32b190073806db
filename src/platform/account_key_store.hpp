#pragma once

#include "platform/account_key.hpp"
#include "platform/credential_protection.hpp"

#include <expected>
#include <vector>

namespace norva::platform {

/// Why the user's account key could not be had.
enum class KeyStoreFailure {
    /// No keyring, a locked one, or a refused request.
    Unavailable,
    /// The keyring holds a key item whose secret is not a key.
    InvalidKey,
};

/// Where the user's account key is kept. Implementations never prompt: a keyring that would
/// need an interactive unlock is unavailable.
class AccountKeyStore {
  public:
    virtual ~AccountKeyStore() = default;

    /// Every usable key stored for the user, the one to seal with first (the same first one
    /// for every process). Empty when none is stored yet.
    [[nodiscard]] virtual std::expected<std::vector<AccountKey>, KeyStoreFailure> load_keys() = 0;

    /// Keep `key` as the user's key.
    [[nodiscard]] virtual std::expected<void, KeyStoreFailure> store_key(const AccountKey& key) = 0;

    /// Whether keys could be loaded (or a first one stored) now. A store that cannot tell
    /// more cheaply loads the keys once to find out (they wipe themselves). A key that is not
    /// a key is left for the call to report in its own words.
    [[nodiscard]] virtual ProtectorStatus probe() {
        const auto loaded = load_keys();
        return loaded || loaded.error() == KeyStoreFailure::InvalidKey ? ProtectorStatus::Ready
                                                                       : ProtectorStatus::Locked;
    }
};

} // namespace norva::platform
