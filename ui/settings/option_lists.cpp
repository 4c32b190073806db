/*
 * Fills the environment and status choices of the window and the custom field labels of the
 * Settings area from the store. Both public functions run the same loader, which also returns the
 * default labels for a new record. One drops those labels; the other writes them into each editor
 * that has no stored record open.
 */
#include "ui/settings/option_lists.hpp"

#include "db/options.hpp"
#include "servers/servers.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/record_choices.hpp"

#include <vector>

namespace norva::ui {
namespace {

QStringList labels_of(const std::vector<ResourceOption>& options) {
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(options.size()));
    for (const ResourceOption& option : options)
        labels.append(to_qstring(option.label));
    return labels;
}

} // namespace

namespace {

/// The labels a new record starts on: the environment and the status marked default.
struct StartingChoices {
    QString environment;
    QString status;
};

Result<StartingChoices> show_lists(ui::AppWindowState& window, ui::SettingsArea& settings,
                                   Store& store) {
    // Both queries come before the first setter, so a failed status query leaves both of the
    // window's lists as they were.
    NORVA_TRY(auto environments, list_resource_options(store, "environment", false));
    NORVA_TRY(auto statuses, list_resource_options(store, "status", false));
    StartingChoices starting{default_choice_label(environments, "Production"),
                             default_choice_label(statuses, "Active")};
    window.set_environment_choice_labels(labels_of(environments));
    window.set_status_choice_labels(labels_of(statuses));

    // A failure here returns after the window's choices were replaced, and the editors then get no
    // presets.
    NORVA_TRY(auto columns, list_custom_columns(store));
    QStringList column_names;
    for (const CustomColumn& column : columns)
        column_names.append(to_qstring(column.name));
    settings.set_custom_field_labels(column_names);
    return starting;
}

} // namespace

Status show_option_lists(ui::AppWindowState& window, ui::SettingsArea& settings, Store& store) {
    NORVA_CHECK(show_lists(window, settings, store));
    return {};
}

Status refresh_option_lists(ui::AppWindowState& window, ui::SettingsArea& settings,
                            ui::SitesArea& sites, ui::ServersArea& servers, Store& store) {
    NORVA_TRY(const StartingChoices starting, show_lists(window, settings, store));
    // Id 0 means no stored record is open: a draft's own environment and status are overwritten,
    // while with id 7 both stay.
    if (servers.editing_server_id() == 0) {
        servers.set_server_environment(starting.environment);
        servers.set_server_status(starting.status);
    }
    if (sites.editing_site_id() == 0) {
        sites.set_site_environment(starting.environment);
        sites.set_site_status(starting.status);
    }
    return {};
}

} // namespace norva::ui
