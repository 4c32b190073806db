#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

namespace {

// What a failed comparison says: the texts themselves, as a std::string of them prints (quoted,
// escaped, and beside it as text when it is more than ASCII), lists element by element.
TEST(QtPrinters, TextPrintsAsItsCharacters) {
    EXPECT_EQ(testing::PrintToString(QStringLiteral("db-01 \"main\"")), "\"db-01 \\\"main\\\"\"");
    EXPECT_EQ(testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
              "{ \"a\", \"b\" }");
    EXPECT_EQ(testing::PrintToString(QStringLiteral("Zürich")),
              testing::PrintToString(std::string("Zürich")));
    EXPECT_NE(testing::PrintToString(QStringLiteral("Zürich")).find("As Text: \"Zürich\""),
              std::string::npos);
}

} // namespace
