/*
 * Keeps a clock that stands still until a test advances it, and fires the timers that fall due on
 * the way. Each timer or one-off is an entry in one shared list; a timer object is a handle that
 * starts and stops its entry. All starts go through schedule, which sets the due time and the
 * order, and advance picks the next entry by these two. The factory must outlive the timers it
 * creates, as they refer back to it.
 */
#include "support/manual_timers.hpp"

#include <algorithm>

namespace norva::test {

class ManualTimers::ManualTimer final : public ui::Timer {
  public:
    ManualTimer(ManualTimers& owner, std::shared_ptr<Entry> entry)
        : m_owner(owner), m_entry(std::move(entry)) {}
    ~ManualTimer() override {
        // The entry can outlive the handle while advance holds it, so it is switched off as well
        // as taken from the list.
        m_entry->active = false;
        m_owner.m_entries.remove(m_entry);
    }
    void start(Duration interval) override { m_owner.schedule(*m_entry, interval); }
    void stop() override { m_entry->active = false; }
    bool is_active() const override { return m_entry->active; }
    Duration interval() const override { return m_entry->interval; }

  private:
    ManualTimers& m_owner;
    std::shared_ptr<Entry> m_entry;
};

std::unique_ptr<ui::Timer> ManualTimers::create_timer(bool single_shot,
                                                      std::function<void()> action) {
    auto entry = std::make_shared<Entry>();
    entry->single_shot = single_shot;
    entry->action = std::move(action);
    m_entries.push_back(entry);
    return std::make_unique<ManualTimer>(*this, entry);
}

void ManualTimers::single_shot(Duration delay, std::function<void()> action) {
    auto entry = std::make_shared<Entry>();
    entry->action = std::move(action);
    // A one-off belongs to the factory alone; it is dropped once it has fired.
    m_entries.push_back(entry);
    schedule(*entry, delay);
}

void ManualTimers::single_shot(Duration delay, QObject& context, std::function<void()> action) {
    single_shot(delay, std::move(action));
    // Relies on the call above having appended its entry last and run no action yet, so the back
    // of the list is the new one-off.
    m_entries.back()->has_context = true;
    m_entries.back()->context = &context;
}

// Starting a running timer again moves its due time to a full interval from now and puts it behind
// others due at that instant. Repeats in advance bypass this, so starts counts starts, not
// firings.
void ManualTimers::schedule(Entry& entry, Duration interval) {
    entry.interval = interval;
    entry.due = m_now + interval;
    entry.active = true;
    entry.order = m_next_order++;
    ++entry.starts;
}

void ManualTimers::advance(Duration step) {
    const Duration end = m_now + step;
    for (;;) {
        // Done anew each round, since the action just run may have destroyed another entry's
        // context.
        std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled(); });
        std::shared_ptr<Entry> next;
        for (const auto& entry : m_entries) {
            if (!entry->active || entry->due > end)
                continue;
            if (!next || entry->due < next->due ||
                (entry->due == next->due && entry->order < next->order))
                next = entry;
        }
        if (!next)
            break;
        // The action sees its own due time as now. In a step of 100, one that fires at 30 and
        // starts a timer of 50 has that timer fire at 80, within the same call.
        m_now = next->due;
        if (next->single_shot) {
            // Switched off before the action runs, so a restart from inside the action is not
            // undone.
            next->active = false;
        } else {
            // At an interval of 0 the timer would stay due at the same instant and the loop would
            // never end. With 1 ms as the least, one started at 0 fires four times in a step of 3:
            // at 0, 1, 2 and 3.
            next->due = m_now + std::max(next->interval, Duration{1});
        }
        // Copy: the action may stop or destroy its own timer.
        std::function<void()> action = next->action;
        action();
        // A fired one-off that no timer object holds (the list and `next` are its only
        // owners) is done.
        if (next->single_shot && !next->active && next.use_count() == 2)
            m_entries.remove(next);
    }
    m_now = end;
}

std::size_t ManualTimers::pending() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        m_entries, [](const auto& entry) { return entry->active && !entry->cancelled(); }));
}

std::shared_ptr<ManualTimers::Entry> ManualTimers::the_only_active() const {
    std::shared_ptr<Entry> found;
    for (const auto& entry : m_entries) {
        if (!entry->active)
            continue;
        if (found)
            return nullptr;
        found = entry;
    }
    return found;
}

std::optional<ManualTimers::Running> ManualTimers::only_running() const {
    const std::shared_ptr<Entry> entry = the_only_active();
    if (!entry)
        return std::nullopt;
    return Running{.interval = entry->interval, .starts = entry->starts};
}

bool ManualTimers::fire_only_running() {
    const std::shared_ptr<Entry> entry = the_only_active();
    if (!entry)
        return false;
    // Steps exactly to the due time; a timer the action starts with no delay falls due at that
    // instant and fires too.
    advance(entry->due - m_now);
    return true;
}

} // namespace norva::test
