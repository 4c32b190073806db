#include "import/import_progress.hpp"

#include <utility>

namespace norva {

std::string grouped_count(std::uint64_t count) {
    std::string digits = std::to_string(count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string import_progress_text(std::size_t done, std::size_t total) {
    return "Importing\xE2\x80\xA6 " + grouped_count(done) + " of " + grouped_count(total) + " rows";
}

BackgroundImport::BackgroundImport(Work work, ImportProgress progress) {
    std::packaged_task<Result<std::uint64_t>()> task(
        [work = std::move(work), progress = std::move(progress)] { return work(progress); });
    m_result = task.get_future();
    m_thread = std::thread([this, task = std::move(task)]() mutable {
        task();
        m_finished.store(true, std::memory_order_release);
    });
}

BackgroundImport::~BackgroundImport() {
    if (m_thread.joinable())
        m_thread.join();
}

Result<std::uint64_t> BackgroundImport::wait() {
    if (m_thread.joinable())
        m_thread.join();
    if (!m_result.valid())
        return fail(invalid("The import's result was already taken"));
    return m_result.get();
}

} // namespace norva
