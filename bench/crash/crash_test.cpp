// Crash test: a child process saves records in a loop (servers, services on a host, service
// relations and work items with their checklists) and is killed with SIGKILL at a random
// moment, many times over. After each kill the store must open, pass `integrity_check`, and
// hold every save the child had reported as successful before it died.
//
//   norva_crash_test [ROUNDS] [FOLDER]
//
// Not part of the test suite (it runs for about a minute); prints its figures and exits 0 when
// every round held, 1 otherwise.
#include "crash_workload.hpp"

#include "db/store.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace norva;

namespace {

// The child: open the store, then save until killed. Each successful save is reported on the
// pipe as one fixed-size record, written after the save returned.
[[noreturn]] void run_child(const std::filesystem::path& folder, int report_fd,
                            std::uint64_t seed) {
    auto store = open_store_in(folder);
    if (!store) {
        std::fprintf(stderr, "child: %s\n", error_message(store.error()).c_str());
        _exit(2);
    }
    crash::Workload workload(*store, seed);
    for (;;) {
        auto saved = workload.save_one();
        if (!saved) {
            std::fprintf(stderr, "child: save failed: %s\n", error_message(saved.error()).c_str());
            _exit(3);
        }
        crash::SavedRecord record = *saved;
        if (write(report_fd, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
            _exit(4);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::filesystem::path folder = argc > 2 ? std::filesystem::path(argv[2])
                                                  : std::filesystem::temp_directory_path() /
                                                        ("norva-crash-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> delay_ms(5, 400);
    std::vector<crash::SavedRecord> acknowledged;
    int failed_rounds = 0;
    // Acknowledged records found missing, per kind, summed over the rounds.
    crash::KindCounts lost{};
    auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            run_child(folder, fds[1], random());
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delay_ms(random)) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // Everything the child reported before it died is in the pipe now.
        crash::SavedRecord record{};
        while (read(fds[0], &record, sizeof record) == static_cast<ssize_t>(sizeof record))
            acknowledged.push_back(record);
        close(fds[0]);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "round %d: child exited by itself with %d\n", round,
                         WEXITSTATUS(status));
            ++failed_rounds;
            continue;
        }

        auto store = open_store_in(folder);
        if (!store) {
            std::fprintf(stderr, "round %d: store does not open: %s\n", round,
                         error_structured(store.error()).c_str());
            ++failed_rounds;
            continue;
        }
        auto integrity = store->db().query_text("PRAGMA integrity_check");
        if (!integrity || *integrity != "ok") {
            std::fprintf(stderr, "round %d: integrity_check: %s\n", round,
                         integrity ? integrity->c_str() : "failed to run");
            ++failed_rounds;
            continue;
        }
        auto missing = crash::count_missing(*store, acknowledged);
        if (!missing) {
            std::fprintf(stderr, "round %d: checking failed: %s\n", round,
                         error_structured(missing.error()).c_str());
            ++failed_rounds;
            continue;
        }
        bool whole = true;
        for (std::size_t kind = 0; kind < crash::kRecordKinds; ++kind) {
            if ((*missing)[kind] == 0)
                continue;
            std::fprintf(stderr, "round %d: %lld acknowledged %s are missing\n", round,
                         static_cast<long long>((*missing)[kind]),
                         crash::kind_word(static_cast<crash::RecordKind>(kind)));
            lost[kind] += (*missing)[kind];
            whole = false;
        }
        if (!whole)
            ++failed_rounds;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("rounds: %d, killed mid-work: %d, acknowledged saves: %zu, failed rounds: %d, "
                "%.1f s\n",
                rounds, rounds - failed_rounds, acknowledged.size(), failed_rounds, seconds);
    const crash::KindCounts saved = crash::count_by_kind(acknowledged);
    for (std::size_t kind = 0; kind < crash::kRecordKinds; ++kind)
        std::printf("  %s: %lld acknowledged, %lld missing\n",
                    crash::kind_word(static_cast<crash::RecordKind>(kind)),
                    static_cast<long long>(saved[kind]), static_cast<long long>(lost[kind]));
    std::filesystem::remove_all(folder);
    return failed_rounds == 0 ? 0 : 1;
}
