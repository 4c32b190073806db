#pragma once

#include "base/app_error.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/window/app_window_state.hpp"

#include <functional>
#include <iosfwd>

class QQuickWindow;

namespace norva::ui {

/// What a caller of `run_application` may change; the program itself uses the defaults.
struct StartupOptions {
    /// Where a failed start-up writes its one "Error: ..." line (standard error by default).
    std::ostream* errors = nullptr;
    /// Clipboard, browser and timers (Qt's own by default).
    const PlatformServices* services = nullptr;
    /// Runs right after the window is built, before any controller is connected or anything
    /// is loaded into it.
    std::function<void(ui::AppWindowState&, QQuickWindow&)> window_built;
    /// Runs once the window's state is complete, just before the window is shown.
    std::function<void(ui::AppWindowState&, QQuickWindow&)> before_show;
    /// Runs once, after the window's first frame has been rendered.
    std::function<void(ui::AppWindowState&, QQuickWindow&)> after_first_frame;
    /// Runs with the window of a failed start once it is shown, which then closes; without
    /// it that window waits for the user, and is not shown at all on a platform without a
    /// screen (offscreen, minimal).
    std::function<void(QQuickWindow&)> failure_shown;
};

/// The program: open the store, build the window, install the handlers, fill the window's
/// properties and models, show the window and run the event loop until it closes. Needs a
/// QGuiApplication. One copy per data folder: a second start on a folder in use fails as
/// `AlreadyRunning`. Returns the exit status: 0 after a normal close; 1 when start-up or the
/// event loop failed, after writing "Error: " and the failure's structured form to the error
/// stream; a failed start-up then shows a window of its own saying what happened and what to
/// do (the workspace's window is never shown).
[[nodiscard]] int run_application(const StartupOptions& options = {});

} // namespace norva::ui
