#pragma once

#include <sys/types.h>

namespace norva::test {

/// Another process that takes something the tests must see held from outside (a lock, an open
/// store) and keeps it until it is killed.
class HoldingChild {
  public:
    /// Fork a child that runs `take` and then waits to be killed, keeping what `take` returned
    /// (a `Result` of the lock or the store) alive; returns once the child has said whether it
    /// holds a value.
    template <class Take> explicit HoldingChild(Take take) {
        const int report_end = start();
        if (m_pid == 0) {
            const auto held = take();
            report_and_wait(report_end, static_cast<bool>(held));
        }
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;
    /// Kills and reaps the child, if `end` has not.
    ~HoldingChild();

    /// `take` succeeded in the child.
    [[nodiscard]] bool took() const { return m_took; }
    /// Kill the child and wait until it is gone: whatever it held is let go.
    void end();

  private:
    /// Fork; the child gets the pipe's end to report on, the parent -1 once the child reported.
    int start();
    [[noreturn]] static void report_and_wait(int report_end, bool took);

    pid_t m_pid = -1;
    bool m_took = false;
};

} // namespace norva::test
