#include "shell/page_refresh.hpp"

#include "shell/option_lists.hpp"

namespace norva::shell {

void refresh_pages_after_switch(ui::AppWindowState& window, SharedCell<Store>& store) {
    auto open_store = store->borrow();
    (void)refresh_option_lists(window, *open_store);
}

} // namespace norva::shell
