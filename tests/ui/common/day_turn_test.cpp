#include "ui/common/day_turn.hpp"

#include "support/environment_guard.hpp"
#include "support/manual_timers.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace norva::ui {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

/// The zone's rules for the life of the guard.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) : m_guard("TZ", zone) { tzset(); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone() { tzset(); }

  private:
    test::EnvironmentGuard m_guard;
};

system_clock::time_point utc(int year, int month, int day, int hour, int minute) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    return system_clock::from_time_t(timegm(&when));
}

struct DayStartCase {
    const char* name;
    const char* zone;
    system_clock::time_point moment;
    system_clock::time_point next_start;
};

// The next day begins at local midnight, where summer time starts or ends on the way too, and
// at the moment the clocks jump to where they skip midnight itself.
TEST(DayTurn, TheNextDayBeginsAtTheLocalStartOfTheDay) {
    const std::vector<DayStartCase> cases = {
        {"noon, no summer time", "UTC", utc(2026, 6, 15, 12, 0), utc(2026, 6, 16, 0, 0)},
        {"the minute before midnight", "UTC", utc(2026, 12, 31, 23, 59), utc(2027, 1, 1, 0, 0)},
        // Berlin's clocks go forward at 02:00 on the 29th: that day has 23 hours.
        {"a day that loses an hour", "Europe/Berlin", utc(2026, 3, 28, 23, 30),
         utc(2026, 3, 29, 22, 0)},
        // São Paulo's clocks went from 00:00 to 01:00 on 4 November 2018: the day began at
        // 01:00 local, 03:00 UTC, half an hour after 23:30 local.
        {"a midnight the clocks skip", "America/Sao_Paulo", utc(2018, 11, 4, 2, 30),
         utc(2018, 11, 4, 3, 0)},
        // ... and from 00:00 back to 23:00 on 17 February 2019: the 16th's last hour came
        // twice, and the 17th began at the second midnight, 03:00 UTC.
        {"a midnight the clocks come back to", "America/Sao_Paulo", utc(2019, 2, 17, 1, 30),
         utc(2019, 2, 17, 3, 0)},
    };
    for (const DayStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeZone zone(c.zone);
        EXPECT_EQ(next_local_day_start(c.moment), c.next_start);
    }
}

/// A wall clock that moves with the manual timers, and can be set as a user sets the system's.
struct FakeClock {
    test::ManualTimers& timers;
    system_clock::time_point set_at;
    std::chrono::milliseconds timers_then{0};

    system_clock::time_point now() const { return set_at + (timers.now() - timers_then); }
    void set(system_clock::time_point moment) {
        set_at = moment;
        timers_then = timers.now();
    }
};

/// A day turn in `zone` whose wall clock starts at `start` and runs with the manual timers.
struct WatchedDays {
    WatchedDays(const char* zone_name, system_clock::time_point start)
        : zone(zone_name), clock{timers, start} {}

    TimeZone zone;
    test::ManualTimers timers;
    FakeClock clock;
    DayTurn turn{timers, [this] { return clock.now(); }};
    QSignalSpy turned{&turn, &DayTurn::turned};
};

// One timer, set to the start of the next day and set again after it fires, tells each new
// date once: a day that does not last 24 hours included.
TEST(DayTurn, TellsEachNewDateOnceFromOneTimer) {
    WatchedDays days("America/Sao_Paulo", utc(2018, 11, 4, 2, 30));
    test::ManualTimers& timers = days.timers;
    QSignalSpy& turned = days.turned;

    ASSERT_TRUE(timers.only_running().has_value());
    EXPECT_EQ(timers.only_running()->interval, 30min);
    timers.advance(30min - 1ms);
    EXPECT_EQ(turned.count(), 0);
    timers.advance(1ms);
    EXPECT_EQ(turned.count(), 1);
    // The 4th was 23 hours long: the 5th begins at 02:00 UTC.
    ASSERT_TRUE(timers.only_running().has_value());
    EXPECT_EQ(timers.only_running()->interval, 23h);
    timers.advance(23h);
    EXPECT_EQ(turned.count(), 2);
    EXPECT_EQ(timers.only_running()->interval, 24h);
}

// A timer that fires while the wall clock still shows the old day tells nothing and is set
// for what is left of it.
TEST(DayTurn, ATimerAheadOfTheClockWaitsForWhatIsLeft) {
    WatchedDays days("UTC", utc(2026, 6, 15, 23, 0));
    test::ManualTimers& timers = days.timers;
    QSignalSpy& turned = days.turned;
    // The wall clock was slowed by 2 seconds meanwhile.
    days.clock.set(days.clock.now() - 2s);
    timers.advance(1h);
    EXPECT_EQ(turned.count(), 0);
    EXPECT_EQ(timers.only_running()->interval, 2s);
    timers.advance(2s);
    EXPECT_EQ(turned.count(), 1);
}

struct ClockSetCase {
    const char* name;
    std::chrono::hours moved;
    int turns;
    std::chrono::milliseconds next_firing;
};

// A clock set forward or back is told as a new date when it lands on one, and the timer is set
// again from where the clock now stands.
TEST(DayTurn, ASetClockIsTakenAtOnce) {
    const std::vector<ClockSetCase> cases = {
        {"forward within the day", 2h, 0, 8h},
        {"forward past midnight", 12h, 1, 22h},
        {"back to yesterday", -20h, 1, 6h},
    };
    for (const ClockSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedDays days("UTC", utc(2026, 6, 15, 14, 0));
        days.clock.set(days.clock.now() + c.moved);
        days.turn.clock_changed();
        EXPECT_EQ(days.turned.count(), c.turns);
        ASSERT_TRUE(days.timers.only_running().has_value());
        EXPECT_EQ(days.timers.only_running()->interval, c.next_firing);
    }
}

} // namespace
} // namespace norva::ui
