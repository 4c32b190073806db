#pragma once

#include "import/server_import.hpp"
#include "ui/common/import_records.hpp"

#include <QList>

#include <string>

namespace norva::ui {

// What the import dialog shows of a servers table checked before it is written: the list of
// refused cells, the first rows as they will be stored, and the offer to write only the rows
// that pass.

/// One row per refused cell, in the plan's order (row by row, source columns in file order).
[[nodiscard]] QList<ImportProblemRow> import_problem_list(const ServerImportPlan& plan);

/// The plan's preview: each row as stored, marked with what the duplicate policy and the checks
/// make of it.
[[nodiscard]] QList<ImportPreviewRow> import_preview_list(const ServerImportPlan& plan);

/// "Import the 295 valid rows and skip 5"; empty when no row is refused (the plain import does)
/// or none is valid (there is nothing to write).
[[nodiscard]] std::string import_skip_choice_text(const ServerImportPlan& plan);

} // namespace norva::ui
