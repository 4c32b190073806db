// How soon the window hears of another program's write, and how often it wakes while nothing
// happens: the store's watch against a look at the store on a fixed 400 ms beat.
//
//   norva_store_notice_bench watch|beat [writes]
//
// A child process writes the store `writes` times (20 by default) at uneven intervals and
// says when each commit returned; the window's side notes when each was told. Then both sides
// stay idle for 30 seconds while the window's thread and the whole process count their wakeups.

#include "db/store.hpp"
#include "ui/common/store_watch.hpp"
#include "ui/common/timer_factory.hpp"
#include "ui/common/workspace.hpp"

#include <QCoreApplication>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

long wakeups(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

/// The other program: waits for the store's path, then writes it, each commit's time sent back.
[[noreturn]] void write_as_another_program(int path_in, int times_out, int writes) {
    char path[4096] = {};
    if (read(path_in, path, sizeof path - 1) <= 0)
        _exit(1);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        _exit(1);
    sqlite3_busy_timeout(db, 5000);
    std::srand(7);
    for (int i = 0; i < writes; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + std::rand() % 400));
        const std::string sql = "INSERT INTO sites (name, url) VALUES ('Site " + std::to_string(i) +
                                "', 'https://site" + std::to_string(i) + ".example')";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(1);
        const std::int64_t at = monotonic_ns();
        (void)!write(times_out, &at, sizeof at);
    }
    sqlite3_close(db);
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    const bool beat = argc > 1 && std::strcmp(argv[1], "beat") == 0;
    const int writes = argc > 2 ? std::atoi(argv[2]) : 20;
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0)
        return 1;
    // Before any SQLite state of this process exists, which a child must not inherit.
    const pid_t child = fork();
    if (child == 0) {
        close(to_child[1]);
        close(from_child[0]);
        write_as_another_program(to_child[0], from_child[1], writes);
    }
    close(to_child[0]);
    close(from_child[1]);

    QCoreApplication application(argc, argv);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("norva-notice-" + std::to_string(getpid()));
    norva::ui::Workspace workspace(norva::open_store_in(folder).value());
    std::unique_ptr<norva::ui::StoreWatch> watch;
    QTimer look;
    if (beat) {
        QObject::connect(&look, &QTimer::timeout, [&workspace] { workspace.look_at_store(); });
        look.start(400);
    } else {
        watch = std::make_unique<norva::ui::StoreWatch>(workspace, norva::ui::qt_timer_factory());
    }
    std::vector<std::int64_t> told;
    QObject::connect(&workspace, &norva::ui::Workspace::store_changed,
                     [&told] { told.push_back(monotonic_ns()); });

    const std::string path = (folder / norva::kStoreFileName).string();
    (void)!write(to_child[1], path.c_str(), path.size());
    close(to_child[1]);
    std::vector<std::int64_t> committed;
    // The child's commits are read as they come, the window's loop going on meanwhile.
    std::thread reader([&committed, fd = from_child[0]] {
        std::int64_t at = 0;
        while (read(fd, &at, sizeof at) == sizeof at)
            committed.push_back(at);
    });
    QTimer::singleShot(std::chrono::milliseconds(600 * writes + 1500),
                       [] { QCoreApplication::quit(); });
    application.exec();
    int status = 0;
    waitpid(child, &status, 0);
    reader.join();

    std::vector<double> delays;
    for (std::int64_t at : committed) {
        const auto heard = std::ranges::lower_bound(told, at);
        if (heard != told.end())
            delays.push_back(static_cast<double>(*heard - at) / 1e6);
    }
    std::ranges::sort(delays);
    if (delays.empty()) {
        std::printf("no write was told\n");
        return 1;
    }
    std::printf("%s: %zu of %zu writes told; delay ms: median %.1f, max %.1f\n",
                beat ? "400 ms beat" : "watch", delays.size(), committed.size(),
                delays[delays.size() / 2], delays.back());

    const long thread_before = wakeups(RUSAGE_THREAD);
    const long process_before = wakeups(RUSAGE_SELF);
    QTimer::singleShot(std::chrono::seconds(30), [] { QCoreApplication::quit(); });
    application.exec();
    std::printf("idle wakeups per minute: window's thread %ld, whole process %ld\n",
                (wakeups(RUSAGE_THREAD) - thread_before) * 2,
                (wakeups(RUSAGE_SELF) - process_before) * 2);
    std::filesystem::remove_all(folder);
    return 0;
}
