/*
 * Rebuilds the servers page and the option lists after a switch; each result is dropped, so a
 * failure in the first doesn't stop the second.
 */
#include "shell/page_refresh.hpp"

#include "shell/option_lists.hpp"
#include "shell/servers_refresh.hpp"

namespace norva::shell {

void refresh_pages_after_switch(ui::AppWindowState& window, SharedCell<Store>& store,
                                const SharedCell<ServerListState>& server_list) {
    auto open_store = store->borrow();
    auto list = server_list->borrow();
    (void)refresh_servers_page(window, *open_store, *list);
    (void)refresh_option_lists(window, *open_store);
}

} // namespace norva::shell
