#pragma once

#include "base/app_error.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace norva {

/// A result as an import returns it: a refusal in it is marked as met during the import, so
/// its message carries the import's prefix.
template <typename T> [[nodiscard]] Result<T> as_import_result(Result<T> result) {
    if (!result)
        return std::unexpected(as_import_failure(std::move(result.error())));
    return result;
}

/// Told how far an import's write has come: `done` of the table's `total` rows handled. It is
/// called on the thread that runs the import: before the first row, every
/// `kImportProgressStep` rows and after the last row (before the commit).
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

inline constexpr std::size_t kImportProgressStep = 100;

/// The count with a comma between each group of three digits: 4000 reads "4,000".
[[nodiscard]] std::string grouped_count(std::uint64_t count);

/// The progress line of a running import: "Importing… 1,200 of 4,000 rows".
[[nodiscard]] std::string import_progress_text(std::size_t done, std::size_t total);

/// One piece of work run on a thread of its own, started at construction; what it returns is
/// taken once, after the end.
template <typename T> class BackgroundTask {
  public:
    explicit BackgroundTask(std::function<T()> work) {
        std::packaged_task<T()> task(std::move(work));
        m_result = task.get_future();
        m_thread = std::thread([this, task = std::move(task)]() mutable {
            task();
            m_finished.store(true, std::memory_order_release);
        });
    }
    /// Waits for the work to end: whatever it holds is never left half done.
    ~BackgroundTask() {
        if (m_thread.joinable())
            m_thread.join();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    /// True once the work has returned.
    [[nodiscard]] bool finished() const { return m_finished.load(std::memory_order_acquire); }
    /// Waits for the end and gives what the work returned; nothing after the first call.
    [[nodiscard]] std::optional<T> wait() {
        if (m_thread.joinable())
            m_thread.join();
        if (!m_result.valid())
            return std::nullopt;
        return m_result.get();
    }

  private:
    std::atomic<bool> m_finished{false};
    std::future<T> m_result;
    std::thread m_thread;
};

/// One import's write, run on a thread of its own so the window keeps drawing. The work owns
/// the connection it writes through: a connection of its own to a store on disk, or the store's
/// own one (the in-memory demo store has no other), which no other thread may touch from
/// `start` until `finished()` is true. The result is taken once, after the end.
class BackgroundImport {
  public:
    /// The import to run, handed the progress it reports through.
    using Work = std::function<Result<std::uint64_t>(const ImportProgress&)>;

    /// Starts `work` at once on a new thread. `progress`, when given, is called on that thread.
    explicit BackgroundImport(Work work, ImportProgress progress = {});

    /// True once the write has ended (committed or rolled back).
    [[nodiscard]] bool finished() const { return m_task.finished(); }
    /// Waits for the end and gives what the import returned: the rows written or its refusal.
    /// Only the first call has a result to give.
    [[nodiscard]] Result<std::uint64_t> wait();

  private:
    BackgroundTask<Result<std::uint64_t>> m_task;
};

} // namespace norva
