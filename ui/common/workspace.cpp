#include "ui/common/workspace.hpp"

#include <utility>

namespace norva::ui {

Workspace::Workspace(Store store, QObject* parent) : QObject(parent), m_store(std::move(store)) {}

bool Workspace::open_demo(Store demo) {
    if (m_set_aside)
        return false;
    m_set_aside.emplace(std::exchange(m_store, std::move(demo)));
    emit store_switched();
    return true;
}

bool Workspace::exit_demo() {
    if (!m_set_aside)
        return false;
    {
        // The in-memory demo database closes at the end of this block.
        Store demo = std::exchange(m_store, std::move(*m_set_aside));
        m_set_aside.reset();
    }
    emit store_switched();
    return true;
}

} // namespace norva::ui
