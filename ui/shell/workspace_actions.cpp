/*
 * Installs the window's handlers for page changes, the demo workspace and backups. The demo
 * handlers share two slots: the store in use and the one set aside, which holds the user's store
 * while the demo is open. Opening swaps a seeded in-memory store in, resetting seeds that store
 * again, and exiting moves the user's store back. Handlers reach the window through a weak handle
 * and upgrade it again after invoking window actions, since such an action may end the window's
 * life.
 */
#include "shell/workspace_actions.hpp"

#include "shell/connections_state.hpp"
#include "shell/page_refresh.hpp"
#include "shell/preferences.hpp"
#include "shell/qt_text.hpp"
#include "shell/status_line.hpp"
#include "shell/window_handle.hpp"
#include "storage/backups.hpp"
#include "storage/settings.hpp"

#include <algorithm>

namespace norva::shell {

void install_navigate(ui::AppWindowState& window) {
    window.on_navigate([handle = WindowHandle(window)](int page) {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        // Runs before the page changes and for any page number, so revealed credentials don't
        // outlast a navigation, even one to the same page.
        clear_revealed_credentials(*w);
        w->set_current_page(page);
        switch (page) {
        case 0:
            if (w->fit_columns_on_open())
                w->invoke_fit_server_columns();
            break;
        case 1:
            if (w->site_fit_columns_on_open())
                w->invoke_fit_site_columns();
            break;
        case 4:
        case 5:
            w->set_inventory_search(QString());
            w->set_inventory_server_filter(0);
            // Both inventory pages start unfiltered and differ only in the panel: page 5 passes 1,
            // page 4 passes 0.
            w->invoke_inventory_panel_reset(page == 5 ? 1 : 0);
            break;
        case 6:
        case 7:
            w->invoke_connections_refresh();
            break;
        default:
            break;
        }
        // The entry action ran its own handler; the window may not have survived it.
        if ((w = handle.upgrade()))
            w->set_status_text(QString());
    });
}

void install_open_demo(ui::AppWindowState& window, const AppState& state, DemoSeeder seed) {
    window.on_open_demo([handle = WindowHandle(window), aside = state.set_aside_store,
                         store = state.store, list = state.server_list,
                         seed = std::move(seed)]() mutable {
        ui::AppWindowState* w = handle.upgrade();
        // A filled slot means the demo is already open. Going on would put the demo store in the
        // slot and destroy the user's store held there.
        if (!w || aside->borrow()->has_value())
            return;
        // The new store is opened and seeded while the user's store is still in use, so either
        // error return leaves the workspace as it was.
        Result<Store> demo = open_memory_store();
        if (!demo) {
            show_status(*w, demo.error());
            return;
        }
        if (seed) {
            if (Status seeded = seed(*demo); !seeded) {
                show_status(*w, seeded.error());
                return;
            }
        }
        {
            auto open = store->borrow_mut();
            auto set_aside = aside->borrow_mut();
            // After the swap `demo` holds the user's store, which the next line moves into the
            // slot. Both borrows end with this block, before the page refreshes are handed the
            // store.
            std::swap(*open, *demo);
            set_aside->emplace(std::move(*demo));
        }
        clear_revealed_credentials(*w);
        w->set_inventory_server_filter(0);
        w->set_demo_active(true);
        reset_connections_state(*w);
        w->invoke_connections_refresh();
        if (!(w = handle.upgrade()))
            return;
        refresh_pages_after_switch(*w, store, list);
        w->set_current_page(0);
        show_success(*w, QStringLiteral("Demo workspace opened — real data is untouched"));
    });
}

void install_reset_demo(ui::AppWindowState& window, const AppState& state, DemoSeeder seed) {
    window.on_reset_demo(
        [handle = WindowHandle(window), store = state.store, list = state.server_list,
         seed = std::move(seed)]() mutable {
            ui::AppWindowState* w = handle.upgrade();
            // Outside the demo `store` is the user's own, and seeding would write demo records
            // into it.
            if (!w || !w->demo_active())
                return;
            if (seed) {
                auto demo = store->borrow_mut();
                if (Status seeded = seed(*demo); !seeded) {
                    show_status(*w, seeded.error());
                    return;
                }
            }
            refresh_pages_after_switch(*w, store, list);
            reset_connections_state(*w);
            w->invoke_connections_refresh();
            if (!(w = handle.upgrade()))
                return;
            w->invoke_inventory_refresh();
            if (!(w = handle.upgrade()))
                return;
            show_success(*w, QStringLiteral("Demo reset"));
        });
}

void install_exit_demo(ui::AppWindowState& window, const AppState& state) {
    window.on_exit_demo([handle = WindowHandle(window), aside = state.set_aside_store,
                         store = state.store, list = state.server_list]() mutable {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        // Declared outside the block so that the demo store is closed only after both borrows have
        // ended.
        std::optional<Store> demo;
        {
            auto set_aside = aside->borrow_mut();
            if (!set_aside->has_value())
                return;
            auto open = store->borrow_mut();
            demo.emplace(std::move(*open));
            *open = std::move(**set_aside);
            // Moving the store out leaves the optional engaged, so without this reset the slot
            // would still count as filled and open_demo would do nothing.
            set_aside->reset();
        }
        // The in-memory demo database closes here, its data discarded.
        demo.reset();
        clear_revealed_credentials(*w);
        w->set_inventory_server_filter(0);
        w->set_demo_active(false);
        reset_connections_state(*w);
        w->invoke_connections_refresh();
        if (!(w = handle.upgrade()))
            return;
        {
            // The user's store is back in place by now, so the settings read here are the user's
            // and not the demo's.
            auto user_store = store->borrow();
            apply_preferences(*w, load_settings(*user_store));
        }
        refresh_pages_after_switch(*w, store, list);
        w->set_current_page(2);
        show_success(*w, QStringLiteral("Returned to your workspace"));
    });
}

void install_create_backup(ui::AppWindowState& window, const AppState& state) {
    window.on_create_backup([handle = WindowHandle(window), store = state.store] {
        ui::AppWindowState* w = handle.upgrade();
        if (!w)
            return;
        // Clamped while still signed: a retention of -1 becomes 1 and 50 becomes 30, whereas
        // casting -1 first would give a huge unsigned count.
        const auto keep = static_cast<unsigned>(std::clamp(w->backup_retention(),
                                                           static_cast<int>(kMinBackupsKept),
                                                           static_cast<int>(kMaxBackupsKept)));
        // The lambda limits the borrow to the backup itself; it is released before the result is
        // shown.
        Result<std::filesystem::path> backup = [&] {
            auto open = store->borrow();
            return create_backup(*open, keep);
        }();
        if (!backup) {
            show_status(*w, backup.error());
            return;
        }
        show_success(*w, QStringLiteral("Backup created: ") + to_qstring(backup->string()));
    });
}

} // namespace norva::shell
