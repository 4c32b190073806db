/*
 * Words an import's problems, refusals and counts for the user, and decides from the duplicate
 * policy whether a valid row is added, updated or skipped.
 */
#include "import/import_problems.hpp"

namespace norva {

std::string import_problem_text(const ImportProblem& problem) {
    return "Row " + std::to_string(problem.row) + ", " + problem.column + ": \"" + problem.value +
           "\" - " + problem.reason;
}

std::string import_refusal_text(std::size_t refused_rows, std::size_t rows) {
    return grouped_count(refused_rows) + " of " + grouped_count(rows) +
           (rows == 1 ? " row" : " rows") + " cannot be imported";
}

std::string import_counts_text(const ImportCounts& counts) {
    const std::uint64_t written = counts.written();
    return "Imported " + grouped_count(written) + (written == 1 ? " row: " : " rows: ") +
           grouped_count(counts.added) + " added, " + grouped_count(counts.updated) + " updated, " +
           grouped_count(counts.skipped_duplicates) + " skipped as duplicates, " +
           grouped_count(counts.skipped_invalid) + " skipped as invalid";
}

RowFate duplicate_fate(bool key_taken, DuplicatePolicy policy) {
    // A free key is added whatever the policy says; the policy counts only once a record holds the
    // key.
    if (!key_taken)
        return RowFate::Add;
    switch (policy) {
    case DuplicatePolicy::SkipExisting:
        return RowFate::SkipDuplicate;
    case DuplicatePolicy::UpdateExisting:
        return RowFate::Update;
    case DuplicatePolicy::CreateNew:
        break;
    }
    // `CreateNew` leaves the switch to end here, so a taken key still yields `Add` and
    // `write_import_rows` inserts the row.
    return RowFate::Add;
}

} // namespace norva
