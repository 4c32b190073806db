#pragma once

#include "ui/common/timer_factory.hpp"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace norva::ui {

/// Where the time of day comes from; tests hand in a clock of their own.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

/// The first moment of the local day after the one `moment` falls in: the next local
/// midnight, or the moment the clocks jump to where a change of summer time skips midnight.
[[nodiscard]] std::chrono::system_clock::time_point
next_local_day_start(std::chrono::system_clock::time_point moment);

/// Tells of the turn of the local day, once for each new date: one timer set to the start of
/// the next day (no look at the clock meanwhile), set again after each firing and after the
/// system's clock is set or the system wakes from sleep, which the timer's own clock does not
/// follow.
class DayTurn : public QObject {
    Q_OBJECT

  public:
    DayTurn(TimerFactory& timers, WallClock clock, QObject* parent = nullptr);
    ~DayTurn() override;

    /// The wall clock moved other than by the passing of time: the date may be another one,
    /// and the next day begins at another distance from now.
    void clock_changed();

  signals:
    /// The local date is another one than when it was last told (or the watch began).
    void turned();

  private:
    class ClockSetNotice;
    /// Tell a new date, then set the timer to the start of the day after the clock's now.
    void look_at_date();

    WallClock m_clock;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<ClockSetNotice> m_clock_set;
    int m_date = 0;
};

} // namespace norva::ui
