/*
 * Checks how the outcome of an action reaches the window's status line. The functions under test
 * take a text, an error or a result and set the line's text, its error flag and the form field it
 * names, while a separate signal reports the write itself. The table-driven tests make a new
 * window for each case, so that an earlier outcome cannot pass for a later one.
 */
#include "ui/window/status_line.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

TEST(StatusLine, AFailureWritesTheTextBeforeRaisingTheFlag) {
    ui::AppWindowState window{nullptr};
    QString text_when_flagged;
    // The text is caught at the moment the flag changes, since a listener may read it right then;
    // with the flag raised first it would get the text of the outcome before.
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
    // The flag has to come down with the new text; left up, it would show the success as an error.
    EXPECT_FALSE(window.status_is_error());
}

TEST(StatusLine, ReportFailureLeavesTheLineAloneOnSuccess) {
    ui::AppWindowState window{nullptr};
    show_success(window, QStringLiteral("Backup created"));
    QSignalSpy text(&window, &ui::AppArea::status_text_changed);
    // Both kinds of success go in, a Status and a Result with a value, so a caller can pass on
    // what it got without testing it first. The spy starts after "Backup created" and does not
    // count it.
    report_failure(window, Status{});
    report_failure(window, Result<int>{3});
    EXPECT_EQ(text.count(), 0);
    report_failure(window, Result<int>{fail(AppError{errors::Conflict{}})});
    EXPECT_EQ(window.status_text(),
              QStringLiteral("A project or resource with this name already exists"));
    EXPECT_TRUE(window.status_is_error());
}

// The store's faults the user can act on name their cause; the rest say their own message.
TEST(StatusLine, StoreFaultsNameTheirCause) {
    // All four faults carry the same default SQLite detail, so a difference between their texts
    // can come only from the kind of error.
    const SqliteError sqlite{};
    struct Case {
        const char* name;
        AppError error;
        QString text;
    };
    const Case cases[] = {
        {"read-only", AppError{errors::ReadOnlyStore{sqlite}},
         QStringLiteral("The workspace file is read-only: the change was not saved")},
        {"disk full", AppError{errors::StoreFull{sqlite}},
         QStringLiteral("The disk is full: the change was not saved. Free some space and save "
                        "again")},
        {"file replaced", AppError{errors::StoreReplaced{sqlite}},
         QStringLiteral("The workspace file was moved or replaced while open: the change was not "
                        "saved. Restart NORVA to open the workspace again")},
        {"any other database failure", AppError{errors::Database{sqlite}},
         QStringLiteral("database operation failed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::AppWindowState window{nullptr};
        show_status(window, c.error);
        EXPECT_EQ(window.status_text(), c.text);
        EXPECT_TRUE(window.status_is_error());
    }
}

// A refusal names the form field it is about, so the form can mark that field; a failure of
// no one field, and every success, name none.
TEST(StatusLine, ARefusalNamesItsField) {
    struct Case {
        const char* name;
        AppError error;
        QString field;
    };
    const auto refused = [](const auto& why) { return validation_failure(ValidationError{why}); };
    // Several reasons may lead to one field, as an empty name and a direction mark both lead to
    // `server_name`. A record's field gets a prefix, "expires" giving "record_expires", yet the
    // same refusal wrapped by `as_import_failure` names none.
    const Case cases[] = {
        {"empty server name", refused(ServerValidationError::EmptyName), "server_name"},
        {"server name with a direction mark",
         refused(ServerValidationError::NameHasDirectionControl), "server_name"},
        {"no tag", refused(ServerValidationError::EmptyTags), "server_tags"},
        {"bad address", refused(ServerValidationError::InvalidIpAddress), "server_ip_address"},
        {"bad port", refused(ServerValidationError::InvalidPort), "server_ports"},
        {"long purpose", refused(ServerValidationError::PurposeTooLong), "server_purpose"},
        {"bad site address", refused(SiteValidationError::InvalidUrl), "site_url"},
        {"site tag too long", refused(SiteValidationError::TagTooLong), "site_tags"},
        {"a name of another record", refused(ValidationError::EmptyName{}), ""},
        {"a record's expiry", invalid_field("Use valid dates", "expires"), "record_expires"},
        {"a record refusal of no one field", invalid("Each field must be short"), ""},
        {"a row refused while importing",
         as_import_failure(invalid_field("Use valid dates", "expires")), ""},
        {"a store fault", AppError{errors::StoreFull{}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::AppWindowState window{nullptr};
        show_status(window, c.error);
        EXPECT_EQ(window.status_field(), c.field);
        // A success must empty the field, or the form would keep a mark on input that has been
        // accepted.
        show_success(window, QStringLiteral("Server saved"));
        EXPECT_EQ(window.status_field(), QString());
    }
}

// The line's text does not change when the same outcome comes again, yet it is news: every
// write says so, for the window to say it to assistive technology again.
TEST(StatusLine, EveryOutcomeIsReportedARepeatIncluded) {
    ui::AppWindowState window{nullptr};
    // The text changes only twice over these four writes, so counting text changes would give 2;
    // this signal has to come once for each write.
    QSignalSpy reported(&window, &ui::AppArea::status_reported);
    show_success(window, QStringLiteral("Server saved"));
    show_success(window, QStringLiteral("Server saved"));
    show_status(window, AppError{errors::StoreFull{}});
    show_status(window, AppError{errors::StoreFull{}});
    EXPECT_EQ(reported.count(), 4);
}

TEST(StatusLine, AFailedRefreshSaysWhatWasDoneAndWhyThePageIsBehind) {
    ui::AppWindowState window{nullptr};
    const AppError full{errors::StoreFull{}};
    // The second argument says what was done. When given, it opens the sentence; when empty, the
    // sentence starts with "The page" instead. The end is taken from `status_message`, so a new
    // wording of the fault needs no change here.
    show_refresh_failure(window, QStringLiteral("Work marked Done"), full);
    EXPECT_EQ(window.status_text(),
              QStringLiteral("Work marked Done, but the page could not be refreshed: ") +
                  status_message(full));
    EXPECT_TRUE(window.status_is_error());
    show_refresh_failure(window, QString(), full);
    EXPECT_EQ(window.status_text(),
              QStringLiteral("The page could not be refreshed: ") + status_message(full));
}

} // namespace
} // namespace norva::ui
