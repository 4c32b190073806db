#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <string_view>

namespace norva::ui {

/// Texts cross between the store (UTF-8 std::string) and the window (QString) only here.
inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string to_utf8(const QString& text) {
    return text.toStdString();
}

inline QStringList to_qstring_list(std::span<const std::string> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(to_qstring(text));
    return list;
}

} // namespace norva::ui
