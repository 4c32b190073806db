/*
 * Connects the Servers page's callbacks for searching, filtering, sorting, saving, hiding and
 * restoring to the open store and the list state. The handlers written here first upgrade their
 * window handle and return when the window is gone, then change the list state or the store, then
 * have the page rebuilt. Borrows are confined to small blocks or to lambdas called on the spot, so
 * that none is still held when the rebuild gets the same cells. The save handler also relies on
 * the open-details handler, which it reaches through the window. One last function installs these
 * together with the cell, column and editor handlers.
 */
#include "shell/server_actions.hpp"

#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/server_cells.hpp"
#include "shell/server_columns.hpp"
#include "shell/server_editor.hpp"
#include "shell/servers_refresh.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "storage/servers.hpp"
#include "storage/text.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace norva::shell {
namespace {

/// What the server handlers capture besides the window: the open store and the list state.
struct ServerHandlerCells {
    // Handlers capture this object by value, so they keep no reference to the AppState passed at
    // installation.
    explicit ServerHandlerCells(const AppState& state)
        : store(state.store), list(state.server_list) {}

    SharedCell<Store> store;
    SharedCell<ServerListState> list;
};

/// Rebuild the page; a failure goes to the status line. True when the page was rebuilt.
bool refresh_or_report(ui::AppWindowState& window, const ServerHandlerCells& cells) {
    // The cells go in unborrowed, so a caller must have ended its own exclusive borrow before
    // coming here.
    if (Status refreshed = refresh_servers_page(window, cells.store, cells.list); !refreshed) {
        show_status(window, refreshed.error());
        return false;
    }
    return true;
}

/// Install a list handler: change the list state under an exclusive borrow (released before
/// the rebuild reads it), then rebuild the page.
template <typename... Args, typename Change>
void install_list_handler(ui::AppWindowState& window, const AppState& state,
                          void (ui::AppWindowCallbacks::*on)(std::function<void(Args...)>),
                          Change change) {
    (window.*on)([handle = WindowHandle(window), cells = ServerHandlerCells(state),
                  change = std::move(change)](Args... args) {
        // The handler can outlive the window: it holds a handle, not the reference it was
        // installed with, and does nothing once the handle gives null.
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        {
            auto list = cells.list->borrow_mut();
            // `change` gets the list already borrowed and must not borrow the cell again. The
            // closure is not mutable, so `change` must also be callable as const.
            change(*w, *list, args...);
        }
        refresh_or_report(*w, cells);
    });
}

// Turns the editor's texts into the store's input without checking them. The tags "web,,db" become
// three pieces, the middle one empty. Ports "8080" pass unchanged for id 5, but become "22" for id
// 0.
ServerInput server_input(qint64 id, const QString& name, const QString& ip_address,
                         const QString& ports, const QString& environment, const QString& status,
                         const QString& purpose, const QString& tags) {
    ServerInput input;
    input.name = to_utf8(name);
    // Every piece as typed, empty ones included: the store's validation decides about them.
    input.tags = text::split(to_utf8(tags), ',');
    input.ip_address = to_utf8(ip_address);
    // A new server starts with SSH; its ports field is not used.
    input.ports = id >= 1 ? to_utf8(ports) : std::string("22");
    input.environment = to_utf8(environment);
    input.status = to_utf8(status);
    input.purpose = to_utf8(purpose);
    return input;
}

} // namespace

void install_server_search_changed(ui::AppWindowState& window, const AppState& state) {
    // The argument types are deduced from the callback's signature, so the lambda takes the
    // window, the list and then what the callback sends, here one text.
    install_list_handler(window, state, &ui::AppWindowState::on_server_search_changed,
                         [](ui::AppWindowState&, ServerListState& list, const QString& text) {
                             list.search = to_utf8(text);
                         });
}

void install_server_tag_filter_changed(ui::AppWindowState& window, const AppState& state) {
    install_list_handler(window, state, &ui::AppWindowState::on_server_tag_filter_changed,
                         [](ui::AppWindowState& w, ServerListState& list, const QString& tag) {
                             list.tag_filter = to_utf8(tag);
                             // This runs while the list is exclusively borrowed, so nothing that
                             // reacts to the property may borrow the list state.
                             w.set_server_tag_filter(tag);
                         });
}

void install_server_sort_changed(ui::AppWindowState& window, const AppState& state) {
    install_list_handler(window, state, &ui::AppWindowState::on_server_sort_changed,
                         [](ui::AppWindowState&, ServerListState& list, int key) {
                             // The stored key is unsigned, so negative keys are caught before the
                             // cast: -1 would otherwise become 4294967295. Key 3 stays 3; 0 and -1
                             // both give 0.
                             list.sort = key >= 1 ? static_cast<std::uint32_t>(key) : 0;
                         });
}

void install_show_hidden_servers(ui::AppWindowState& window, const AppState& state) {
    window.on_show_hidden_servers(
        [handle = WindowHandle(window), cells = ServerHandlerCells(state)](bool show) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            {
                auto list = cells.list->borrow_mut();
                list->show_hidden = show;
                w->set_show_hidden_servers(show);
                // A tag kept from the list shown before could filter the new one down to nothing,
                // so both the property and the state are emptied.
                w->set_server_tag_filter(QString());
                list->tag_filter.clear();
            }
            {
                // The list borrow has ended by now, and this one ends before the rebuild, which is
                // given both cells.
                auto open = cells.store->borrow();
                reset_server_editor(*w, *open);
            }
            refresh_or_report(*w, cells);
        });
}

void install_save_server(ui::AppWindowState& window, const AppState& state) {
    window.on_save_server([handle = WindowHandle(window), cells = ServerHandlerCells(state)](
                              qint64 id, const QString& name, const QString& ip_address,
                              const QString& ports, const QString& environment,
                              const QString& status, const QString& purpose, const QString& tags) {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        // The id alone decides: 7 updates server 7, while 0 or -3 is passed on as no id and adds a
        // server.
        const bool update = id >= 1;
        const ServerInput input =
            server_input(id, name, ip_address, ports, environment, status, purpose, tags);
        // The callback does not carry the responsibility data, so it is read from the window,
        // which must still hold that of the edited server. It has to be read before the details
        // are reopened below, since that blanks the record first.
        const ResponsibilityRecord responsibility =
            responsibility_input_from_record(w->server_responsibility());
        // The exclusive borrow ends with the lambda. Both the rebuild and the details handler need
        // the store afterwards, and the latter borrows it itself.
        Result<std::int64_t> saved = [&] {
            auto open = cells.store->borrow_mut();
            return save_server(*open, update ? std::optional<std::int64_t>(id) : std::nullopt,
                               input, responsibility);
        }();
        if (!saved) {
            show_status(*w, saved.error());
            return;
        }
        // The error is already in the status line; going on would report success over it.
        if (!refresh_or_report(*w, cells))
            return;
        // For an added server the `id` argument is below 1, so only the id returned by the store
        // names it.
        w->set_editing_server_id(*saved);
        w->invoke_open_server_details(*saved);
        // The invoked callback runs other handlers, so the window is looked up again before it is
        // used.
        if (!(w = handle.upgrade()))
            return;
        w->set_show_guide(false);
        // The text follows what the editor asked for, not what the store answered.
        show_success(*w, update ? QStringLiteral("Server saved")
                                : QStringLiteral("Server added. Review the pending SSH service in "
                                                 "Services."));
    });
}

void install_hide_server(ui::AppWindowState& window, const AppState& state) {
    window.on_hide_server(
        [handle = WindowHandle(window), cells = ServerHandlerCells(state)](qint64 id) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // Only the result leaves the lambda; the borrow is over before the editor reset takes
            // its own.
            Status hidden = [&] {
                auto open = cells.store->borrow();
                return hide_server(*open, id);
            }();
            if (!hidden) {
                show_status(*w, hidden.error());
                return;
            }
            w->set_pending_hide_server_id(0);
            // Only the editor of the hidden server loses its contents: a draft of another server,
            // or of a new one, is the user's unsaved work.
            if (id != 0 && w->editing_server_id() == id) {
                // An editing id of 0 stands for a new server, so without the check for 0 a call
                // with id 0 would wipe such a draft.
                auto open = cells.store->borrow();
                reset_server_editor(*w, *open);
            }
            if (refresh_or_report(*w, cells))
                show_success(*w, QStringLiteral("Server hidden"));
        });
}

void install_restore_server(ui::AppWindowState& window, const AppState& state) {
    window.on_restore_server(
        [handle = WindowHandle(window), cells = ServerHandlerCells(state)](qint64 id) {
            ui::AppWindowState* w = handle.upgrade();
            if (!w)
                return;
            // As with hiding, the borrow ends here, before the error is shown or the page rebuilt.
            Status restored = [&] {
                auto open = cells.store->borrow();
                return restore_server(*open, id);
            }();
            if (!restored) {
                show_status(*w, restored.error());
                return;
            }
            // When the rebuild fails its error stays in the status line and no success is
            // reported, though the server is already restored.
            if (refresh_or_report(*w, cells))
                show_success(*w, QStringLiteral("Server restored"));
        });
}

// Meant for one call per window at start-up. `install_open_resource` is not among these and needs
// a call of its own.
void install_servers_page_handlers(ui::AppWindowState& window, const AppState& state) {
    install_show_server_services(window);
    install_resize_server_column(window, state);
    install_fit_server_columns(window, state);
    install_open_server_cell_editor(window);
    install_save_server_cell(window, state);
    install_server_search_changed(window, state);
    install_server_tag_filter_changed(window, state);
    install_server_sort_changed(window, state);
    install_show_hidden_servers(window, state);
    // The save handler calls this one through the window, so without it a saved server's
    // responsibility data would not be reloaded.
    install_open_server_details(window, state);
    install_save_server(window, state);
    install_hide_server(window, state);
    install_restore_server(window, state);
}

} // namespace norva::shell
