#pragma once

#include "platform/credential_protection.hpp"

#include <string>

namespace norva::test {

/// An in-memory stand-in for the keyring: "protects" by prefixing a marker and flipping every
/// byte, so protected bytes never equal the plain ones and a foreign blob fails to open.
/// `fail_next` makes the next call fail as a locked keyring would.
class FakeCredentialProtector final : public platform::CredentialProtector {
  public:
    platform::ProtectionResult transform(std::span<const std::uint8_t> input,
                                         platform::ProtectionDirection direction) override {
        ++calls;
        if (fail_next) {
            fail_next = false;
            return std::unexpected(std::string(kLockedText));
        }
        std::vector<std::uint8_t> out;
        if (direction == platform::ProtectionDirection::Protect) {
            out.assign(kMarker.begin(), kMarker.end());
            for (auto b : input)
                out.push_back(static_cast<std::uint8_t>(b ^ 0xA5));
        } else {
            if (input.size() < kMarker.size() ||
                !std::equal(kMarker.begin(), kMarker.end(), input.begin()))
                return std::unexpected(std::string(kLockedText));
            for (auto b : input.subspan(kMarker.size()))
                out.push_back(static_cast<std::uint8_t>(b ^ 0xA5));
        }
        return platform::SecretBytes(std::move(out));
    }

    platform::ProtectorStatus status() override { return status_now; }

    static constexpr std::string_view kMarker = "FAKE1:";
    static constexpr std::string_view kLockedText =
        "The keyring could not unlock credentials for this user profile";
    bool fail_next = false;
    int calls = 0;
    /// What `status()` answers: a keyring that is missing or locked for the whole test.
    platform::ProtectorStatus status_now = platform::ProtectorStatus::Ready;
};

/// Installs a fresh fake for the lifetime of a test.
class FakeCredentialScope {
  public:
    FakeCredentialScope() : m_scope(fake) {}
    FakeCredentialProtector fake;

  private:
    platform::ScopedCredentialProtector m_scope;
};

} // namespace norva::test
