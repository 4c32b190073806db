/*
 * Serves two table pages that share one record panel, turning window requests into store calls and
 * writing the results back into window properties. Refreshing and opening an entry both load the
 * page cache and then pass through one installer, which compares keys with what was last written
 * and leaves unchanged rows alone. A failed load drops the cache and those keys together, so the
 * next good load writes the tables again. The revealed account is cleared before another entry
 * opens, when the panel is blanked and when it closes. Window and navigation handlers mostly wrap
 * functions returning a Status and report its failure on the status line.
 */
#include "shell/inventory_controller.hpp"

#include "asset_context/asset_context.hpp"
#include "export/inventory_export.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_labels.hpp"
#include "inventory/service_address.hpp"
#include "shell/inventory_models.hpp"
#include "shell/qt_text.hpp"
#include "shell/responsibility_records.hpp"
#include "shell/service_links.hpp"
#include "shell/status_line.hpp"
#include "tables/inventory_page.hpp"
#include "tables/table_rows.hpp"

#include <QPointer>
#include <QUrl>

#include <filesystem>

namespace norva::shell {
namespace {

constexpr int kDomainsPage = 5;
// Table numbers as the window's sort request sends them. They are separate from page numbers:
// domains are page 5 but table 2.
constexpr int kServicesTable = 1;
constexpr int kDomainsTable = 2;

// Page 5 gives kind 1 and any other page gives kind 0, so an unexpected page number falls back to
// services.
int kind_of_page(int page) {
    return page == kDomainsPage ? 1 : 0;
}

/// A chosen file arrives as a local path or as a file URL.
std::filesystem::path local_path_of(const QString& chosen) {
    const QUrl url(chosen);
    const QString path = url.isLocalFile() ? url.toLocalFile() : chosen;
    return std::filesystem::path(to_utf8(path));
}

} // namespace

InventoryController::InventoryController(ui::AppWindowState& window, Workspace& workspace,
                                         PlatformServices services, ClipboardController& clipboard,
                                         QObject* parent)
    : QObject(parent), m_window(window), m_workspace(workspace), m_services(services),
      m_clipboard(clipboard), m_lock(services.timers, [window = QPointer(&window)] {
          // The QPointer turns null once the window is destroyed, so a re-lock that fires late
          // does nothing.
          if (window)
              clear_revealed_credentials(*window);
      }) {
    using Window = ui::AppWindowCallbacks;
    // Passing `this` as the context object makes Qt drop these connections when the controller is
    // destroyed.
    connect(&window, &Window::inventory_refresh_requested, this,
            &InventoryController::inventory_refresh);
    connect(&window, &Window::inventory_panel_reset_requested, this,
            &InventoryController::panel_reset);
    connect(&window, &Window::open_inventory_entry_requested, this,
            &InventoryController::open_inventory_entry);
    connect(&window, &Window::sort_column_requested, this, &InventoryController::sort_column);
    connect(&window, &Window::hide_inventory_entry_requested, this,
            &InventoryController::hide_entry);
    connect(&window, &Window::export_inventory_requested, this,
            &InventoryController::export_inventory);
    // unlock_credentials is served by the record editor's controller, whose re-lock keeps
    // what was typed after the unlock; the panel's reset here still forgets the account.
    connect(&window, &Window::open_service_requested, this, &InventoryController::open_service);
    // Whoever closes the panel, the account it revealed goes with it: it must not wait for
    // the re-lock beside a closed panel, nor show up under the next entry.
    connect(&window, &ui::AppWindowState::inventory_panel_open_changed, this, [this] {
        // The signal also fires when the panel opens, and an opening must not wipe anything here.
        if (!m_window.inventory_panel_open())
            reset_revealed_account();
    });
}

Status InventoryController::refresh() {
    const InventoryPageInput input = inventory_input_of(m_window);
    if (Status loaded = m_cache.load(m_workspace.store(), input); !loaded) {
        // The keys must go with the cache. If they stayed, a later load with the same mark would
        // look already installed and the window would not be rewritten.
        forget_loaded();
        // The relation rows may belong to the entry shown before; they never stay under
        // another one.
        m_window.set_inventory_detail_rows_b({});
        return loaded;
    }
    install_page(input);
    return {};
}

Status InventoryController::open_entry(std::int64_t id) {
    // Done before anything can fail, so even a refused opening leaves no revealed account behind.
    reset_revealed_account();
    m_window.set_relation_target_index(0);
    m_window.set_relation_notes(QString());

    Store& store = m_workspace.store();
    InventoryPageInput input = inventory_input_of(m_window);
    // The window still describes the entry shown before, so the id to open replaces the one taken
    // from it.
    input.open_id = id;
    // Asks for the server picker to be filled again for this entry; it pairs with emptying the
    // host choices below.
    input.server_choices_filled = false;
    if (Status loaded = m_cache.load(store, input); !loaded) {
        forget_loaded();
        return loaded;
    }
    const InventoryEntry* entry = find_open_inventory_entry(m_cache.data().entries, id);
    // The load itself succeeded, so the cache is kept here; only the id is missing from it.
    if (!entry)
        return fail(invalid("Inventory record no longer exists"));
    NORVA_TRY(const AssetContextRecord context,
              load_asset_context(store, inventory_resource_type(entry->kind), id));
    // The tab follows the entry being opened, not the one on screen. Opening a domain while a
    // service is shown moves tab_kind from 0 to 1, which changes the listing key and rebuilds the
    // table.
    input.tab_kind = entry->kind == 0 ? 0 : 1;

    // Everything is read: from here the panel changes as a whole.
    m_window.set_inventory_host_choices({});
    m_window.set_inventory_record(inventory_record_from_entry(*entry));
    m_window.set_inventory_responsibility(responsibility_record_from_context(context));
    install_page(input);
    return {};
}

void InventoryController::entry_saved(std::int64_t id, const StoreChangeMark& before,
                                      const StoreChangeMark& after) {
    // A failure has emptied the cache, so the opening after the save reads everything.
    (void)m_cache.apply_save(m_workspace.store(), id, before, after);
}

// Call only after a successful load: the cache's mark is dereferenced without a check.
void InventoryController::install_page(const InventoryPageInput& input) {
    const InventoryPageData& data = m_cache.data();
    install_inventory_panel(m_window, build_inventory_panel(data, input));

    // The open id is part of the key because the open entry is left out of its own relation
    // targets.
    const ChoicesKey choices{.mark = *m_cache.mark(), .open_id = input.open_id};
    if (m_choices != choices) {
        std::vector<InventoryChoice> targets =
            inventory_choices_except_open(data.entries, input.open_id);
        // The key decides whether the list is rebuilt, this comparison whether the window is
        // written. After forget_loaded() the optional is empty and differs from any list, so even
        // an empty list gets installed.
        if (m_targets_shown != targets)
            install_relation_targets(m_window, targets);
        m_targets_shown = std::move(targets);
        m_choices = choices;
    }

    // Only the sort key of the tab being built counts, so changing the other table's sort does not
    // invalidate these rows.
    ListingKey listing{.mark = *m_cache.mark(),
                       .tab_kind = input.tab_kind,
                       .search = input.search,
                       .server_filter = input.server_filter,
                       .show_hidden = input.show_hidden,
                       .sort_key =
                           input.tab_kind == 0 ? input.service_sort_key : input.domain_sort_key};
    if (m_listed != listing) {
        InventoryListing built = build_inventory_listing(data, m_cache.prepared(), input);
        // Widths are compared as well as rows, since either can change without the other. The new
        // listing is stored even when nothing is written, so the key and the listing stay in step.
        if (!m_listing_shown || m_listing_shown->rows != built.rows ||
            m_listing_shown->widths != built.widths)
            install_inventory_listing(m_window, built);
        m_listing_shown = std::move(built);
        m_listed = std::move(listing);
    }
}

void InventoryController::forget_loaded() {
    m_cache.clear();
    m_listed.reset();
    m_choices.reset();
    m_listing_shown.reset();
    m_targets_shown.reset();
}

void InventoryController::reset_revealed_account() {
    // The pending re-lock is cancelled along with the account, so it cannot fire later and clear
    // an account belonging to the next entry.
    m_lock.cancel();
    clear_revealed_credentials(m_window);
}

void InventoryController::inventory_refresh() {
    report_failure(m_window, refresh());
}

void InventoryController::panel_reset(int kind) {
    report_failure(m_window, blank_panel(kind));
}

Status InventoryController::blank_panel(int kind) {
    reset_revealed_account();
    m_window.set_inventory_host_choices({});
    m_window.set_inventory_responsibility({});
    ui::InventoryRecord blank;
    blank.kind = kind;
    m_window.set_inventory_record(blank);
    m_window.set_relation_notes(QString());
    m_window.set_relation_target_index(0);
    // The rebuild comes last because it takes its input from the window and must see the blank
    // record and its kind. If it fails, the panel is already blank and only the error is returned.
    return refresh();
}

void InventoryController::open_inventory_entry(qint64 id) {
    report_failure(m_window, open_entry(id));
}

void InventoryController::sort_column(int table, int key) {
    if (table != kServicesTable && table != kDomainsTable)
        return;
    // A key past the seven columns would sort by a cell no row has.
    if (key < 0 || key >= static_cast<int>(2 * kInventoryColumns))
        return;
    // The key is kept even when its table is not on screen, so it applies the next time that table
    // is built.
    if (table == kServicesTable)
        m_window.set_service_sort(key);
    else
        m_window.set_domain_sort(key);
    // True when the open record's kind matches the table. With a domain open, table 2 gives false
    // == false, so it is shown; table 1 gives false == true, so only its key is stored.
    const bool shown = (m_window.inventory_record().kind == 0) == (table == kServicesTable);
    if (!shown)
        return;
    // Sorts the rows already in the window, without reading the store.
    std::vector<GridRowData> sorted =
        sort_rows(grid_rows_of(m_window.inventory_rows()->rows<ui::GridRow>()), key);
    m_window.set_inventory_rows(window_grid_rows(sorted));
    // Rows of equal keys keep the order they had, which a fresh listing may not give; and the
    // rows shown are no longer the ones last built.
    m_listed.reset();
    m_listing_shown.reset();
}

void InventoryController::hide_entry(qint64 id, bool hidden) {
    if (Status changed = set_inventory_hidden(m_workspace.store(), id, hidden); !changed) {
        show_status(m_window, changed.error());
        return;
    }
    // The panel is blanked whichever entry was hidden or restored, even if another one was open.
    // Keeping the open kind keeps the same table on screen.
    panel_reset(m_window.inventory_record().kind);
}

void InventoryController::export_inventory() {
    const QString chosen = m_window.inventory_export_path();
    if (chosen.isEmpty())
        return;
    // Uses the window's current filters, so the file covers the entries the page lists. The filter
    // carries no sort key, so the table's chosen order is not passed on.
    const InventoryExportFilter filter{
        .kind = m_window.inventory_record().kind == 0 ? 0 : 1,
        .search = to_utf8(m_window.inventory_search()),
        .server_id = m_window.inventory_server_filter(),
        .show_hidden = m_window.show_hidden_inventory(),
    };
    Result<std::int64_t> written =
        export_inventory_csv(m_workspace.store(), local_path_of(chosen), filter);
    if (!written) {
        show_status(m_window, written.error());
        return;
    }
    show_success(m_window, QStringLiteral("Exported %1 records without credentials").arg(*written));
}

void InventoryController::unlock_credentials() {
    Result<AccessAccount> account =
        load_credentials(m_workspace.store(), m_window.inventory_record().id);
    if (!account) {
        show_status(m_window, account.error());
        return;
    }
    m_window.set_account_user_name(to_qstring(account->user_name));
    m_window.set_account_secret(to_qstring(account->secret.view()));
    m_lock.restart();
    show_success(m_window, QStringLiteral("Credentials unlocked for 30 seconds"));
}

void InventoryController::open_service() {
    Result<ServiceAddress> address =
        service_connection_address(m_workspace.store(), m_window.inventory_record().id);
    if (!address) {
        show_status(m_window, address.error());
        return;
    }
    // Anything that is not a web address is copied for use elsewhere and never reaches the
    // browser.
    if (!address->is_web_address) {
        m_clipboard.copy_text(to_qstring(address->text), QStringLiteral("Service connection"));
        return;
    }
    const std::optional<QUrl> url = service_browser_url(to_qstring(address->text));
    if (!url) {
        show_status(m_window, invalid("Use a server IP address or hostname without a URL, "
                                      "username or password"));
        return;
    }
    // Fully encoded text is percent-encoded, for example a space as %20, so the browser receives a
    // plain ASCII address.
    if (!m_services.browser.open(url->toString(QUrl::FullyEncoded)))
        show_status(m_window, invalid("Could not open the service in your browser"));
}

void InventoryController::enter_page(int page) {
    panel_reset(kind_of_page(page));
}

// The page number is ignored because the entry's own kind decides which table is shown.
Status InventoryController::open_record(int, std::int64_t id) {
    return open_entry(id);
}

void InventoryController::reset_panel(int page) {
    panel_reset(kind_of_page(page));
}

void InventoryController::workspace_switched() {
    // Nothing loaded from the other store stays, and its record means nothing here: the panel
    // starts blank, of its kind.
    forget_loaded();
    (void)blank_panel(m_window.inventory_record().kind);
}

} // namespace norva::shell
