#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace norva::ui {

/// Ends the program on SIGTERM, SIGHUP and SIGINT (a logout, `kill`, a service manager, Ctrl+C
/// in a terminal) the way closing its window does, so that the store closes as it always
/// does: the log folded back into the file, the data folder let go, exit status 0. The handler
/// itself only writes the signal's number into a pipe, which is all a handler may safely do;
/// the event loop reads it and calls `close`. One at a time per process: while it lives the
/// three signals are handled so, and its end puts back what handled them before.
class CloseOnSignals {
  public:
    /// Without a pipe (the system refused one) the signals keep what handled them before.
    explicit CloseOnSignals(std::function<void()> close);
    ~CloseOnSignals();
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    [[nodiscard]] bool installed() const { return m_notifier != nullptr; }

  private:
    void drain_and_close();

    std::function<void()> m_close;
    int m_read_fd = -1;
    int m_write_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace norva::ui
