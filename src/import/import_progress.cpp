/*
 * Formats row counts and the progress line, and hands an import's work to a background task whose
 * result can be taken once.
 */
#include "import/import_progress.hpp"

#include <utility>

namespace norva {

std::string grouped_count(std::uint64_t count) {
    std::string digits = std::to_string(count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 4000 the comma falls before index 1, where three digits remain; `i > 0` keeps 100
        // from reading ",100".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string import_progress_text(std::size_t done, std::size_t total) {
    return "Importing\xE2\x80\xA6 " + grouped_count(done) + " of " + grouped_count(total) + " rows";
}

BackgroundImport::BackgroundImport(Work work, ImportProgress progress)
    : m_task([work = std::move(work), progress = std::move(progress)] { return work(progress); }) {}

Result<std::uint64_t> BackgroundImport::wait() {
    std::optional<Result<std::uint64_t>> result = m_task.wait();
    // The first call empties the task's future, so later calls get this refusal.
    if (!result)
        return fail(invalid("The import's result was already taken"));
    return std::move(*result);
}

} // namespace norva
