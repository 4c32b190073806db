#pragma once

#include "platform/secret_bytes.hpp"

#include <QString>

namespace norva::ui {

/// Overwrites the characters of `text` with zeros and then empties it. The buffer is written
/// in place, not detached first: every copy that shares it (the window's property, the
/// field's text, a handler's local) reads zeros from then on, so no holder releases the
/// plain text to the allocator as it was. Texts that are not on the heap (literals, raw
/// data) are only emptied.
void wipe_text(QString& text);

/// The UTF-8 bytes of `text` in a buffer that wipes itself, encoded straight into it: no
/// other UTF-8 copy is made on the way.
[[nodiscard]] platform::SecretBytes secret_utf8(const QString& text);

} // namespace norva::ui
