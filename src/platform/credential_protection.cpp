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
