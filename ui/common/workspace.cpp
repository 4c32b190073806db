/*
 * Swaps the store in use by moving stores between two slots, and detects writes by comparing
 * change marks. Each swap retakes the mark before it signals, so the next look does not report the
 * switch itself as a write.
 */
#include "ui/common/workspace.hpp"

#include <utility>

namespace norva::ui {

Workspace::Workspace(Store store, QObject* parent) : QObject(parent), m_store(std::move(store)) {
    take_store_as_seen();
}

bool Workspace::open_demo(Store demo) {
    if (m_set_aside)
        return false;
    m_set_aside.emplace(std::exchange(m_store, std::move(demo)));
    take_store_as_seen();
    emit store_switched();
    return true;
}

bool Workspace::exit_demo() {
    if (!m_set_aside)
        return false;
    {
        // The in-memory demo database closes at the end of this block.
        Store demo = std::exchange(m_store, std::move(*m_set_aside));
        // Moving out of an optional leaves it engaged: without the reset, demo_open() would stay
        // true and the next open_demo() would be refused.
        m_set_aside.reset();
    }
    take_store_as_seen();
    emit store_switched();
    return true;
}

void Workspace::replace_store(Store store) {
    m_store = std::move(store);
    take_store_as_seen();
    emit store_switched();
}

bool Workspace::look_at_store() {
    bool changed = false;
    // A mark that cannot be read is no change: the next look asks again.
    if (const Result<StoreChangeMark> mark = m_store.change_mark();
        mark && (!m_seen_mark || *m_seen_mark != *mark)) {
        m_seen_mark = *mark;
        changed = true;
        emit store_changed();
    }
    if (!m_refusal_told && m_store.refusal()) {
        m_refusal_told = true;
        emit store_refused();
    }
    return changed;
}

void Workspace::take_store_as_seen() {
    const Result<StoreChangeMark> mark = m_store.change_mark();
    // An unreadable mark is kept as none, so the first look that can read one reports a change.
    m_seen_mark = mark ? std::optional<StoreChangeMark>(*mark) : std::nullopt;
    m_refusal_told = false;
}

} // namespace norva::ui
