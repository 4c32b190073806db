#include "ui/import/import_check.hpp"

#include "base/shown_text.hpp"
#include "base/text.hpp"
#include "import/import_problems.hpp"
#include "import/import_progress.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/import/import_mapping.hpp"

namespace norva::ui {
namespace {

struct FateLook {
    const char* fate; ///< the QML side's key for the mark's colour
    const char* mark;
};

FateLook fate_look(const PlannedServer& planned) {
    switch (planned.fate) {
    case RowFate::Add:
        // The policy makes a second server with an address the store or the file already has.
        if (planned.existing || planned.same_address_row != 0)
            return {"add_duplicate", "New duplicate"};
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

/// What the row repeats: "exists: web-01 · 10.0.0.11", "same address as row 3", "same name
/// as row 2", joined by "; "; empty when it repeats nothing.
std::string repeat_note(const PlannedServer& planned) {
    std::vector<std::string> notes;
    if (planned.existing)
        notes.push_back("exists: " + planned.existing->name + " · " + planned.existing->ip_address);
    if (planned.same_address_row != 0)
        notes.push_back("same address as row " + std::to_string(planned.same_address_row));
    if (planned.same_name_row != 0)
        notes.push_back("same name as row " + std::to_string(planned.same_name_row));
    return text::join(notes, "; ");
}

/// "Row 4, New, default name: 10.0.0.4, 10.0.0.4, ports 443, Production, Active, tags
/// imported, Notes: rack 2": everything the row's cells say, in the order the columns show it,
/// what it repeats after its mark. Custom values are cut as the dialog shows cells.
std::string preview_sentence(const PlannedServer& planned, const std::string& mark,
                             const std::string& note,
                             const std::vector<std::string>& custom_columns) {
    std::string out = "Row " + std::to_string(planned.row) + ", " + mark;
    if (!note.empty())
        out += ", " + note;
    if (planned.fate == RowFate::Refuse)
        return out + ": see the problems of this row";
    const ServerInput& server = planned.server;
    out += ": " + server.name + ", " + server.ip_address + ", ports " + server.ports + ", " +
           server.environment + ", " + server.status;
    if (!server.tags.empty())
        out += ", tags " + text::join(server.tags, ", ");
    for (std::size_t i = 0; i < planned.custom_values.size() && i < custom_columns.size(); ++i)
        if (!planned.custom_values[i].empty())
            out +=
                ", " + shown_cell(custom_columns[i]) + ": " + shown_cell(planned.custom_values[i]);
    return out;
}

} // namespace

QList<ImportProblemRow> import_problem_list(const ServerImportPlan& plan) {
    QList<ImportProblemRow> rows;
    rows.reserve(static_cast<qsizetype>(plan.problems.size()));
    for (const ImportProblem& problem : plan.problems) {
        // A refused cell may be the longest of the file: the list shows its beginning. A
        // character it was refused for shows as its code point, never acting on the text.
        const ImportProblem shown{
            problem.row, shown_cell(text::with_visible_code_points(problem.column)),
            shown_cell(text::with_visible_code_points(problem.value)), problem.reason};
        rows.append({.column = to_qstring(shown.column),
                     .reason = to_qstring(shown.reason),
                     .sentence = to_qstring(import_problem_text(shown)),
                     .value = to_qstring(shown.value),
                     .place = static_cast<int>(rows.size()),
                     .row = static_cast<int>(shown.row)});
    }
    return rows;
}

QList<ImportPreviewRow> import_preview_list(const ServerImportPlan& plan) {
    QList<ImportPreviewRow> rows;
    rows.reserve(static_cast<qsizetype>(plan.preview.size()));
    for (const PlannedServer& planned : plan.preview) {
        const FateLook look = fate_look(planned);
        std::string mark = look.mark;
        if (planned.default_name && planned.fate != RowFate::Refuse &&
            planned.fate != RowFate::SkipDuplicate)
            mark += ", default name";
        const ServerInput& server = planned.server;
        const std::string note = repeat_note(planned);
        rows.append(
            {.environment = to_qstring(server.environment),
             .fate = QString::fromLatin1(look.fate),
             .ip_address = to_qstring(server.ip_address),
             .mark = to_qstring(mark),
             .name = to_qstring(server.name),
             .note = to_qstring(note),
             .ports = to_qstring(server.ports),
             .sentence = to_qstring(preview_sentence(planned, mark, note, plan.custom_columns)),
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
