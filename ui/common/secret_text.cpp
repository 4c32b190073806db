#include "ui/common/secret_text.hpp"

#include "platform/secret_bytes.hpp"

#include <span>

namespace norva::ui {

void wipe_text(QString& text) {
    // A text without an allocation of its own (a literal) lives in read-only memory.
    if (!text.isEmpty() && text.data_ptr().isMutable()) {
        // Written through the shared buffer on purpose; see the header.
        auto* chars = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
        platform::wipe(
            std::span<char>(chars, static_cast<std::size_t>(text.size()) * sizeof(QChar)));
    }
    text = QString();
}

} // namespace norva::ui
