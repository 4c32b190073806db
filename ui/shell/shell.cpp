/*
 * Connects the page and service controllers to one window state and workspace, and fills the
 * window from the open store. The constructor hands the navigation, options and servers
 * controllers to the ones that work through them. load() then goes from preferences and saved
 * widths, through the stored lists, to the page refreshes, and its last steps read window
 * properties that earlier ones set. The first failing query or refresh ends the load with its
 * error; what was written before it stays in the window.
 */
#include "shell/shell.hpp"

#include "shell/qt_text.hpp"
#include "shell/server_columns.hpp"
#include "storage/options.hpp"
#include "storage/settings.hpp"

#include <utility>
#include <vector>

namespace norva::shell {
namespace {

// The number the servers controller is registered under; it has to match the one navigation uses
// for that page.
constexpr int kServersPage = 0;

QList<ui::ProjectRow> project_rows_from_plans(const std::vector<ProjectPlan>& plans) {
    QList<ui::ProjectRow> rows;
    // Designated initialisers must follow the declaration order of ui::ProjectRow, so a new field
    // goes in at its place there.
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

QList<double> widths_of(const std::vector<float>& widths) {
    QList<double> out;
    for (float width : widths)
        out.append(width);
    return out;
}

/// The work item editor as it stands with nothing open: no scope, no suggestions, and the
/// readiness hint pointing at the scope.
void blank_work_editor(ui::AppWindowState& window) {
    window.set_work_project_choices({});
    window.set_work_server_choices({});
    window.set_work_asset_choices({});
    window.set_impact_suggestions({});
    window.set_checklist_entries({});
    // The flag and the counts are reset together with the lists, so none of them describes
    // suggestions that are gone.
    window.set_impact_list_truncated(false);
    window.set_ignored_impact_count(0);
    window.set_impact_domain_count(0);
    window.set_impact_certificate_count(0);
    window.set_impact_website_count(0);
    window.set_impact_service_count(0);
    window.set_impact_server_count(0);
    window.set_readiness_summary(QStringLiteral("Add a project or resource scope"));
    window.set_has_readiness_issues(true);
    window.set_readiness_action(1);
    window.set_readiness_action_label(QStringLiteral("Review scope"));
}

} // namespace

Shell::Shell(ui::AppWindowState& window, Workspace& workspace, const PlatformServices& services,
             DemoSeeder seed)
    : m_window(window), m_workspace(workspace), m_navigation(window), m_options(window, workspace),
      m_servers(window, workspace, m_navigation),
      m_workspace_controller(window, workspace, m_navigation, m_options, std::move(seed)),
      m_clipboard(window, services),
      m_import(window, workspace, m_servers, qt_import_file_dialogs()) {
    m_navigation.register_page(kServersPage, m_servers);
}

Status Shell::load() {
    Store& store = m_workspace.store();
    m_options.load_preferences();
    // The servers refresh below starts from the widths in the window and completes or cuts them to
    // the custom columns, so the saved ones go in first.
    m_window.set_server_column_widths(widths_of(load_column_widths(store)));

    // All four lists are read before the first is shown: when the media query fails, the project
    // rows are still untouched.
    NORVA_TRY(auto plans, list_project_plans(store));
    NORVA_TRY(auto operations, list_operations(store));
    NORVA_TRY(auto priorities, list_priority_options(store));
    NORVA_TRY(auto media, list_media_options(store));
    m_window.set_project_rows(project_rows_from_plans(plans));
    m_window.set_operation_rows(operation_rows_from_records(operations));

    blank_work_editor(m_window);

    QStringList priority_labels;
    for (const auto& [label, colour] : priorities)
        priority_labels.append(to_qstring(label));
    m_window.set_priority_option_labels(priority_labels);
    m_window.set_media_option_labels(to_qstring_list(media));

    // Sets the rows and has_servers, which the column fit and the guide below read, so it has to
    // come before both.
    NORVA_CHECK(m_servers.refresh());
    NORVA_CHECK(m_options.refresh());
    // Fitted for this session only: the saved widths stay those the user last set.
    if (m_window.fit_columns_on_open())
        fit_server_columns_to_rows(m_window);

    // The refresh counts hidden servers too: a store holding only hidden ones opens without
    // the guide.
    m_window.set_show_guide(!m_window.has_servers());
    return {};
}

} // namespace norva::shell
