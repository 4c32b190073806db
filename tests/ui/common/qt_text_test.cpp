#include "ui/common/qt_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace norva::ui {
namespace {

const QString kOpen(QChar(u'\u2068'));
const QString kClose(QChar(u'\u2069'));

// A name's direction ends with the name; left-to-right names stay as they are.
TEST(IsolatedName, ANamesDirectionEndsWithIt) {
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("web-01 (10.0.0.5)"), QStringLiteral("web-01 (10.0.0.5)")},
        {"empty", QString(), QString()},
        {"right-to-left override", QStringLiteral("\u202Eevil"),
         kOpen + QStringLiteral("\u202Eevil") + kClose},
        {"left-to-right embedding", QStringLiteral("\u202Aabc"),
         kOpen + QStringLiteral("\u202Aabc") + kClose},
        {"right-to-left letters", QStringLiteral("\u05E9\u05DC\u05D5\u05DD 1"),
         kOpen + QStringLiteral("\u05E9\u05DC\u05D5\u05DD 1") + kClose},
        // Beyond the first plane: an Adlam letter is written right to left.
        {"right-to-left letter as a surrogate pair", QStringLiteral("x\U0001E900"),
         kOpen + QStringLiteral("x\U0001E900") + kClose},
        {"already isolated", kOpen + QStringLiteral("abc") + kClose,
         kOpen + kOpen + QStringLiteral("abc") + kClose + kClose},
        {"an isolate left open is closed", QStringLiteral("\u2067abc"),
         kOpen + QStringLiteral("\u2067abc") + kClose + kClose},
        // A closing mark of its own would end the wrap and let the override out.
        {"a stray closing mark is dropped", kClose + QStringLiteral("\u202Eevil"),
         kOpen + QStringLiteral("\u202Eevil") + kClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isolated_name(c.text), c.shown);
        EXPECT_EQ(isolated_name(to_utf8(c.text)), c.shown) << "from the store's UTF-8";
    }
}

} // namespace
} // namespace norva::ui
