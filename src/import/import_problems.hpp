#pragma once

#include "base/app_error.hpp"
#include "db/settings.hpp"
#include "import/import_progress.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norva {

/// One cell an import cannot store: where it is in the file as the user sees it, what was read
/// there and why it is refused (the message a hand-entered record would get).
struct ImportProblem {
    std::size_t row = 0; ///< the file's row number: the header is row 1
    std::string column;  ///< the source column's header, or the default's name for a default
    std::string value;   ///< the value as checked: the trimmed cell, or the default it took
    std::string reason;

    bool operator==(const ImportProblem&) const = default;
};

/// "Row 297, IP Address: "10.0.0.999" - Enter a valid IPv4 or IPv6 address", one line of the
/// problem list as a screen reader reads it.
[[nodiscard]] std::string import_problem_text(const ImportProblem& problem);

/// "5 of 300 rows cannot be imported" ("1 of 1 row ..." for a single row).
[[nodiscard]] std::string import_refusal_text(std::size_t refused_rows, std::size_t rows);

/// Whether an import refuses every row while any is invalid (the default) or writes the valid
/// ones and reports the rest as skipped.
enum class InvalidRows { RefuseAll, Skip };

/// What an import wrote, by what the duplicate policy and the checks made of each row.
struct ImportCounts {
    std::uint64_t added = 0;
    std::uint64_t updated = 0;
    std::uint64_t skipped_duplicates = 0;
    std::uint64_t skipped_invalid = 0;

    [[nodiscard]] std::uint64_t written() const { return added + updated; }
    bool operator==(const ImportCounts&) const = default;
};

/// The result line: "Imported 295 rows: 290 added, 5 updated, 0 skipped as duplicates,
/// 5 skipped as invalid".
[[nodiscard]] std::string import_counts_text(const ImportCounts& counts);

/// What the import will do with one row.
enum class RowFate { Add, Update, SkipDuplicate, Refuse };

/// The fate the duplicate policy gives a valid row, by whether an active record already has
/// its key (the address of a server, the URL of a site).
[[nodiscard]] RowFate duplicate_fate(bool key_taken, DuplicatePolicy policy);

/// The steps one import takes per row, for `write_import_rows`. `prepare` gives the row ready
/// to write, nothing for a row to leave out as invalid, or the refusal that stops the import;
/// `find` the active record holding its key; `insert` and `update` write it, and `after` (when
/// set) completes a written row.
template <typename Row> struct ImportRowSteps {
    std::function<Result<std::optional<Row>>(std::size_t index)> prepare;
    std::function<std::optional<std::int64_t>(const Row&)> find;
    std::function<Result<std::int64_t>(const Row&)> insert;
    std::function<Status(std::int64_t id, const Row&)> update;
    std::function<Status(std::int64_t id, const Row&)> after;
};

/// The skip, update or insert loop every import runs over its rows, inside the caller's
/// transaction, reporting progress as `ImportProgress` says.
template <typename Row>
[[nodiscard]] Result<ImportCounts> write_import_rows(std::size_t total, DuplicatePolicy policy,
                                                     const ImportProgress& progress,
                                                     const ImportRowSteps<Row>& steps) {
    ImportCounts counts;
    for (std::size_t i = 0; i < total; ++i) {
        if (progress && i % kImportProgressStep == 0)
            progress(i, total);
        NORVA_TRY(std::optional<Row> row, steps.prepare(i));
        if (!row) {
            ++counts.skipped_invalid;
            continue;
        }
        const std::optional<std::int64_t> found = steps.find(*row);
        std::int64_t id = 0;
        switch (duplicate_fate(found.has_value(), policy)) {
        case RowFate::SkipDuplicate:
            ++counts.skipped_duplicates;
            continue;
        case RowFate::Update:
            NORVA_CHECK(steps.update(*found, *row));
            id = *found;
            ++counts.updated;
            break;
        case RowFate::Add:
        case RowFate::Refuse:
            NORVA_TRY(id, steps.insert(*row));
            ++counts.added;
            break;
        }
        if (steps.after)
            NORVA_CHECK(steps.after(id, *row));
    }
    if (progress)
        progress(total, total);
    return counts;
}

} // namespace norva
