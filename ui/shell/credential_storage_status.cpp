/*
 * Asks for the credential protector's current status and returns the text for it as a QString.
 */
#include "shell/credential_storage_status.hpp"

#include "platform/credential_protection.hpp"
#include "shell/qt_text.hpp"

namespace norva::shell {

QString credential_storage_problem() {
    return to_qstring(platform::protector_status_text(platform::protector_status()));
}

} // namespace norva::shell
