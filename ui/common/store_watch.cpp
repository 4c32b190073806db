#include "ui/common/store_watch.hpp"

#include "ui/common/store_file_watch.hpp"
#include "ui/common/workspace.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

namespace norva::ui {

/// Where a store's connection leaves word of a commit or a refusal, from whichever thread
/// makes it: one look queued for the watch's thread at a time, and none once the watch has
/// gone over to another store or is gone.
class StoreWatch::NoticeBox : public std::enable_shared_from_this<NoticeBox> {
  public:
    explicit NoticeBox(StoreWatch& watch) : m_watch(&watch) {}

    void post() {
        std::lock_guard lock(m_mutex);
        if (!m_watch || m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(
            m_watch, [box = shared_from_this()] { box->deliver(); }, Qt::QueuedConnection);
    }
    /// Called on the watch's thread, as `deliver` is.
    void close() {
        std::lock_guard lock(m_mutex);
        m_watch = nullptr;
    }

  private:
    void deliver() {
        StoreWatch* watch = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_queued = false;
            watch = m_watch;
        }
        if (watch)
            (void)watch->m_workspace.look_at_store();
    }

    std::mutex m_mutex;
    StoreWatch* m_watch;
    bool m_queued = false;
};

StoreWatch::StoreWatch(Workspace& workspace, TimerFactory& timers, WallClock clock, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_timers(timers),
      m_settle(timers.create_timer(true, [this] { settle_look(); })),
      m_day(timers, std::move(clock)) {
    connect(&m_day, &DayTurn::turned, &workspace, &Workspace::day_turned);
    connect(&workspace, &Workspace::store_switched, this, &StoreWatch::watch_store_in_use);
    watch_store_in_use();
}

StoreWatch::~StoreWatch() {
    m_notices->close();
    m_workspace.store().tell_changes_to({});
}

void StoreWatch::watch_store_in_use() {
    if (m_notices)
        m_notices->close();
    m_notices = std::make_shared<NoticeBox>(*this);
    m_settle->stop();
    m_interval_look.reset();
    m_files.reset();
    Store& store = m_workspace.store();
    // A store already refused posts at once, so the new store's refusal is told as well.
    store.tell_changes_to([box = m_notices] { box->post(); });
    // The in-memory store has no other connection: its own notices are all there is.
    if (!store.database_path())
        return;
    m_files = std::make_unique<StoreFileWatch>(resolved_store_file(*store.database_path()),
                                               write_ahead_log_path(store.db()));
    connect(m_files.get(), &StoreFileWatch::touched, this, &StoreWatch::look_after_touch);
    if (m_files->notifies())
        return;
    // Another computer's writes to a shared folder, or any write where no watch could be set,
    // come with no notice: the store is looked at on a slow beat instead, which costs two
    // pragmas a look.
    m_interval_look = m_timers.create_timer(false, [this] { (void)m_workspace.look_at_store(); });
    m_interval_look->start(kUnwatchedStoreLookInterval);
}

void StoreWatch::look_after_touch() {
    m_settle_step = 0;
    m_settle->stop();
    settle_look();
}

void StoreWatch::settle_look() {
    // Asked first: once no writer holds the lock, the look that follows sees every commit, and
    // a touch that showed no new data version (a checkpoint, a read that made the log) was no
    // change.
    const Result<bool> writing = m_workspace.store().another_writer_at_work();
    (void)m_workspace.look_at_store();
    if (writing && !*writing)
        return;
    // A writer at work is waited for as long as it works; a store that cannot tell is looked
    // at once after each wait.
    constexpr std::size_t last = std::size(kSettleLooks) - 1;
    if (!writing && m_settle_step > last)
        return;
    m_settle->start(kSettleLooks[std::min(m_settle_step, last)]);
    ++m_settle_step;
}

} // namespace norva::ui
