#include "ui/settings/options_controller.hpp"

#include "db/options.hpp"
#include "db/settings.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/settings/option_lists.hpp"
#include "ui/settings/preferences.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace norva::ui {
namespace {

constexpr std::string_view kNewPriorityColour = "#126a57";

/// Equal when their UTF-8 bytes match after folding A to Z; other letters compare exactly.
bool equal_ignoring_ascii_case(const QString& a, const QString& b) {
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return left.size() == right.size() && left.compare(right, Qt::CaseInsensitive) == 0;
}

/// The trimmed label, or nothing when it is blank or already listed.
std::optional<QString> new_value_label(const QString& label, const QStringList& listed) {
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const bool listed_already = std::ranges::any_of(
        listed, [&](const QString& entry) { return equal_ignoring_ascii_case(entry, trimmed); });
    if (listed_already)
        return std::nullopt;
    return trimmed;
}

/// A value list of the Settings area: its rows, each keyed by its label, and the label chosen
/// among them.
struct ValueList {
    RowListModel& rows;
    std::function<QString()> chosen;
    std::function<void(const QString&)> choose;

    [[nodiscard]] QStringList labels() const {
        QStringList out;
        for (const ui::ChoiceRow& row : rows.rows<ui::ChoiceRow>())
            out.append(row.key);
        return out;
    }

    /// Row by row: the entries that stay keep their place for the drop-down, and the chosen one
    /// stays chosen wherever it now is.
    void show(const QStringList& labels) const {
        QList<ui::ChoiceRow> entries;
        entries.reserve(labels.size());
        for (const QString& label : labels)
            entries.append({.text = label, .key = label, .id = 0});
        rows.update_by_key(std::move(entries), &ui::ChoiceRow::update_key);
    }
};

ValueList priority_values(SettingsArea& settings) {
    return {*settings.priority_options(), [&settings] { return settings.chosen_priority_option(); },
            [&settings](const QString& label) { settings.set_chosen_priority_option(label); }};
}

ValueList media_values(SettingsArea& settings) {
    return {*settings.media_options(), [&settings] { return settings.chosen_media_option(); },
            [&settings](const QString& label) { settings.set_chosen_media_option(label); }};
}

/// Show `labels`; until a value has been chosen, the first one is. A chosen value the list no
/// longer holds stays chosen (the drop-down says nothing is), so it is never swapped for a
/// neighbour the user did not pick.
void show_values(const ValueList& list, const QStringList& labels) {
    list.show(labels);
    if (list.chosen().isEmpty() && !labels.isEmpty())
        list.choose(labels.front());
}

void add_value(const ValueList& list, const QString& label,
               const std::function<bool(const QString&)>& store_value) {
    QStringList listed = list.labels();
    const std::optional<QString> added = new_value_label(label, listed);
    if (!added || !store_value(*added))
        return;
    listed.append(*added);
    list.show(listed);
}

/// Remove the chosen value once the store deleted it, and choose the one that takes its place.
/// Nothing goes when the chosen label is not listed or is the last one. The delete statement
/// refuses the last stored value and may match no row at all (the list can be older than the
/// store), so what the statement changed decides, not its success.
void delete_chosen_value(const ValueList& list, Store& store, const QString& chosen,
                         Status (*delete_value)(Store&, std::string_view)) {
    QStringList listed = list.labels();
    const qsizetype place = listed.indexOf(chosen);
    if (place < 0 || listed.size() <= 1)
        return;
    if (!delete_value(store, to_utf8(chosen)) || store.db().changes() < 1)
        return;
    listed.removeAt(place);
    list.show(listed);
    list.choose(listed.at(std::min(place, listed.size() - 1)));
}

/// A Projects or Operations row's key: its name, the one text that names its record.
template <typename Row> qint64 row_name_key(const Row& row) {
    return static_cast<qint64>(qHash(row.name));
}

QList<ui::ProjectRow> project_rows_from_plans(const std::vector<ProjectPlan>& plans) {
    QList<ui::ProjectRow> rows;
    for (const ProjectPlan& plan : plans)
        rows.append({.description = to_qstring(plan.description),
                     .launch_at = to_qstring(plan.launch_at),
                     .name = to_qstring(plan.name),
                     .priority = to_qstring(plan.priority),
                     .start_at = to_qstring(plan.start_at)});
    return rows;
}

QList<ui::OperationRow> operation_rows_from_records(const std::vector<OperationRecord>& records) {
    QList<ui::OperationRow> rows;
    for (const OperationRecord& record : records)
        rows.append({.channel = to_qstring(record.channel),
                     .media = to_qstring(record.media),
                     .name = to_qstring(record.name),
                     .publish_at = to_qstring(record.publish_at)});
    return rows;
}

} // namespace

OptionsController::OptionsController(ui::AppWindowState& window, ui::SettingsArea& settings,
                                     ui::SitesArea& sites, ui::ServersArea& servers,
                                     Workspace& workspace)
    : m_window(window), m_settings(settings), m_sites(sites), m_servers(servers),
      m_workspace(workspace) {}

Status OptionsController::refresh() {
    return refresh_option_lists(m_window, m_settings, m_sites, m_servers, m_workspace.store());
}

Status OptionsController::follow_store() {
    NORVA_CHECK(show_option_lists(m_window, m_settings, m_workspace.store()));
    return load_views();
}

void OptionsController::load_preferences() {
    apply_preferences(m_window, m_settings, load_settings(m_workspace.store()));
}

Status OptionsController::load_views() {
    Store& store = m_workspace.store();
    NORVA_TRY(auto plans, list_project_plans(store));
    NORVA_TRY(auto operations, list_operations(store));
    NORVA_TRY(auto priorities, list_priority_options(store));
    NORVA_TRY(auto media, list_media_options(store));
    // Row by row, so a view that a write elsewhere reaches keeps its rows in place. Names may
    // repeat; the update then resets the list once.
    m_settings.project_rows()->update_by_key(project_rows_from_plans(plans),
                                             &row_name_key<ProjectRow>);
    m_settings.operation_rows()->update_by_key(operation_rows_from_records(operations),
                                               &row_name_key<OperationRow>);
    QStringList priority_labels;
    for (const auto& [label, colour] : priorities)
        priority_labels.append(to_qstring(label));
    show_values(priority_values(m_settings), priority_labels);
    show_values(media_values(m_settings), to_qstring_list(media));
    return {};
}

void OptionsController::add_priority_option(const QString& label) {
    add_value(priority_values(m_settings), label, [this](const QString& added) {
        if (!norva::add_priority_option(m_workspace.store(), to_utf8(added), kNewPriorityColour))
            return false;
        m_settings.set_new_priority_option(QString());
        return true;
    });
}

void OptionsController::add_media_option(const QString& label) {
    add_value(media_values(m_settings), label, [this](const QString& added) {
        if (!norva::add_media_option(m_workspace.store(), to_utf8(added)))
            return false;
        m_settings.set_new_media_option(QString());
        return true;
    });
}

void OptionsController::delete_priority_option(const QString& chosen) {
    delete_chosen_value(priority_values(m_settings), m_workspace.store(), chosen,
                        norva::delete_priority_option);
}

void OptionsController::delete_media_option(const QString& chosen) {
    delete_chosen_value(media_values(m_settings), m_workspace.store(), chosen,
                        norva::delete_media_option);
}

} // namespace norva::ui
