#include "platform/dpapi_protector.hpp"

#include <limits>
#include <string>
#include <vector>

namespace norva::platform {

ProtectionResult DpapiProtector::transform(std::span<const std::uint8_t> input,
                                           ProtectionDirection direction) {
    // The entry point allows at most 65536 bytes, far below what a DWORD holds.
    static_assert(kMaxProtectedCredentialBytes <= std::numeric_limits<DWORD>::max());
    // The service reads the input and leaves it unchanged; its declaration is not const.
    DATA_BLOB in{static_cast<DWORD>(input.size()),
                 const_cast<BYTE*>(reinterpret_cast<const BYTE*>(input.data()))};
    DATA_BLOB out{0, nullptr};
    const BOOL ok = direction == ProtectionDirection::Protect
                        ? m_calls.protect(&in, nullptr, nullptr, nullptr, nullptr,
                                          CRYPTPROTECT_UI_FORBIDDEN, &out)
                        : m_calls.unprotect(&in, nullptr, nullptr, nullptr, nullptr,
                                            CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok)
        return std::unexpected(std::string(kDpapiUnavailableText));
    if (!out.pbData)
        return std::unexpected(std::string(kDpapiInvalidBufferText));
    if (out.cbData == 0) {
        m_calls.local_free(out.pbData);
        return SecretBytes();
    }
    SecretBytes copy(out.pbData, out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    m_calls.local_free(out.pbData);
    return copy;
}

CredentialProtector& platform_credential_protector() {
    static DpapiProtector protector;
    return protector;
}

} // namespace norva::platform
