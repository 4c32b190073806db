/*
 * Sets the window's Connections properties back to empty texts, zero ids, filters and indexes, and
 * hidden businesses not shown, so nothing picked in one workspace is carried into the next.
 */
#include "shell/connections_state.hpp"

namespace norva::shell {

void reset_connections_state(ui::AppWindowState& window) {
    window.set_connections_first_keys(QString());
    window.set_connections_second_keys(QString());
    window.set_connections_selected_key(QString());
    window.set_business_id(0);
    window.set_business_name(QString());
    window.set_business_tags(QString());
    window.set_business_notes(QString());
    window.set_show_hidden_businesses(false);
    window.set_connections_business_filter(0);
    window.set_editing_link_id(0);
    window.set_link_notes(QString());
    window.set_link_source_index(0);
    window.set_link_target_index(0);
    window.set_link_kind_index(0);
}

} // namespace norva::shell
