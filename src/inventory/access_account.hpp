#pragma once

#include "inventory/inventory.hpp"

#include <cstdint>
#include <span>
#include <vector>

/// Sealing and opening a protected access account. Its plain form, the JSON pair
/// ["user name","secret"], lives only inside these calls and is wiped before they return.
namespace norva {

/// Longest user name and secret an account keeps, in UTF-8 bytes.
inline constexpr std::size_t kAccountUserNameMaxBytes = 1024;
inline constexpr std::size_t kAccountSecretMaxBytes = 4096;

/// Seal an account for storage: the protected blob of its plain form. A user name or secret
/// past its limit is refused with "Username or password is too long"; a refusal of the
/// protection layer is `InvalidImport` with that layer's text.
[[nodiscard]] Result<std::vector<std::uint8_t>>
seal_access_account(const platform::SecretBytes& user_name, const platform::SecretBytes& secret);

/// Open a protected blob and read it as the account pair [user name, secret]. A blob the
/// protection layer refuses is `InvalidImport` with that layer's text; a plain text of another
/// shape is `Json`.
[[nodiscard]] Result<AccessAccount> open_access_account(std::span<const std::uint8_t> blob);

} // namespace norva
