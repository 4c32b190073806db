#pragma once

#include <QString>

namespace norva::ui {

/// Overwrites the characters of `text` with zeros and then empties it. The buffer is written
/// in place, not detached first: every copy that shares it (the window's property, the
/// field's text, a handler's local) reads zeros from then on, so no holder releases the
/// plain text to the allocator as it was. Texts that are not on the heap (literals, raw
/// data) are only emptied.
void wipe_text(QString& text);

} // namespace norva::ui
