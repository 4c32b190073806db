#pragma once

#include "base/app_error.hpp"
#include "ui/window/app_window_state.hpp"

#include <QString>

namespace norva::ui {

/// Show a failure: the text, then the error flag (never one without the other).
void show_status(ui::AppWindowState& window, const QString& message);
/// Show a failure with the error's user message.
void show_status(ui::AppWindowState& window, const AppError& error);
/// Show a success: the text, then the error flag cleared.
void show_success(ui::AppWindowState& window, const QString& text);

/// A failed result goes to the status line; a success changes nothing. True on success.
template <typename T> bool report_failure(ui::AppWindowState& window, const Result<T>& result) {
    if (!result)
        show_status(window, result.error());
    return result.has_value();
}

} // namespace norva::ui
