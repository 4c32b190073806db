#include "platform/credential_protection.hpp"

namespace norva::platform {

namespace {

// Until the keyring is wired in, protection is unavailable: never plain text, never a
// built-in key.
class UnavailableProtector final : public CredentialProtector {
public:
    ProtectionResult transform(std::span<const std::uint8_t>, ProtectionDirection) override {
        return std::unexpected(
            std::string("The keyring could not unlock credentials for this user profile"));
    }
};

} // namespace

CredentialProtector& platform_credential_protector() {
    static UnavailableProtector protector;
    return protector;
}

} // namespace norva::platform
