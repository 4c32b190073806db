#pragma once

#include "operational/inventory.hpp"

#include <cstdint>
#include <span>

/// Opening a protected access account. The plain text lives only inside these calls and is
/// wiped before they return.
namespace norva {

/// Open a protected blob and read it as the account pair [user name, secret]. A blob the
/// protection layer refuses is `InvalidImport` with that layer's text; a plain text of another
/// shape is `Json`.
[[nodiscard]] Result<AccessAccount> open_access_account(std::span<const std::uint8_t> blob);

} // namespace norva
