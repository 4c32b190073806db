#include "ui/common/secret_text.hpp"

#include <QStringEncoder>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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

platform::SecretBytes secret_utf8(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    // Sized for the longest encoding up front, so the buffer never grows: a growing vector
    // would leave the bytes written so far behind in the block it gives up.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(encoder.requiredSpace(text.size())));
    char* const begin = reinterpret_cast<char*>(bytes.data());
    const char* const end = encoder.appendToBuffer(begin, text);
    bytes.resize(static_cast<std::size_t>(end - begin));
    return platform::SecretBytes(std::move(bytes));
}

} // namespace norva::ui
