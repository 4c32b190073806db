/*
 * Writes the server editor's form in the area, either blank with preset choices or from a stored
 * record. Both ways change the form only; the store is at most read, for the presets. Filling
 * leaves the edited id alone, so the caller sets it to match the record.
 */
#include "ui/servers/server_editor.hpp"

#include "asset_context/asset_context.hpp"
#include "base/text.hpp"
#include "db/options.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/common/record_choices.hpp"
#include "ui/common/responsibility_records.hpp"
#include "ui/window/status_line.hpp"

#include <algorithm>
#include <string_view>

namespace norva::ui {

void reset_server_editor(ui::ServersArea& area, const ui::AppWindowState& window, Store& store) {
    const QString environment =
        new_record_choice(store, "environment", window.environment_choice_labels(), "Production");
    const QString status =
        new_record_choice(store, "status", window.status_choice_labels(), "Active");
    area.set_server_responsibility(ui::ResponsibilityRecord{});
    // With id 0 the next save adds a server instead of updating one.
    area.set_editing_server_id(0);
    area.set_server_name(QString());
    area.set_server_tags(QString());
    area.set_server_ip_address(QString());
    // May stay empty: a save with id 0 sends "22" whatever this field holds.
    area.set_server_ports(QString());
    area.set_server_environment(environment);
    area.set_server_status(status);
    area.set_server_purpose(QString());
}

void fill_server_editor(ui::ServersArea& area, const ServerRecord& server) {
    area.set_server_name(to_qstring(server.name));
    area.set_server_ip_address(to_qstring(server.ip_address));
    area.set_server_environment(to_qstring(server.environment));
    area.set_server_status(to_qstring(server.status));
    area.set_server_purpose(to_qstring(server.purpose));
    // Saving splits this text at the commas again.
    area.set_server_tags(to_qstring(text::join(server.tags, ", ")));
    area.set_server_ports(to_qstring(server.ports));
}

} // namespace norva::ui
