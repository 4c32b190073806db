/*
 * Supplies the editors' choice lists and picks the values a new server or site starts with. The
 * refresh reads the store in stages and sets each list after its query, leaving the editor presets
 * until every query has succeeded.
 */
#include "shell/option_lists.hpp"

#include "db/options.hpp"
#include "servers/servers.hpp"
#include "shell/qt_text.hpp"

#include <algorithm>
#include <vector>

namespace norva::shell {
// With "A" and "B" where "B" is marked, the result is "B"; with neither marked it is "A"; an empty
// list gives `fallback`, read as Latin-1.
QString default_choice_label(const std::vector<ResourceOption>& options, const char* fallback) {
    const auto marked = std::ranges::find_if(options, &ResourceOption::is_default);
    if (marked != options.end())
        return to_qstring(marked->label);
    if (!options.empty())
        return to_qstring(options.front().label);
    return QString::fromLatin1(fallback);
}

QString new_record_choice(Store& store, std::string_view kind, const QStringList& shown,
                          const char* fallback) {
    // A successful read decides even when it finds no choices: the result is then `fallback`, not
    // the first label shown. `shown` counts only after a failed read.
    if (auto options = list_resource_options(store, kind, false))
        return default_choice_label(*options, fallback);
    if (!shown.isEmpty())
        return shown.front();
    return QString::fromLatin1(fallback);
}

namespace {

QStringList labels_of(const std::vector<ResourceOption>& options) {
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(options.size()));
    for (const ResourceOption& option : options)
        labels.append(to_qstring(option.label));
    return labels;
}

} // namespace

Status refresh_option_lists(ui::AppWindowState& window, ui::SitesArea& sites,
                            ui::ServersArea& servers, Store& store) {
    // Both queries finish before the first setter, so environments and statuses are replaced
    // together or not at all.
    NORVA_TRY(auto environments, list_resource_options(store, "environment", false));
    NORVA_TRY(auto statuses, list_resource_options(store, "status", false));
    const QString environment = default_choice_label(environments, "Production");
    const QString status = default_choice_label(statuses, "Active");
    window.set_environment_choice_labels(labels_of(environments));
    window.set_status_choice_labels(labels_of(statuses));

    NORVA_TRY(auto tags, list_managed_tags(store));
    window.set_tag_suggestion_labels(to_qstring_list(tags));

    NORVA_TRY(auto columns, list_custom_columns(store));
    QStringList column_names;
    for (const CustomColumn& column : columns)
        column_names.append(to_qstring(column.name));
    window.set_custom_field_labels(column_names);

    // Id 0 means a new record. A stored server or site has another id, and presetting it would
    // overwrite the values being edited.
    if (servers.editing_server_id() == 0) {
        servers.set_server_environment(environment);
        servers.set_server_status(status);
    }
    if (sites.editing_site_id() == 0) {
        sites.set_site_environment(environment);
        sites.set_site_status(status);
    }
    return {};
}

} // namespace norva::shell
