#include "platform/secret_bytes.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <sodium.h>
#endif

namespace norva::platform {

namespace {

// Writes that the compiler may not drop as dead stores.
void zero(void* data, std::size_t size) noexcept {
#ifdef _WIN32
    SecureZeroMemory(data, size);
#else
    sodium_memzero(data, size);
#endif
}

} // namespace

void wipe(std::span<std::uint8_t> bytes) noexcept {
    if (!bytes.empty())
        zero(bytes.data(), bytes.size());
}

void wipe(std::span<char> bytes) noexcept {
    if (!bytes.empty())
        zero(bytes.data(), bytes.size());
}

} // namespace norva::platform
