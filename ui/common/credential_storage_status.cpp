/*
 * Turns the credential protector's status into display text, asking on each call and keeping
 * nothing.
 */
#include "ui/common/credential_storage_status.hpp"

#include "platform/credential_protection.hpp"
#include "ui/common/qt_text.hpp"

namespace norva::ui {

QString credential_storage_problem() {
    return to_qstring(platform::protector_status_text(platform::protector_status()));
}

} // namespace norva::ui
