/*
 * Forks a process that reports one byte through a pipe and then sleeps until killed, so the parent
 * continues knowing whether the take succeeded.
 */
#include "support/holding_child.hpp"

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace norva::test {

int HoldingChild::start() {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    m_pid = fork();
    if (m_pid == 0) {
        close(ready[0]);
        return ready[1];
    }
    // Otherwise the read below would block forever if the child died without reporting.
    close(ready[1]);
    char state = 0;
    if (m_pid > 0 && read(ready[0], &state, 1) == 1)
        m_took = state == 'y';
    close(ready[0]);
    return -1;
}

void HoldingChild::report_and_wait(int report_end, bool took) {
    const char state = took ? 'y' : 'n';
    (void)!write(report_end, &state, 1);
    for (;;)
        pause();
}

HoldingChild::~HoldingChild() {
    end();
}

void HoldingChild::end() {
    // Passing 0 or -1 to `kill` would signal many processes.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

} // namespace norva::test
