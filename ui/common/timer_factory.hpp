#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace norva::ui {

/// A timer owned by its user; its action runs on the UI thread. Destroying it stops it.
class Timer {
  public:
    virtual ~Timer() = default;
    /// (Re)start: the action runs `interval` from now (and every `interval` for a repeating
    /// timer). Starting a running timer starts the period afresh.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool is_active() const = 0;
    virtual std::chrono::milliseconds interval() const = 0;
};

/// Where the window and the shell get their timers, so tests can run time forward by hand.
class TimerFactory {
  public:
    virtual ~TimerFactory() = default;
    /// A stopped timer that runs `action` when it fires.
    virtual std::unique_ptr<Timer> create_timer(bool single_shot, std::function<void()> action) = 0;
    /// Run `action` once, `delay` from now. Nothing refers to the timer afterwards.
    virtual void single_shot(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    /// The same, for an action that acts on `context`: destroying `context` first cancels it,
    /// so nothing fires into an object that is gone.
    virtual void single_shot(std::chrono::milliseconds delay, QObject& context,
                             std::function<void()> action) = 0;
};

/// Timers of the Qt event loop.
TimerFactory& qt_timer_factory();

} // namespace norva::ui
