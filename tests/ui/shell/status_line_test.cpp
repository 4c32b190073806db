/*
 * Checks the helpers that write the window's status line and the one that drops revealed account
 * details. Each test builds a bare AppWindowState, calls a helper and reads the window's
 * properties back. The text and the error flag are separate properties with their own change
 * signals, so the order of the two writes matters as well as their final values.
 */
#include "shell/status_line.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace norva::shell {
namespace {

TEST(StatusLine, AFailureWritesTheTextBeforeRaisingTheFlag) {
    ui::AppWindowState window{nullptr};
    QString text_when_flagged;
    // Copies the text at the moment the flag's signal fires; a flag raised too early would find
    // the line still empty.
    QObject::connect(&window, &ui::AppWindowProperties::status_is_error_changed, &window,
                     [&] { text_when_flagged = window.status_text(); });
    show_status(window, invalid("Unknown option kind"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Unknown option kind"));
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(text_when_flagged, window.status_text());
}

TEST(StatusLine, ASuccessReplacesAnErrorAndClearsTheFlag) {
    ui::AppWindowState window{nullptr};
    show_status(window, QStringLiteral("Clipboard is unavailable"));
    show_success(window, QStringLiteral("Server saved"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Server saved"));
    EXPECT_FALSE(window.status_is_error());
}

TEST(StatusLine, ReportFailureLeavesTheLineAloneOnSuccess) {
    ui::AppWindowState window{nullptr};
    show_success(window, QStringLiteral("Backup created"));
    QSignalSpy text(&window, &ui::AppWindowProperties::status_text_changed);
    // Success in either form, Status or Result, must not touch the line, so the earlier message
    // stays.
    report_failure(window, Status{});
    report_failure(window, Result<int>{3});
    EXPECT_EQ(text.count(), 0);
    report_failure(window, Result<int>{fail(AppError{errors::Conflict{}})});
    EXPECT_EQ(window.status_text(),
              QStringLiteral("A project or resource with this name already exists"));
    EXPECT_TRUE(window.status_is_error());
}

TEST(StatusLine, ClearingCredentialsForgetsTextsAndFlags) {
    ui::AppWindowState window{nullptr};
    window.set_account_user_name("admin");
    window.set_account_secret("s3cret");
    window.set_credentials_unlocked(true);
    window.set_remove_saved_account(true);
    clear_revealed_credentials(window);
    EXPECT_EQ(window.account_user_name(), QString());
    EXPECT_EQ(window.account_secret(), QString());
    EXPECT_FALSE(window.credentials_unlocked());
    EXPECT_FALSE(window.remove_saved_account());
}

TEST(StatusLine, ForgettingTheAccountOverwritesBothTexts) {
    ui::AppWindowState window{nullptr};
    window.set_account_user_name(QString::fromUtf8("typed-user"));
    window.set_account_secret(QString::fromUtf8("typed-secret"));
    window.set_credentials_unlocked(true);
    // These copies share their buffers with the window's texts, so an overwrite in place shows
    // through them as 10 and 12 null characters, the lengths typed. Merely assigning an empty text
    // would leave both copies readable.
    const QString user = window.account_user_name();
    const QString secret = window.account_secret();
    clear_revealed_credentials(window);
    EXPECT_TRUE(window.account_user_name().isEmpty());
    EXPECT_TRUE(window.account_secret().isEmpty());
    EXPECT_FALSE(window.credentials_unlocked());
    EXPECT_EQ(user, QString(10, QChar(0)));
    EXPECT_EQ(secret, QString(12, QChar(0)));
}

} // namespace
} // namespace norva::shell
