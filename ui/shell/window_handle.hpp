#pragma once

#include "window/app_window_state.hpp"

#include <QPointer>
#include <QThread>

namespace norva::shell {

/// The weak handle every handler holds instead of the window: it never keeps the window
/// alive, and it yields the window only on the thread that made the handle.
class WindowHandle {
  public:
    explicit WindowHandle(ui::AppWindowState& window)
        : m_window(&window), m_thread(QThread::currentThread()) {}

    /// The window, or nullptr when it is gone or when called from another thread.
    ui::AppWindowState* upgrade() const {
        if (QThread::currentThread() != m_thread)
            return nullptr;
        return m_window.data();
    }

  private:
    QPointer<ui::AppWindowState> m_window;
    QThread* m_thread;
};

} // namespace norva::shell
