#include "ui/window/status_line.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

TEST(StatusLine, AFailureWritesTheTextBeforeRaisingTheFlag) {
    ui::AppWindowState window{nullptr};
    QString text_when_flagged;
    QObject::connect(&window, &ui::AppArea::status_is_error_changed, &window,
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
    QSignalSpy text(&window, &ui::AppArea::status_text_changed);
    report_failure(window, Status{});
    report_failure(window, Result<int>{3});
    EXPECT_EQ(text.count(), 0);
    report_failure(window, Result<int>{fail(AppError{errors::Conflict{}})});
    EXPECT_EQ(window.status_text(),
              QStringLiteral("A project or resource with this name already exists"));
    EXPECT_TRUE(window.status_is_error());
}

} // namespace
} // namespace norva::ui
