#include "platform/limited_process.hpp"

// The side of a stop that is the same on every system; `ProcessStop::stop` itself, which ends
// the child the system's way, is in limited_process_posix.cpp and limited_process_windows.cpp.
namespace norva::platform {

bool ProcessStop::requested() const {
    const Guard guard(*this);
    return m_requested;
}

bool ProcessStop::attach(std::intptr_t child) {
    const Guard guard(*this);
    if (m_requested)
        return false;
    m_child = child;
    return true;
}

void ProcessStop::detach() {
    const Guard guard(*this);
    m_child = 0;
}

} // namespace norva::platform
