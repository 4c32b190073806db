/*
 * Builds the start-up state by moving the opened store into its cell and giving each list and
 * import a default cell; the set-aside cell holds no store yet.
 */
#include "shell/app_state.hpp"

namespace norva::shell {

AppState make_app_state(Store store) {
    AppState state;
    state.store = make_cell(std::move(store));
    state.set_aside_store = make_cell(std::optional<Store>());
    state.server_list = make_cell(ServerListState{});
    state.site_list = make_cell(SiteListState{});
    state.work_list = make_cell(WorkListState{});
    state.server_import = make_cell(ImportColumnMapping{});
    state.site_import = make_cell(ImportColumnMapping{});
    return state;
}

} // namespace norva::shell
