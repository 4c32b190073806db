#include "platform/account_key.hpp"

#include <sodium.h>

#include <cstring>
#include <utility>

namespace norva::platform {

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

namespace {

std::uint8_t* allocate_key() {
    if (!sodium_ready())
        return nullptr;
    return static_cast<std::uint8_t*>(sodium_malloc(kAccountKeyBytes));
}

} // namespace

std::optional<AccountKey> AccountKey::generate() {
    std::uint8_t* bytes = allocate_key();
    if (!bytes)
        return std::nullopt;
    randombytes_buf(bytes, kAccountKeyBytes);
    return AccountKey(bytes);
}

std::optional<AccountKey> AccountKey::copy_of(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kAccountKeyBytes)
        return std::nullopt;
    std::uint8_t* copy = allocate_key();
    if (!copy)
        return std::nullopt;
    std::memcpy(copy, bytes.data(), kAccountKeyBytes);
    return AccountKey(copy);
}

AccountKey::~AccountKey() {
    release();
}

AccountKey::AccountKey(AccountKey&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)) {}

AccountKey& AccountKey::operator=(AccountKey&& other) noexcept {
    if (this != &other) {
        release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
    }
    return *this;
}

void AccountKey::release() noexcept {
    // sodium_free wipes the memory before it gives it back.
    if (m_bytes)
        sodium_free(m_bytes);
    m_bytes = nullptr;
}

} // namespace norva::platform
