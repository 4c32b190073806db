#pragma once

#include <QString>

namespace norva::ui {

/// What the access-account section says up front when accounts cannot be saved or opened now
/// (no desktop keyring, or a locked one); empty while they can. Asks the protector in use
/// without reading a secret and without a prompt, so it can be called whenever the section
/// is shown.
[[nodiscard]] QString credential_storage_problem();

} // namespace norva::ui
