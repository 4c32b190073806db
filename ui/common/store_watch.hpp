#pragma once

#include "ui/common/day_turn.hpp"
#include "ui/common/timer_factory.hpp"

#include <QObject>

#include <chrono>
#include <memory>

namespace norva::ui {

class StoreFileWatch;
class Workspace;

/// Looks again after a notice of touched files while another connection is still at work on
/// a write: a writer writes its log before it publishes the commit (with a sync to the disk in
/// between), and the notice comes at the first. The first comes after about one sync; the last
/// repeats while the writer keeps the store's write lock. A store opened for reading cannot
/// ask for the lock: it is looked at each of these times once, then left, so a commit whose
/// sync takes longer than all of them (over two seconds) is told at the files' next touch.
inline constexpr std::chrono::milliseconds kSettleLooks[] = {
    std::chrono::milliseconds(5), std::chrono::milliseconds(20), std::chrono::milliseconds(100),
    std::chrono::milliseconds(400), std::chrono::milliseconds(1600)};
/// How often a store whose files the system cannot watch is looked at.
inline constexpr std::chrono::milliseconds kUnwatchedStoreLookInterval{2000};

/// The one watch every list that follows the store hangs on, over the store in use (it follows
/// a switch): the workspace looks at the store (`Workspace::look_at_store`) when it has word
/// that something may have changed, never on a fixed beat. The word comes from the store's own
/// connection after each of its commits and when it stops taking writes (delivered once the
/// commit is over, on the window's thread), and from the system's watch of the store's files
/// for every other connection, another program's included. The turn of the local day is told
/// too (`Workspace::day_turned`). It must not outlive the workspace.
class StoreWatch : public QObject {
    Q_OBJECT

  public:
    StoreWatch(Workspace& workspace, TimerFactory& timers,
               WallClock clock = &std::chrono::system_clock::now, QObject* parent = nullptr);
    ~StoreWatch() override;

  private:
    class NoticeBox;
    /// Hear the store in use: its connection's notices and its files.
    void watch_store_in_use();
    /// The files were touched: look, and look again shortly while another writer is at work.
    void look_after_touch();
    void settle_look();

    Workspace& m_workspace;
    TimerFactory& m_timers;
    std::shared_ptr<NoticeBox> m_notices;
    std::unique_ptr<StoreFileWatch> m_files;
    std::unique_ptr<Timer> m_settle;
    std::size_t m_settle_step = 0;
    std::unique_ptr<Timer> m_interval_look;
    DayTurn m_day;
};

} // namespace norva::ui
