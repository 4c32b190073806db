#pragma once

#include "platform/secret_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norva::platform {

/// Inputs of protection are 1 to this many bytes, both ends included.
inline constexpr std::size_t kMaxProtectedCredentialBytes = 65536;

/// Which way a call goes: `Protect` seals plain bytes, `Unprotect` opens a protected blob.
enum class ProtectionDirection : int { Unprotect = 0, Protect = 1 };

/// The output of a protection call: the protected blob or the plain bytes, owned by the
/// caller (a `SecretBytes`, so plain output wipes itself); or one of the fixed error texts.
using ProtectionResult = std::expected<SecretBytes, std::string>;

/// Whether the protector can seal and open access accounts right now.
enum class ProtectorStatus : int {
    Ready = 0,     ///< accounts can be stored and opened
    NoService = 1, ///< no keyring answers (no Secret Service on the session bus)
    Locked = 2,    ///< the keyring answers, but neither the key nor a collection for it is open
};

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
    /// The start and end of a `CredentialSession`. Between them the protector may keep what
    /// it fetched for one call (never plain bytes) for the calls that follow; after the end
    /// nothing of it is left. By default nothing is kept.
    virtual void begin_session() {}
    virtual void end_session() {}
    /// Whether a call now could succeed, found without reading any secret and without a
    /// prompt, so an editor can say up front that accounts cannot be stored. By default the
    /// service is always there.
    [[nodiscard]] virtual ProtectorStatus status() { return ProtectorStatus::Ready; }
};

/// The one entry point: checks the size, then asks the current protector. Fails with
/// "Invalid protected credential size" for an empty input or one above the limit, without
/// calling the service; otherwise with the service's fixed texts.
[[nodiscard]] ProtectionResult protect_credentials(std::span<const std::uint8_t> input,
                                                   ProtectionDirection direction);
[[nodiscard]] ProtectionResult protect_credentials(std::span<const std::uint8_t> input);
[[nodiscard]] ProtectionResult unprotect_credentials(std::span<const std::uint8_t> input);

/// The status of the protector in use (see `CredentialProtector::status`).
[[nodiscard]] ProtectorStatus protector_status();

/// What an account editor says when accounts cannot be stored; empty while they can.
[[nodiscard]] std::string_view protector_status_text(ProtectorStatus status);

/// The protector in use: the one a `ScopedCredentialProtector` installed, else the
/// platform's own.
[[nodiscard]] CredentialProtector& current_credential_protector();

/// One user action's protection calls, such as sealing an account and then checking the
/// sealed blob: for its lifetime the protector in use when it began may fetch the user's key
/// once for all of them, and it wipes the key when the session ends. Sessions nest; the
/// outermost one ends the keeping.
class CredentialSession {
  public:
    CredentialSession();
    ~CredentialSession();
    CredentialSession(const CredentialSession&) = delete;
    CredentialSession& operator=(const CredentialSession&) = delete;

  private:
    CredentialProtector& m_protector;
};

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
