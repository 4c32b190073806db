#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace norva::platform {

/// Bytes of the key that seals access accounts (a libsodium secretbox key, 256 bits).
inline constexpr std::size_t kAccountKeyBytes = 32;

/// The user's account key in guarded, locked memory that is wiped when released. Move-only;
/// a moved-from key holds nothing.
class AccountKey {
  public:
    /// A fresh random key; nothing when secure memory cannot be had.
    [[nodiscard]] static std::optional<AccountKey> generate();
    /// A copy of `bytes`; nothing unless they are exactly kAccountKeyBytes long (or when
    /// secure memory cannot be had).
    [[nodiscard]] static std::optional<AccountKey> copy_of(std::span<const std::uint8_t> bytes);

    ~AccountKey();
    AccountKey(AccountKey&& other) noexcept;
    AccountKey& operator=(AccountKey&& other) noexcept;
    AccountKey(const AccountKey&) = delete;
    AccountKey& operator=(const AccountKey&) = delete;

    /// kAccountKeyBytes bytes.
    [[nodiscard]] const std::uint8_t* data() const { return m_bytes; }

  private:
    explicit AccountKey(std::uint8_t* bytes) : m_bytes(bytes) {}
    void release() noexcept;

    std::uint8_t* m_bytes = nullptr;
};

/// Initialise libsodium once; false when it cannot be used (then nothing is sealed).
[[nodiscard]] bool sodium_ready();

} // namespace norva::platform
