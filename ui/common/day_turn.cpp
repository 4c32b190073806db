#include "ui/common/day_turn.hpp"

#include <ctime>

#ifdef __linux__
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace norva::ui {
namespace {

using std::chrono::system_clock;

std::tm local_time(system_clock::time_point moment) {
    const std::time_t seconds = system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

/// The local date of `moment` as one number (year, month and day in decimal places).
int local_date(system_clock::time_point moment) {
    const std::tm local = local_time(moment);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

} // namespace

system_clock::time_point next_local_day_start(system_clock::time_point moment) {
    std::tm next = local_time(moment);
    next.tm_mday += 1;
    next.tm_hour = 0;
    next.tm_min = 0;
    next.tm_sec = 0;
    // Summer time or not as that moment has it: a midnight the clocks skip comes out as the
    // moment they jump to, the day's first.
    next.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&next));
}

#ifdef __linux__
/// The kernel's word that the wall clock was set, or jumped as the system woke: a timer on the
/// wall clock, set never to fire, that the kernel cancels at every such change.
class DayTurn::ClockSetNotice {
  public:
    explicit ClockSetNotice(DayTurn& turn)
        : m_fd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (m_fd < 0 || !arm())
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &turn, [this, &turn] {
            std::uint64_t expirations = 0;
            // A cancelled timer reads as ECANCELED once; it is set again for the next change.
            (void)!::read(m_fd, &expirations, sizeof expirations);
            arm();
            turn.clock_changed();
        });
    }
    ClockSetNotice(const ClockSetNotice&) = delete;
    ClockSetNotice& operator=(const ClockSetNotice&) = delete;
    ~ClockSetNotice() {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

  private:
    bool arm() {
        itimerspec far{};
        // A hundred years on: the timer is for its cancellation, never for its firing.
        far.it_value.tv_sec = std::time(nullptr) + std::time_t{100} * 365 * 24 * 3600;
        return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) ==
               0;
    }

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
#else
/// Elsewhere a set clock is noticed at the next firing of the day's timer.
class DayTurn::ClockSetNotice {
  public:
    explicit ClockSetNotice(DayTurn&) {}
};
#endif

DayTurn::DayTurn(TimerFactory& timers, WallClock clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)),
      m_timer(timers.create_timer(true, [this] { look_at_date(); })),
      m_clock_set(std::make_unique<ClockSetNotice>(*this)), m_date(local_date(m_clock())) {
    look_at_date();
}

DayTurn::~DayTurn() = default;

void DayTurn::clock_changed() {
    look_at_date();
}

void DayTurn::look_at_date() {
    const system_clock::time_point now = m_clock();
    if (const int date = local_date(now); date != m_date) {
        m_date = date;
        emit turned();
    }
    // Rounded up: a timer that fires a little early (its clock and the wall clock drift
    // apart) finds the old date and is set again for what is left.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_local_day_start(now) - now);
    m_timer->start(std::max(left, std::chrono::milliseconds(1)));
}

} // namespace norva::ui
