#pragma once

#include "support/manual_timers.hpp"

#include <QObject>

namespace norva::test {

/// The hand-driven timers of the tests: which one runs, how often it was started, and letting
/// its time pass.
class TimerProbe : public QObject {
    Q_OBJECT
  public:
    TimerProbe(ManualTimers& timers, QObject* parent) : QObject(parent), m_timers(timers) {}

    /// Interval in ms of the one running timer; -1 when none or several run.
    Q_INVOKABLE int running_interval() const {
        const auto running = m_timers.only_running();
        return running ? static_cast<int>(running->interval.count()) : -1;
    }

    /// How often the running timer was (re)started; -1 when none or several run.
    Q_INVOKABLE int running_starts() const {
        const auto running = m_timers.only_running();
        return running ? running->starts : -1;
    }

    /// Lets the time of the running timer pass; false when none or several run.
    Q_INVOKABLE bool fire_running() { return m_timers.fire_only_running(); }

  private:
    ManualTimers& m_timers;
};

} // namespace norva::test
