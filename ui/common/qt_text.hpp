#pragma once

#include <QChar>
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

/// A name as shown among other text. A name that holds right-to-left letters or direction
/// controls (an override, an embedding, an isolate) is wrapped in FIRST STRONG ISOLATE ...
/// POP DIRECTIONAL ISOLATE: whatever direction it sets ends with it and never reorders the
/// text around it ("evil" never shows as "live"). Inside the wrap, an isolate the name leaves
/// open is closed, and a closing mark without its opening is dropped, since it would end the
/// wrap early. A name of left-to-right text alone, and an empty one, are left as they are.
/// For showing only: never for a field's text or what goes back to the store.
inline QString isolated_name(const QString& name) {
    constexpr char16_t kFirstStrongIsolate = u'\u2068';
    constexpr char16_t kPopDirectionalIsolate = u'\u2069';
    bool directional = false;
    for (qsizetype at = 0; at < name.size() && !directional; ++at) {
        char32_t point = name.at(at).unicode();
        if (name.at(at).isHighSurrogate() && at + 1 < name.size() &&
            name.at(at + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(name.at(at), name.at(at + 1));
            ++at;
        }
        switch (QChar::direction(point)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            directional = true;
            break;
        default:
            break;
        }
    }
    if (!directional)
        return name;
    QString shown;
    shown.reserve(name.size() + 2);
    shown.append(QChar(kFirstStrongIsolate));
    int open_isolates = 0;
    for (const QChar c : name) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirLRI || direction == QChar::DirRLI ||
            direction == QChar::DirFSI) {
            ++open_isolates;
        } else if (direction == QChar::DirPDI) {
            if (open_isolates == 0)
                continue;
            --open_isolates;
        }
        shown.append(c);
    }
    for (; open_isolates > 0; --open_isolates)
        shown.append(QChar(kPopDirectionalIsolate));
    shown.append(QChar(kPopDirectionalIsolate));
    return shown;
}

inline QString isolated_name(std::string_view name) {
    return isolated_name(to_qstring(name));
}

/// Texts shown side by side, each as `isolated_name` shows it (the cells of a table row).
inline QStringList isolated_names(std::span<const std::string> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(isolated_name(text));
    return list;
}

inline QStringList to_qstring_list(std::span<const std::string> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(to_qstring(text));
    return list;
}

} // namespace norva::ui
