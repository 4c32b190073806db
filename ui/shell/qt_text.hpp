#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace norva::shell {

/// Texts cross between the store (UTF-8 std::string) and the window (QString) only here.
inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string to_utf8(const QString& text) {
    return text.toStdString();
}

} // namespace norva::shell
