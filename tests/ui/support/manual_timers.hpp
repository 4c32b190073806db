#pragma once

#include "ui/common/timer_factory.hpp"

#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace norva::test {

/// Timers that only move when the test says so: `advance` runs every action that falls due,
/// in time order, as the event loop would.
class ManualTimers final : public ui::TimerFactory {
  public:
    using Duration = std::chrono::milliseconds;

    std::unique_ptr<ui::Timer> create_timer(bool single_shot,
                                            std::function<void()> action) override;
    void single_shot(Duration delay, std::function<void()> action) override;
    void single_shot(Duration delay, QObject& context, std::function<void()> action) override;

    /// Move time forward by `step`, firing what falls due on the way.
    void advance(Duration step);
    Duration now() const { return m_now; }
    /// Single shots not yet fired (and whose context lives) plus running timers.
    std::size_t pending() const;

    /// What a test that follows a single timer sees of it: its interval and how often it was
    /// started.
    struct Running {
        Duration interval{0};
        int starts = 0;
    };
    /// The one timer (or single shot) that runs; empty while none or several run.
    [[nodiscard]] std::optional<Running> only_running() const;
    /// Moves time on to when the one running timer falls due, so that it fires; false (and
    /// time stands) while none or several run.
    bool fire_only_running();

  private:
    class ManualTimer;
    struct Entry {
        Duration due{0};
        Duration interval{0};
        bool single_shot = true;
        bool active = false;
        int starts = 0;
        std::uint64_t order = 0; ///< start order, so equal due times fire first-come first
        std::function<void()> action;
        /// Set for a single shot tied to an object: it is dropped once that object is gone.
        bool has_context = false;
        QPointer<QObject> context;

        [[nodiscard]] bool cancelled() const { return has_context && !context; }
    };

    void schedule(Entry& entry, Duration interval);
    std::shared_ptr<Entry> the_only_active() const;

    Duration m_now{0};
    std::uint64_t m_next_order = 0;
    // Stable addresses: timers keep a pointer to their entry.
    std::list<std::shared_ptr<Entry>> m_entries;
};

} // namespace norva::test
