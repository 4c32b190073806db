#pragma once

// Windows only: the protector over the data-protection service of the current user.

#include "platform/credential_protection.hpp"

#include <string_view>

#include <windows.h>
// wincrypt.h needs windows.h first.
#include <wincrypt.h>

namespace norva::platform {

/// The three service calls, replaceable so a test can watch the service's buffer.
struct DpapiCalls {
    decltype(&::CryptProtectData) protect = &::CryptProtectData;
    decltype(&::CryptUnprotectData) unprotect = &::CryptUnprotectData;
    decltype(&::LocalFree) local_free = &::LocalFree;
};

/// Seals access accounts with `CryptProtectData` for the current user and opens them with
/// `CryptUnprotectData`: no description, no extra entropy, no prompt structure, and only
/// CRYPTPROTECT_UI_FORBIDDEN, so the service never shows a dialog. The result is copied into a
/// buffer the caller owns; the service's buffer is zeroed (SecureZeroMemory) before it is
/// released with `LocalFree`.
class DpapiProtector final : public CredentialProtector {
  public:
    explicit DpapiProtector(DpapiCalls calls = {}) : m_calls(calls) {}

    [[nodiscard]] ProtectionResult transform(std::span<const std::uint8_t> input,
                                             ProtectionDirection direction) override;

  private:
    DpapiCalls m_calls;
};

inline constexpr std::string_view kDpapiUnavailableText =
    "Windows could not unlock credentials for this user profile";
inline constexpr std::string_view kDpapiInvalidBufferText =
    "Windows returned an invalid credential buffer";

} // namespace norva::platform
