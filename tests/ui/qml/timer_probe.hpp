#pragma once

#include "window/app_window_state.hpp"
#include "window/timer_factory.hpp"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace norva::test {

/// Timers that fire only when a test says so.
class ManualTimerFactory final : public ui::TimerFactory {
  public:
    class ManualTimer final : public ui::Timer {
      public:
        ManualTimer(ManualTimerFactory& factory, bool single_shot, std::function<void()> action)
            : m_factory(factory), m_single_shot(single_shot), m_action(std::move(action)) {}
        ~ManualTimer() override { std::erase(m_factory.m_timers, this); }

        void start(std::chrono::milliseconds interval) override {
            m_interval = interval;
            m_active = true;
            ++m_starts;
        }
        void stop() override { m_active = false; }
        bool is_active() const override { return m_active; }
        std::chrono::milliseconds interval() const override { return m_interval; }

        void fire() {
            if (!m_active)
                return;
            if (m_single_shot)
                m_active = false;
            auto action = m_action; // the action may destroy this timer
            action();
        }
        int starts() const { return m_starts; }

      private:
        ManualTimerFactory& m_factory;
        bool m_single_shot;
        std::function<void()> m_action;
        std::chrono::milliseconds m_interval{0};
        bool m_active = false;
        int m_starts = 0;
    };

    std::unique_ptr<ui::Timer> create_timer(bool single_shot,
                                            std::function<void()> action) override {
        auto timer = std::make_unique<ManualTimer>(*this, single_shot, std::move(action));
        m_timers.push_back(timer.get());
        return timer;
    }

    void single_shot(std::chrono::milliseconds, std::function<void()>) override {
        // Nothing in the window uses one-off timers; the shell's are not under test here.
    }

    std::vector<ManualTimer*> m_timers;
};

/// The hand-driven timers of the window state, for the tests: which one runs, how often it
/// was started, and letting its time pass.
class TimerProbe : public QObject {
    Q_OBJECT
  public:
    TimerProbe(ManualTimerFactory& factory, ui::AppWindowState& state, QObject* parent)
        : QObject(parent), m_factory(factory), m_state(state) {}

    /// Whether the window's credential timer runs, as the window object reports it.
    Q_INVOKABLE bool credential_timer_running() const { return m_state.credential_timer_running(); }

    /// Interval in ms of the one running timer; -1 when none or several run.
    Q_INVOKABLE int running_interval() const {
        const ManualTimerFactory::ManualTimer* running = only_running();
        return running ? static_cast<int>(running->interval().count()) : -1;
    }

    /// How often the running timer was (re)started; -1 when none or several run.
    Q_INVOKABLE int running_starts() const {
        const ManualTimerFactory::ManualTimer* running = only_running();
        return running ? running->starts() : -1;
    }

    /// Lets the time of the running timer pass; false when none or several run.
    Q_INVOKABLE bool fire_running() {
        ManualTimerFactory::ManualTimer* running = only_running();
        if (!running)
            return false;
        running->fire();
        return true;
    }

  private:
    ManualTimerFactory::ManualTimer* only_running() const {
        ManualTimerFactory::ManualTimer* found = nullptr;
        for (ManualTimerFactory::ManualTimer* timer : m_factory.m_timers) {
            if (!timer->is_active())
                continue;
            if (found)
                return nullptr;
            found = timer;
        }
        return found;
    }

    ManualTimerFactory& m_factory;
    ui::AppWindowState& m_state;
};

} // namespace norva::test
