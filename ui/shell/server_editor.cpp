/*
 * Empties, fills and opens the server editor, and leads from a resource to the page that shows it.
 * Filling copies only the record's own fields; the edited id is set separately, and the
 * responsibility data comes through the open-details handler. Opening a server joins these steps
 * in a fixed order. Invoked callbacks may run other handlers, so the window handle is upgraded
 * again before the window is used after one.
 */
#include "shell/server_editor.hpp"

#include "asset_context/asset_context.hpp"
#include "shell/option_lists.hpp"
#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "storage/options.hpp"
#include "storage/text.hpp"

#include <algorithm>
#include <string_view>

namespace norva::shell {
namespace {

/// The choice a new server starts with: the default one, else the first; the editor's own
/// first label when the store cannot say; the built-in label when there is no choice at all.
QString new_server_choice(Store& store, std::string_view kind, const QStringList& shown,
                          const char* fallback) {
    // A failed read is not reported but falls through to the labels already shown. An empty list
    // is a successful read, so it goes to `default_choice_label` with the fallback and `shown` is
    // not consulted.
    if (auto options = list_resource_options(store, kind, false))
        return default_choice_label(*options, fallback);
    if (!shown.isEmpty())
        return shown.front();
    return QString::fromLatin1(fallback);
}

} // namespace

void reset_server_editor(ui::AppWindowState& window, Store& store) {
    const QString environment =
        new_server_choice(store, "environment", window.environment_choice_labels(), "Production");
    const QString status =
        new_server_choice(store, "status", window.status_choice_labels(), "Active");
    window.set_server_responsibility(ui::ResponsibilityRecord{});
    // The save handler takes an id below 1 as a new server, and the hide handler leaves a draft
    // with id 0 alone.
    window.set_editing_server_id(0);
    window.set_server_name(QString());
    window.set_server_tags(QString());
    window.set_server_ip_address(QString());
    window.set_server_ports(QString());
    window.set_server_environment(environment);
    window.set_server_status(status);
    window.set_server_purpose(QString());
}

void fill_server_editor(ui::AppWindowState& window, const ServerRecord& server) {
    window.set_server_name(to_qstring(server.name));
    window.set_server_ip_address(to_qstring(server.ip_address));
    window.set_server_environment(to_qstring(server.environment));
    window.set_server_status(to_qstring(server.status));
    window.set_server_purpose(to_qstring(server.purpose));
    // Tags "web" and "db" are shown as "web, db". Saving splits at the comma and sends " db" with
    // its blank, which is left to the store's validation.
    window.set_server_tags(to_qstring(text::join(server.tags, ", ")));
    window.set_server_ports(to_qstring(server.ports));
}

void install_open_server_details(ui::AppWindowState& window, const AppState& state) {
    window.on_open_server_details(
        [handle = WindowHandle(window), store = state.store](qint64 server_id) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // Blanked before anything can fail: the save handler reads this record back, so data
            // left from another server would be stored with the next one saved.
            w->set_server_responsibility(ui::ResponsibilityRecord{});
            if (server_id == 0)
                return;
            Result<AssetContextRecord> context = [&] {
                auto open = store->borrow();
                return load_asset_context(*open, "server", server_id);
            }();
            if (!context) {
                show_status(*w, context.error());
                return;
            }
            w->set_server_responsibility(responsibility_record_from_context(*context));
        });
}

void install_open_resource(ui::AppWindowState& window, const AppState& state) {
    window.on_open_resource(
        [handle = WindowHandle(window), store = state.store](const QString& kind, qint64 id) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            if (kind == QLatin1String("domain") || kind == QLatin1String("service")) {
                w->invoke_navigate(kind == QLatin1String("domain") ? 5 : 4);
                // Each invoke may run handlers that end the window, so `w` is fetched anew before
                // its next use.
                if (!(w = handle.upgrade()))
                    return;
                w->invoke_open_inventory_entry(id);
                if ((w = handle.upgrade()))
                    w->set_inventory_panel_open(true);
                return;
            }
            if (kind == QLatin1String("business")) {
                // Both properties are set before navigating, so that handlers run by the page
                // change already find them.
                w->set_show_hidden_businesses(false);
                w->set_business_id(0);
                w->invoke_navigate(6);
                if ((w = handle.upgrade()))
                    w->invoke_open_business_details(id);
                return;
            }

            // The lambda gathers both failures, an unreadable list and a missing server, into one
            // result. Its return type is spelled out because the returns yield different types.
            Result<ServerRecord> server = [&]() -> Result<ServerRecord> {
                auto open = store->borrow();
                NORVA_TRY(auto active, list_servers(*open, false));
                const auto found = std::ranges::find(active, id, &ServerRecord::id);
                if (found == active.end())
                    return fail(invalid("Server no longer exists"));
                // Moved out because the list dies with the lambda, while the record is needed
                // after the borrow has ended.
                return std::move(*found);
            }();
            // Checked before navigating, so a failure leaves the user on the current page.
            if (!server) {
                w->set_connections_message(to_qstring(error_message(server.error())));
                return;
            }
            w->invoke_navigate(0);
            if (!(w = handle.upgrade()))
                return;
            // `fill_server_editor` does not set the id, so it is set here; otherwise the editor
            // would show this server under the id edited before.
            w->set_editing_server_id(id);
            w->invoke_open_server_details(id);
            if (!(w = handle.upgrade()))
                return;
            fill_server_editor(*w, *server);
            // Shown last, once the id, the responsibility data and the fields all belong to this
            // server.
            w->set_show_server_editor(true);
        });
}

void install_show_server_services(ui::AppWindowState& window) {
    window.on_show_server_services([handle = WindowHandle(window)](qint64 server_id) {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        clear_revealed_credentials(*w);
        // Set before the page switch and the panel reset, so that both happen with the new filter
        // in place.
        w->set_inventory_server_filter(server_id);
        // The page is set directly, without invoking the navigate callback as `open_resource`
        // does.
        w->set_current_page(4);
        w->invoke_inventory_panel_reset(0);
    });
}

} // namespace norva::shell
