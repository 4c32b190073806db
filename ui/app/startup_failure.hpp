#pragma once

#include "base/app_error.hpp"

#include <QString>

#include <filesystem>
#include <functional>

class QQuickWindow;

namespace norva::ui {

/// What the window of a start-up failure says: a heading, what happened, what to do about it,
/// and the error's structured form (the line standard error carries), for a report.
struct StartupFailureText {
    QString heading;
    QString what;
    QString todo;
    QString detail;
};

/// The window's words for `error`, met while starting over `data_folder` (empty when the
/// folder could not be found).
[[nodiscard]] StartupFailureText startup_failure_text(const AppError& error,
                                                      const std::filesystem::path& data_folder);

/// Show the failure window and wait until it is closed. Where nothing could see it (the
/// offscreen and minimal platforms) it is not shown at all, unless `shown` is given: then it is
/// shown, `shown` runs with it, and it closes when `shown` returns. Never fails: a window that
/// cannot be built leaves the line on standard error as the only word.
void show_startup_failure(const StartupFailureText& text,
                          const std::function<void(QQuickWindow&)>& shown = {});

} // namespace norva::ui
