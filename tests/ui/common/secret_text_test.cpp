#include "ui/common/secret_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace norva::ui {
namespace {

bool all_zero(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() == 0; });
}

// Every holder of the buffer reads zeros afterwards, and the wiped text is empty.
TEST(WipeText, OverwritesTheSharedBufferForEveryHolder) {
    QString held = QString::fromUtf8("correct horse battery");
    const QString window_copy = held; // shares the buffer, as the window's property would
    const QChar* const buffer = window_copy.constData();
    wipe_text(held);
    EXPECT_TRUE(held.isEmpty());
    EXPECT_EQ(window_copy.constData(), buffer) << "written in place, not detached";
    EXPECT_EQ(window_copy.size(), 21);
    EXPECT_TRUE(all_zero(window_copy));
}

// Texts that are not on the heap of their own cannot be written, and are only let go.
TEST(WipeText, LeavesTextsWithoutABufferOfTheirOwnAlone) {
    static const char16_t kRaw[] = u"raw";
    struct Case {
        const char* name;
        QString text;
        QString left_behind;
    };
    QString literal = QStringLiteral("literal");
    QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(kRaw), 3);
    const std::vector<Case> cases{
        {"literal", literal, QStringLiteral("literal")},
        {"raw data", raw, QStringLiteral("raw")},
        {"empty", QString(), QString()},
        {"empty, not null", QString::fromUtf8(""), QString::fromUtf8("")},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = c.text;
        wipe_text(c.text);
        EXPECT_TRUE(c.text.isEmpty());
        EXPECT_EQ(other, c.left_behind);
    }
}

} // namespace
} // namespace norva::ui
