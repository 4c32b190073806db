/*
 * Turns the outcome of an operation into the window's status line: a text, the name of the form
 * field it concerns, and an error flag. Failures pass through one helper that sets the three
 * properties and then emits status_reported; successes set the same three themselves. An AppError
 * is first split into a message and a field name, both worked out from the alternative its variant
 * holds. The outcome of a write and the page refresh after it is folded into a single report, so
 * the second result does not overwrite the first.
 */
#include "ui/window/status_line.hpp"

#include "ui/common/qt_text.hpp"

#include <variant>

namespace norva::ui {

QString status_message(const AppError& error) {
    if (error.is<errors::ReadOnlyStore>())
        return QStringLiteral("The workspace file is read-only: the change was not saved");
    if (error.is<errors::StoreFull>())
        return QStringLiteral("The disk is full: the change was not saved. Free some space and "
                              "save again");
    if (error.is<errors::StoreReplaced>())
        return QStringLiteral("The workspace file was moved or replaced while open: the change "
                              "was not saved. Restart NORVA to open the workspace again");
    return to_qstring(error_message(error));
}

namespace {

// Several rules can refuse the same input, so the cases are grouped by the form field to correct:
// EmptyTags and TooManyTags both give "server_tags". The switch has no default, which lets a
// compiler that warns about unhandled enumerators point out a new one; at run time such a value
// falls through to an empty name.
QString server_field(ServerValidationError error) {
    using E = ServerValidationError;
    switch (error) {
    case E::EmptyName:
    case E::NameTooLong:
    case E::NameHasControl:
    case E::NameHasDirectionControl:
    case E::NameHasInvisibleCharacter:
        return QStringLiteral("server_name");
    case E::EmptyTags:
    case E::TagTooLong:
    case E::TooManyTags:
    case E::TagHasDirectionControl:
        return QStringLiteral("server_tags");
    case E::InvalidIpAddress:
        return QStringLiteral("server_ip_address");
    case E::EmptyPorts:
    case E::InvalidPort:
    case E::TooManyPorts:
        return QStringLiteral("server_ports");
    case E::InvalidEnvironment:
    case E::EnvironmentHasDirectionControl:
        return QStringLiteral("server_environment");
    case E::InvalidStatus:
    case E::StatusHasDirectionControl:
        return QStringLiteral("server_status");
    case E::PurposeTooLong:
        return QStringLiteral("server_purpose");
    }
    return {};
}

QString site_field(SiteValidationError error) {
    using E = SiteValidationError;
    switch (error) {
    case E::EmptyName:
    case E::NameTooLong:
    case E::NameHasControl:
    case E::NameHasDirectionControl:
    case E::NameHasInvisibleCharacter:
        return QStringLiteral("site_name");
    case E::InvalidUrl:
    case E::UrlHasDirectionControl:
        return QStringLiteral("site_url");
    case E::InvalidEnvironment:
    case E::EnvironmentHasDirectionControl:
        return QStringLiteral("site_environment");
    case E::InvalidStatus:
    case E::StatusHasDirectionControl:
        return QStringLiteral("site_status");
    case E::PurposeTooLong:
        return QStringLiteral("site_purpose");
    case E::TagTooLong:
    case E::TooManyTags:
    case E::TagHasDirectionControl:
        return QStringLiteral("site_tags");
    }
    return {};
}

// The signal comes last, so a handler that reads the text, field and flag finds them all belonging
// to this failure.
void show_failure(ui::AppWindowState& window, const QString& message, const QString& field) {
    window.set_status_text(message);
    window.set_status_field(field);
    window.set_status_is_error(true);
    emit window.status_reported();
}

} // namespace

QString status_field(const AppError& error) {
    // The record panel's fields, named after the record's field. A row refused while importing
    // is about the file, not a field in sight.
    if (const auto* refusal = std::get_if<errors::InvalidImport>(&error.value))
        return refusal->during_import || refusal->field.empty()
                   ? QString()
                   : QStringLiteral("record_") + to_qstring(refusal->field);
    // Validation wraps a second variant that tells which record type was refused, hence the
    // two-step lookup. get_if returns null for a non-matching alternative, so other errors end
    // with an empty field instead of an exception.
    const auto* validation = std::get_if<errors::Validation>(&error.value);
    if (!validation)
        return {};
    if (const auto* server = std::get_if<ServerValidationError>(&validation->error.value))
        return server_field(*server);
    if (const auto* site = std::get_if<SiteValidationError>(&validation->error.value))
        return site_field(*site);
    return {};
}

void show_status(ui::AppWindowState& window, const QString& message) {
    show_failure(window, message, QString());
}

void show_status(ui::AppWindowState& window, const AppError& error) {
    show_failure(window, status_message(error), status_field(error));
}

// The combined text goes to the QString overload of show_status, which clears the field: the
// refresh failed, not an input. With `done` "Work saved" the line reads "Work saved, but the page
// could not be refreshed: " and then the reason.
void show_refresh_failure(ui::AppWindowState& window, const QString& done, const AppError& error) {
    const QString failure = status_message(error);
    show_status(window,
                done.isEmpty()
                    ? QStringLiteral("The page could not be refreshed: ") + failure
                    : done + QStringLiteral(", but the page could not be refreshed: ") + failure);
}

void show_write_outcome(ui::AppWindowState& window, const QString& done, const Status& refreshed) {
    // A successful refresh with an empty `done` touches nothing, so a status already shown stays
    // and no signal is emitted.
    if (!refreshed)
        show_refresh_failure(window, done, refreshed.error());
    else if (!done.isEmpty())
        show_success(window, done);
}

void show_success(ui::AppWindowState& window, const QString& text) {
    window.set_status_text(text);
    // Clears the field a previous failure may have named, so it does not stay marked beside a
    // success.
    window.set_status_field(QString());
    window.set_status_is_error(false);
    // Also when the text is the one already shown: a second "Server saved" is news too.
    emit window.status_reported();
}

} // namespace norva::ui
