#include "platform/credential_protection.hpp"

namespace norva::platform {

// The platform's own protector; defined beside the service it talks to.
CredentialProtector& platform_credential_protector();

namespace {

CredentialProtector* g_installed = nullptr;

} // namespace

ProtectionResult protect_credentials(std::span<const std::uint8_t> input,
                                     ProtectionDirection direction) {
    if (input.empty() || input.size() > kMaxProtectedCredentialBytes)
        return std::unexpected(std::string("Invalid protected credential size"));
    return current_credential_protector().transform(input, direction);
}

ProtectionResult protect_credentials(std::span<const std::uint8_t> input) {
    return protect_credentials(input, ProtectionDirection::Protect);
}

ProtectionResult unprotect_credentials(std::span<const std::uint8_t> input) {
    return protect_credentials(input, ProtectionDirection::Unprotect);
}

ProtectorStatus protector_status() {
    return current_credential_protector().status();
}

std::string_view protector_status_text(ProtectorStatus status) {
    switch (status) {
    case ProtectorStatus::NoService:
        return "No desktop keyring is running, so access accounts cannot be saved or opened now. "
               "What is stored stays as it is.";
    case ProtectorStatus::Locked:
        return "The desktop keyring is locked, so access accounts cannot be saved or opened "
               "until it is unlocked. What is stored stays as it is.";
    case ProtectorStatus::Ready:
        break;
    }
    return {};
}

CredentialProtector& current_credential_protector() {
    return g_installed ? *g_installed : platform_credential_protector();
}

CredentialSession::CredentialSession() : m_protector(current_credential_protector()) {
    m_protector.begin_session();
}

CredentialSession::~CredentialSession() {
    m_protector.end_session();
}

ScopedCredentialProtector::ScopedCredentialProtector(CredentialProtector& protector)
    : m_previous(g_installed) {
    g_installed = &protector;
}

ScopedCredentialProtector::~ScopedCredentialProtector() {
    g_installed = m_previous;
}

} // namespace norva::platform
