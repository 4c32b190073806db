#pragma once

#include "areas/servers_area.hpp"
#include "areas/sites_area.hpp"
#include "base/app_error.hpp"
#include "db/options.hpp"
#include "db/store.hpp"
#include "window/app_window_state.hpp"

#include <QStringList>

#include <string_view>
#include <vector>

namespace norva::shell {

/// The label a new server or site starts with: the choice marked default, else the first
/// one, else `fallback` when there is no choice at all.
[[nodiscard]] QString default_choice_label(const std::vector<ResourceOption>& options,
                                           const char* fallback);

/// The choice a new record's editor starts with: `default_choice_label` over the store's
/// visible choices of `kind`; when the store cannot say, the first of the labels the editor
/// shows, and `fallback` when it shows none.
[[nodiscard]] QString new_record_choice(Store& store, std::string_view kind,
                                        const QStringList& shown, const char* fallback);

/// Reload the environment and status choices, the tag suggestions and the custom field names,
/// and preset the environment and status of a new server or site in the editors (the editors
/// of stored records keep theirs). Returns the first failed query; what was set before it
/// stays set.
[[nodiscard]] Status refresh_option_lists(ui::AppWindowState& window, ui::SitesArea& sites,
                                          ui::ServersArea& servers, Store& store);

} // namespace norva::shell
