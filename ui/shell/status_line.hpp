#pragma once

#include "base/app_error.hpp"
#include "window/app_window_state.hpp"

#include <QString>

namespace norva::shell {

/// Show a failure: the text, then the error flag (never one without the other).
void show_status(ui::AppWindowState& window, const QString& message);
/// Show a failure with the error's user message.
void show_status(ui::AppWindowState& window, const AppError& error);
/// Show a success: the text, then the error flag cleared.
void show_success(ui::AppWindowState& window, const QString& text);

/// A failed result goes to the status line; a success changes nothing.
template <typename T> void report_failure(ui::AppWindowState& window, const Result<T>& result) {
    if (!result)
        show_status(window, result.error());
}

/// Forget the account's user name or password: the text is overwritten where it lies (every
/// copy sharing it reads zeros), then the window's property is emptied.
void forget_account_user_name(ui::AppWindowState& window);
void forget_account_secret(ui::AppWindowState& window);

/// Forget the revealed or typed access account: both texts overwritten and emptied, then the
/// unlocked and remove-on-save flags cleared.
void clear_revealed_credentials(ui::AppWindowState& window);

} // namespace norva::shell
