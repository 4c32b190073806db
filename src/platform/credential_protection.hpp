#pragma once

#include "platform/secret_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace norva::platform {

/// Inputs of protection are 1 to this many bytes, both ends included.
inline constexpr std::size_t kMaxProtectedCredentialBytes = 65536;

/// Which way a call goes: `Protect` seals plain bytes, `Unprotect` opens a protected blob.
enum class ProtectionDirection : int { Unprotect = 0, Protect = 1 };

/// The output of a protection call: the protected blob or the plain bytes, owned by the
/// caller (a `SecretBytes`, so plain output wipes itself); or one of the fixed error texts.
using ProtectionResult = std::expected<SecretBytes, std::string>;

/// The service that seals access accounts for the current user. The process uses the
/// platform's one (the desktop keyring here, the data-protection service on Windows); tests
/// install an in-memory fake with `ScopedCredentialProtector`.
class CredentialProtector {
public:
    virtual ~CredentialProtector() = default;
    /// Called only with 1 to kMaxProtectedCredentialBytes bytes (the size check is done
    /// before). Never shows a prompt; holds no plain bytes after it returns.
    [[nodiscard]] virtual ProtectionResult transform(std::span<const std::uint8_t> input,
                                       ProtectionDirection direction) = 0;
};

/// The one entry point: checks the size, then asks the current protector. Fails with
/// "Invalid protected credential size" for an empty input or one above the limit, without
/// calling the service; otherwise with the service's fixed texts.
[[nodiscard]] ProtectionResult protect_credentials(std::span<const std::uint8_t> input,
                                                   ProtectionDirection direction);
[[nodiscard]] ProtectionResult protect_credentials(std::span<const std::uint8_t> input);
[[nodiscard]] ProtectionResult unprotect_credentials(std::span<const std::uint8_t> input);

/// The protector in use: the one a `ScopedCredentialProtector` installed, else the
/// platform's own.
[[nodiscard]] CredentialProtector& current_credential_protector();

/// Installs `protector` for its lifetime and puts the previous one back afterwards.
class ScopedCredentialProtector {
public:
    explicit ScopedCredentialProtector(CredentialProtector& protector);
    ~ScopedCredentialProtector();
    ScopedCredentialProtector(const ScopedCredentialProtector&) = delete;
    ScopedCredentialProtector& operator=(const ScopedCredentialProtector&) = delete;

private:
    CredentialProtector* m_previous;
};

} // namespace norva::platform
