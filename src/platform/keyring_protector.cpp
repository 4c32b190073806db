/*
 * Seals and opens credentials with libsodium's secretbox, using keys read from a key store. Both
 * directions enter through `transform`, which hands over to `protect` or `unprotect`; these get
 * their keys from `keys()`, which fills `m_fetched` on first need. That cache lasts for one call,
 * or until the outermost session ends. Failures come back as one of two fixed texts.
 */
#include "platform/keyring_protector.hpp"

#include "platform/secret_service_key_store.hpp"

#include <sodium.h>

#include <string>

namespace norva::platform {

namespace {

constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kHeaderBytes = 1 + kNonceBytes;
// With a 24-byte nonce and a 16-byte tag this is 1 + 24 + 16 = 41, so 10 plain bytes make a
// 51-byte blob.
constexpr std::size_t kOverheadBytes = kHeaderBytes + crypto_secretbox_MACBYTES;
static_assert(crypto_secretbox_KEYBYTES == kAccountKeyBytes);

std::unexpected<std::string> unavailable() {
    return std::unexpected(std::string(kKeyringUnavailableText));
}

std::unexpected<std::string> failure_text(KeyStoreFailure failure) {
    if (failure == KeyStoreFailure::InvalidKey)
        return std::unexpected(std::string(kKeyringInvalidBufferText));
    return unavailable();
}

} // namespace

ProtectionResult KeyringProtector::transform(std::span<const std::uint8_t> input,
                                             ProtectionDirection direction) {
    if (!sodium_ready())
        return unavailable();
    ProtectionResult result =
        direction == ProtectionDirection::Protect ? protect(input) : unprotect(input);
    // Reached after a failed call too, so outside a session no key outlives the call.
    if (m_session_depth == 0)
        m_fetched.reset();
    return result;
}

ProtectorStatus KeyringProtector::status() {
    if (!sodium_ready())
        return ProtectorStatus::NoService;
    return m_keys.probe();
}

void KeyringProtector::begin_session() {
    ++m_session_depth;
}

void KeyringProtector::end_session() {
    // Sessions nest: with two open, the first end leaves the keys cached. An end without a begin
    // leaves the count at 0.
    if (m_session_depth > 0 && --m_session_depth == 0)
        m_fetched.reset();
}

// The pointer leads into `m_fetched` and is good only until the next reset. A failed load is not
// cached, so the next call asks the store again.
std::expected<const std::vector<AccountKey>*, KeyStoreFailure> KeyringProtector::keys() {
    if (!m_fetched) {
        auto loaded = m_keys.load_keys();
        if (!loaded)
            return std::unexpected(loaded.error());
        m_fetched = std::move(*loaded);
    }
    return &*m_fetched;
}

ProtectionResult KeyringProtector::protect(std::span<const std::uint8_t> plain) {
    auto keys = this->keys();
    if (!keys)
        return failure_text(keys.error());
    if ((*keys)->empty()) {
        auto fresh = AccountKey::generate();
        if (!fresh)
            return unavailable();
        if (auto stored = m_keys.store_key(*fresh); !stored)
            return failure_text(stored.error());
        // Read back rather than use `fresh`: when two processes create a key at once, both
        // then seal with the same one of the two.
        m_fetched.reset();
        // The reset left the earlier pointer dangling, so it must be replaced before use.
        keys = this->keys();
        if (!keys)
            return failure_text(keys.error());
        if ((*keys)->empty())
            return unavailable();
    }

    std::vector<std::uint8_t> blob(kOverheadBytes + plain.size());
    blob[0] = kBlobFormat;
    randombytes_buf(blob.data() + 1, kNonceBytes);
    // Sealing takes the first key alone; opening tries them all.
    if (crypto_secretbox_easy(blob.data() + kHeaderBytes, plain.data(), plain.size(),
                              blob.data() + 1, (*keys)->front().data()) != 0)
        return unavailable();
    return SecretBytes(std::move(blob));
}

ProtectionResult KeyringProtector::unprotect(std::span<const std::uint8_t> blob) {
    // Not one of ours, or cut short: refused before the keyring is asked.
    if (blob.size() < kOverheadBytes || blob[0] != kBlobFormat)
        return unavailable();
    auto keys = this->keys();
    if (!keys)
        return failure_text(keys.error());

    const auto nonce = blob.subspan(1, kNonceBytes);
    // Still holds the tag; the size check above keeps the subtraction below from wrapping, and a
    // 41-byte blob opens to empty plain text.
    const auto sealed = blob.subspan(kHeaderBytes);
    // The plain bytes go straight into a buffer that wipes itself. The seal is checked
    // before anything is written, so a wrong key leaves the buffer untouched.
    SecretBytes plain(std::vector<std::uint8_t>(sealed.size() - crypto_secretbox_MACBYTES));
    for (const AccountKey& key : **keys) {
        if (crypto_secretbox_open_easy(plain.bytes().data(), sealed.data(), sealed.size(),
                                       nonce.data(), key.data()) == 0)
            return plain;
    }
    return unavailable();
}

CredentialProtector& platform_credential_protector() {
    // Built before the protector that refers to it, hence destroyed after it.
    static SecretServiceKeyStore keys;
    static KeyringProtector protector(keys);
    return protector;
}

} // namespace norva::platform
