#pragma once

#include "base/app_error.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

namespace norva::ui {

/// What the status line says for `error`: a store the user cannot write, a full disk and a
/// workspace file moved or replaced under the program each name their cause and what is left
/// to do; every other error says its own message.
[[nodiscard]] QString status_message(const AppError& error);

/// The form field a refusal is about, as the window's forms name their fields
/// ("server_name", "site_url", "record_expires"); empty when the error names no one field.
[[nodiscard]] QString status_field(const AppError& error);

/// Show a failure: the text, then the error flag (never one without the other). It is about no
/// one field.
void show_status(ui::AppWindowState& window, const QString& message);
/// Show a failure with `status_message(error)`, naming the field it refuses (`status_field`).
void show_status(ui::AppWindowState& window, const AppError& error);
/// A write succeeded but the page could not be read again to show it: a failure that says
/// what was done (`done`, may be empty) and why the page is not up to date.
void show_refresh_failure(ui::AppWindowState& window, const QString& done, const AppError& error);
/// The outcome of a write followed by a refresh of the page: `done` as a success (nothing
/// when it is empty), or, when the refresh failed, `done` with the failure.
void show_write_outcome(ui::AppWindowState& window, const QString& done, const Status& refreshed);
/// Show a success: the text, then the error flag cleared.
void show_success(ui::AppWindowState& window, const QString& text);

/// A failed result goes to the status line; a success changes nothing. True on success.
template <typename T> bool report_failure(ui::AppWindowState& window, const Result<T>& result) {
    if (!result)
        show_status(window, result.error());
    return result.has_value();
}

} // namespace norva::ui
