#include "ui/import/import_check.hpp"

#include "base/text.hpp"
#include "import/import_problems.hpp"
#include "import/import_progress.hpp"
#include "ui/common/qt_text.hpp"

namespace norva::ui {
namespace {

struct FateLook {
    const char* fate; ///< the QML side's key for the mark's colour
    const char* mark;
};

FateLook fate_look(RowFate fate) {
    switch (fate) {
    case RowFate::Add:
        return {"add", "New"};
    case RowFate::Update:
        return {"update", "Updates existing"};
    case RowFate::SkipDuplicate:
        return {"duplicate", "Skipped as duplicate"};
    case RowFate::Refuse:
        break;
    }
    return {"refused", "Refused"};
}

/// "Row 4, New, default name: 10.0.0.4, 10.0.0.4, ports 443, Production, Active, tags
/// imported, Notes: rack 2": everything the row's cells say, in the order the columns show it.
std::string preview_sentence(const PlannedServer& planned, const std::string& mark,
                             const std::vector<std::string>& custom_columns) {
    std::string out = "Row " + std::to_string(planned.row) + ", " + mark;
    if (planned.fate == RowFate::Refuse)
        return out + ": see the problems of this row";
    const ServerInput& server = planned.server;
    out += ": " + server.name + ", " + server.ip_address + ", ports " + server.ports + ", " +
           server.environment + ", " + server.status;
    if (!server.tags.empty())
        out += ", tags " + text::join(server.tags, ", ");
    for (std::size_t i = 0; i < planned.custom_values.size() && i < custom_columns.size(); ++i)
        if (!planned.custom_values[i].empty())
            out += ", " + custom_columns[i] + ": " + planned.custom_values[i];
    return out;
}

} // namespace

QList<ImportProblemRow> import_problem_list(const ServerImportPlan& plan) {
    QList<ImportProblemRow> rows;
    rows.reserve(static_cast<qsizetype>(plan.problems.size()));
    for (const ImportProblem& problem : plan.problems)
        rows.append({.column = to_qstring(problem.column),
                     .reason = to_qstring(problem.reason),
                     .sentence = to_qstring(import_problem_text(problem)),
                     .value = to_qstring(problem.value),
                     .place = static_cast<int>(rows.size()),
                     .row = static_cast<int>(problem.row)});
    return rows;
}

QList<ImportPreviewRow> import_preview_list(const ServerImportPlan& plan) {
    QList<ImportPreviewRow> rows;
    rows.reserve(static_cast<qsizetype>(plan.preview.size()));
    for (const PlannedServer& planned : plan.preview) {
        const FateLook look = fate_look(planned.fate);
        std::string mark = look.mark;
        if (planned.default_name && planned.fate != RowFate::Refuse &&
            planned.fate != RowFate::SkipDuplicate)
            mark += ", default name";
        const ServerInput& server = planned.server;
        rows.append({.environment = to_qstring(server.environment),
                     .fate = QString::fromLatin1(look.fate),
                     .ip_address = to_qstring(server.ip_address),
                     .mark = to_qstring(mark),
                     .name = to_qstring(server.name),
                     .ports = to_qstring(server.ports),
                     .sentence = to_qstring(preview_sentence(planned, mark, plan.custom_columns)),
                     .status = to_qstring(server.status),
                     .tags = to_qstring(text::join(server.tags, ", ")),
                     .row = static_cast<int>(planned.row)});
    }
    return rows;
}

std::string import_skip_choice_text(const ServerImportPlan& plan) {
    const std::uint64_t refused = plan.expected.skipped_invalid;
    const std::uint64_t valid = plan.rows - refused;
    if (refused == 0 || valid == 0)
        return {};
    return "Import the " + grouped_count(valid) + (valid == 1 ? " valid row" : " valid rows") +
           " and skip " + grouped_count(refused);
}

} // namespace norva::ui
