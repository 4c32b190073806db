#pragma once

#include "window/timer_factory.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace norva::test {

/// Timers that only move when the test says so: `advance` runs every action that falls due,
/// in time order, as the event loop would.
class ManualTimers final : public ui::TimerFactory {
  public:
    using Duration = std::chrono::milliseconds;

    std::unique_ptr<ui::Timer> create_timer(bool single_shot,
                                            std::function<void()> action) override;
    void single_shot(Duration delay, std::function<void()> action) override;

    /// Move time forward by `step`, firing what falls due on the way.
    void advance(Duration step);
    Duration now() const { return m_now; }
    /// Single shots not yet fired plus running timers.
    std::size_t pending() const;

  private:
    class ManualTimer;
    struct Entry {
        Duration due{0};
        Duration interval{0};
        bool single_shot = true;
        bool active = false;
        std::uint64_t order = 0; ///< start order, so equal due times fire first-come first
        std::function<void()> action;
    };

    void schedule(Entry& entry, Duration interval);

    Duration m_now{0};
    std::uint64_t m_next_order = 0;
    // Stable addresses: timers keep a pointer to their entry.
    std::list<std::shared_ptr<Entry>> m_entries;
};

} // namespace norva::test
