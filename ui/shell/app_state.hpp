#pragma once

#include "shell/shared_cell.hpp"
#include "storage/servers.hpp"
#include "storage/store.hpp"
#include "tables/list_state.hpp"
#include "window/timer_factory.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::shell {

/// The work inbox's filter: search text, kind and status filters and the sort mode.
struct WorkListState {
    std::string search;
    std::uint32_t kind_filter = 0;
    std::uint32_t status_filter = 0;
    std::uint32_t sort = 0;
};

/// What an import remembers between its steps: one target per source column and, for the
/// server import, the custom columns known when the file was loaded.
struct ImportColumnMapping {
    std::vector<std::int64_t> targets;
    std::vector<CustomColumn> custom_columns;
};

/// The shared state that start-up creates and the handlers capture, one cell each, so a
/// handler holds exactly the cells it needs.
struct AppState {
    /// The open workspace: the user's store, or the in-memory demo store while it is open.
    SharedCell<Store> store;
    /// The user's store while the demo workspace is open; empty otherwise.
    SharedCell<std::optional<Store>> set_aside_store;
    SharedCell<ServerListState> server_list;
    SharedCell<SiteListState> site_list;
    SharedCell<WorkListState> work_list;
    SharedCell<ImportColumnMapping> server_import;
    SharedCell<ImportColumnMapping> site_import;
    /// Single-shot 30-second timer that hides revealed credentials again; each unlock
    /// restarts it.
    std::shared_ptr<ui::Timer> credential_lock_timer;
};

/// Fresh cells around an open store (the credential timer is created with the window).
AppState make_app_state(Store store);

} // namespace norva::shell
