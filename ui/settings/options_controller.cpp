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

/// The list without the entry at `index` once the store deleted its value; nothing when the
/// entry may not go (a negative index counts as 0; the last entry stays) or nothing was deleted.
/// The delete statement refuses the last stored value and may match no row at all (the list
/// can be older than the store), so what the statement changed decides, not its success.
std::optional<QStringList> after_delete(Store& store, QStringList listed, int index,
                                        Status (*delete_value)(Store&, std::string_view)) {
    const qsizetype row = std::max(index, 0);
    if (listed.size() <= 1 || row >= listed.size())
        return std::nullopt;
    if (!delete_value(store, to_utf8(listed.at(row))) || store.db().changes() < 1)
        return std::nullopt;
    listed.removeAt(row);
    return listed;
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

void OptionsController::load_preferences() {
    apply_preferences(m_window, m_settings, load_settings(m_workspace.store()));
}

Status OptionsController::load_views() {
    Store& store = m_workspace.store();
    NORVA_TRY(auto plans, list_project_plans(store));
    NORVA_TRY(auto operations, list_operations(store));
    NORVA_TRY(auto priorities, list_priority_options(store));
    NORVA_TRY(auto media, list_media_options(store));
    m_settings.set_project_rows(project_rows_from_plans(plans));
    m_settings.set_operation_rows(operation_rows_from_records(operations));
    QStringList priority_labels;
    for (const auto& [label, colour] : priorities)
        priority_labels.append(to_qstring(label));
    m_settings.set_priority_option_labels(priority_labels);
    m_settings.set_media_option_labels(to_qstring_list(media));
    return {};
}

void OptionsController::add_priority_option(const QString& label) {
    QStringList listed = m_settings.priority_option_labels();
    const std::optional<QString> added = new_value_label(label, listed);
    if (!added ||
        !norva::add_priority_option(m_workspace.store(), to_utf8(*added), kNewPriorityColour))
        return;
    listed.append(*added);
    m_settings.set_priority_option_labels(listed);
    m_settings.set_new_priority_option(QString());
}

void OptionsController::add_media_option(const QString& label) {
    QStringList listed = m_settings.media_option_labels();
    const std::optional<QString> added = new_value_label(label, listed);
    if (!added || !norva::add_media_option(m_workspace.store(), to_utf8(*added)))
        return;
    listed.append(*added);
    m_settings.set_media_option_labels(listed);
    m_settings.set_new_media_option(QString());
}

void OptionsController::delete_priority_option(int index) {
    if (auto listed = after_delete(m_workspace.store(), m_settings.priority_option_labels(), index,
                                   norva::delete_priority_option))
        m_settings.set_priority_option_labels(*listed);
}

void OptionsController::delete_media_option(int index) {
    if (auto listed = after_delete(m_workspace.store(), m_settings.media_option_labels(), index,
                                   norva::delete_media_option))
        m_settings.set_media_option_labels(*listed);
}

} // namespace norva::ui
