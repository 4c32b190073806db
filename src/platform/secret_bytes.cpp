#include "platform/secret_bytes.hpp"

#include <sodium.h>

namespace norva::platform {

void wipe(std::span<std::uint8_t> bytes) noexcept {
    if (!bytes.empty())
        sodium_memzero(bytes.data(), bytes.size());
}

void wipe(std::span<char> bytes) noexcept {
    if (!bytes.empty())
        sodium_memzero(bytes.data(), bytes.size());
}

} // namespace norva::platform
