#pragma once

#include "base/app_error.hpp"
#include "clipboard/clipboard_controller.hpp"
#include "shell/credential_lock.hpp"
#include "shell/navigation.hpp"
#include "shell/page_controller.hpp"
#include "shell/platform_services.hpp"
#include "shell/workspace.hpp"
#include "tables/inventory_page.hpp"
#include "window/app_window_state.hpp"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva::shell {

/// The Services and Domains pages (4 and 5) and their record panel: rebuilds the tables, opens
/// and empties the panel's record, keeps one sort key per table, restores hidden entries,
/// exports the listed entries, connects to the open service and unlocks its saved account for
/// 30 seconds. Every outcome goes to the status line; a rebuild that succeeds writes no text.
class InventoryController : public QObject, public PageController {
    Q_OBJECT

  public:
    InventoryController(ui::AppWindowState& window, Workspace& workspace, PlatformServices services,
                        ClipboardController& clipboard, QObject* parent = nullptr);

    /// Rebuild the tables, the server picker (only while it is empty), the relation targets
    /// and the open entry's relations from the store and the window's inputs. Everything is
    /// read before anything is written: a failure replaces nothing but the relation rows,
    /// which are emptied so that no other entry's relations stay under the open one.
    [[nodiscard]] Status refresh();
    /// Load the listed entry `id` with its hosts, its responsibility data and the page built
    /// around it, then write it all into the panel (the revealed account and the relation form
    /// are forgotten first). An id that is not listed is refused with "Inventory record no
    /// longer exists"; any failure leaves the entry shown before as it was.
    [[nodiscard]] Status open_entry(std::int64_t id);
    /// The record editor saved entry `id`, moving the store from `before` to `after` with
    /// nothing else written: the loaded inventory is brought up to date for that save alone
    /// (`InventoryPageCache::apply_save`), so the opening that follows reads no more than the
    /// save wrote. Nothing is shown: should the reading fail, the opening reads everything and
    /// reports what it meets.
    void entry_saved(std::int64_t id, const StoreChangeMark& before, const StoreChangeMark& after);
    /// Forget the revealed or typed account (both texts, then the unlocked and remove-on-save
    /// flags) and the pending re-lock.
    void reset_revealed_account();

    // The window's callbacks.

    /// inventory_refresh: `refresh`, a failure to the status line.
    void inventory_refresh();
    /// inventory_panel_reset: a blank record of `kind` (0 service, any other value a domain),
    /// blank responsibility data, no server picker, an empty relation form, then a rebuild.
    void panel_reset(int kind);
    /// open_inventory_entry: `open_entry`, a failure to the status line.
    void open_inventory_entry(qint64 id);
    /// sort_column for table 1 (Services) and 2 (Domains): keep the key of that table and
    /// re-sort the rows shown in memory. Keys outside the table's seven columns are ignored;
    /// the other tables belong to other pages.
    void sort_column(int table, int key);
    /// hide_inventory_entry: hide or restore an entry, then a blank panel of the open kind.
    void hide_entry(qint64 id, bool hidden);
    /// export_inventory: write the entries the page lists (kind, search, server filter, hidden
    /// switch) to the path chosen in `inventory_export_path`, without credentials, and report
    /// how many were written. No path chosen: nothing happens.
    void export_inventory();
    /// unlock_credentials: reveal the open entry's saved account for 30 seconds after the
    /// latest unlock. A failure changes nothing and starts no timer.
    void unlock_credentials();
    /// open_service: open the open service's web address in the browser, or copy its SSH
    /// command or connection address ("Service connection").
    void open_service();

    // What navigation asks of the pages.

    void enter_page(int page) override;
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    void reset_panel(int page) override;
    void workspace_switched() override;

  private:
    /// What the table rows in the window were built from: while it stays, a refresh leaves
    /// the rows and widths as they are.
    struct ListingKey {
        StoreChangeMark mark;
        std::int32_t tab_kind = 0;
        std::string search;
        std::int64_t server_filter = 0;
        bool show_hidden = false;
        std::int32_t sort_key = -1;

        friend bool operator==(const ListingKey&, const ListingKey&) = default;
    };
    /// What the relation targets in the window were built from.
    struct ChoicesKey {
        StoreChangeMark mark;
        std::int64_t open_id = 0;

        friend bool operator==(const ChoicesKey&, const ChoicesKey&) = default;
    };

    /// The panel emptied for a new record of `kind`, then the rebuild's outcome.
    [[nodiscard]] Status blank_panel(int kind);
    /// Write the page built from the cache for `input` into the window: the panel's part
    /// always, the table rows and the relation targets only when what they are built from
    /// has changed since they were written.
    void install_page(const InventoryPageInput& input);
    /// Forget the loaded inventory and what the window was built from.
    void forget_loaded();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    PlatformServices m_services;
    ClipboardController& m_clipboard;
    CredentialLock m_lock;
    InventoryPageCache m_cache;
    std::optional<ListingKey> m_listed;
    std::optional<ChoicesKey> m_choices;
    /// The table rows and widths, and the relation targets, last written into the window. A
    /// rebuild that comes to the same writes nothing: after a save that changed nothing the
    /// table shows, converting and comparing thousands of rows again is the page's main cost.
    std::optional<InventoryListing> m_listing_shown;
    std::optional<std::vector<InventoryChoice>> m_targets_shown;
};

} // namespace norva::shell
