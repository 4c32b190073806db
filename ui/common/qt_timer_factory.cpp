/*
 * Backs the timer interface with Qt: a created timer wraps a QTimer it owns, so destroying it ends
 * the ticking and drops the connection, while the one-shot calls hand their action to Qt and
 * return nothing to cancel.
 */
#include "ui/common/timer_factory.hpp"

#include <QTimer>

namespace norva::ui {
namespace {

class QtTimer final : public Timer {
  public:
    QtTimer(bool single_shot, std::function<void()> action) {
        m_timer.setSingleShot(single_shot);
        // Qt's default coarse timer may be off by 5%, so 1000 ms could fire 50 ms early or late.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(action));
    }
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    bool is_active() const override { return m_timer.isActive(); }
    std::chrono::milliseconds interval() const override { return m_timer.intervalAsDuration(); }

  private:
    QTimer m_timer;
};

class QtTimerFactory final : public TimerFactory {
  public:
    std::unique_ptr<Timer> create_timer(bool single_shot, std::function<void()> action) override {
        return std::make_unique<QtTimer>(single_shot, std::move(action));
    }
    void single_shot(std::chrono::milliseconds delay, std::function<void()> action) override {
        QTimer::singleShot(delay, Qt::PreciseTimer, std::move(action));
    }
    // Destroying `context` before `delay` is up drops the action; the overload without one runs it
    // regardless.
    void single_shot(std::chrono::milliseconds delay, QObject& context,
                     std::function<void()> action) override {
        QTimer::singleShot(delay, Qt::PreciseTimer, &context, std::move(action));
    }
};

} // namespace

TimerFactory& qt_timer_factory() {
    static QtTimerFactory factory;
    return factory;
}

} // namespace norva::ui
