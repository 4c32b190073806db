#include "ui/app/close_on_signals.hpp"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <utility>

#ifndef _WIN32
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace norva::ui {
namespace {

#ifndef _WIN32
constexpr std::array kClosingSignals{SIGTERM, SIGHUP, SIGINT};

// Read by the handler, which may run on any thread at any moment: an atomic that needs no lock.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_signal_write_fd{-1};
std::array<struct sigaction, kClosingSignals.size()> g_previous_actions{};

extern "C" void note_closing_signal(int signal_number) {
    const int saved_errno = errno;
    const int fd = g_signal_write_fd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal_number);
        // A full pipe already holds a close to come: this one may be dropped.
        (void)::write(fd, &byte, 1);
    }
    errno = saved_errno;
}
#endif

} // namespace

CloseOnSignals::CloseOnSignals(std::function<void()> close) : m_close(std::move(close)) {
#ifndef _WIN32
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    m_read_fd = fds[0];
    m_write_fd = fds[1];
    int expected = -1;
    if (!g_signal_write_fd.compare_exchange_strong(expected, m_write_fd)) {
        // Another one is installed: the signals stay with it.
        ::close(m_read_fd);
        ::close(m_write_fd);
        m_read_fd = m_write_fd = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_read_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { drain_and_close(); });
    struct sigaction action {};
    action.sa_handler = &note_closing_signal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the signal is answered by the event loop, not by them.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kClosingSignals.size(); ++i)
        ::sigaction(kClosingSignals[i], &action, &g_previous_actions[i]);
#endif
}

CloseOnSignals::~CloseOnSignals() {
#ifndef _WIN32
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < kClosingSignals.size(); ++i)
        ::sigaction(kClosingSignals[i], &g_previous_actions[i], nullptr);
    g_signal_write_fd.store(-1);
    m_notifier.reset();
    ::close(m_read_fd);
    ::close(m_write_fd);
#endif
}

void CloseOnSignals::drain_and_close() {
#ifndef _WIN32
    std::array<unsigned char, 64> bytes{};
    bool signalled = false;
    while (::read(m_read_fd, bytes.data(), bytes.size()) > 0)
        signalled = true;
    if (signalled && m_close)
        m_close();
#endif
}

} // namespace norva::ui
