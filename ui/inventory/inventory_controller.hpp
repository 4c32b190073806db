#pragma once

#include "base/app_error.hpp"
#include "tables/inventory_page.hpp"
#include "ui/areas/inventory_area.hpp"
#include "ui/clipboard/clipboard_controller.hpp"
#include "ui/common/page_controller.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/inventory_editor.hpp"
#include "ui/window/app_window_state.hpp"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace norva::ui {

/// The Inventory area (QML `Inventory`): the Services and Domains pages (4 and 5), their
/// table and the record panel. Owns the page's inputs (search, server filter, hidden switch,
/// one sort key per table), the entry in the panel and the record editor (`InventoryEditor`,
/// which it holds and follows up: a save opens the entry again, a relation change rebuilds).
/// It exports the listed entries and connects to the open service. Every outcome goes to the
/// status line; a rebuild that succeeds writes no text.
class InventoryController final : public ui::InventoryArea, public PageController {
    Q_OBJECT

  public:
    InventoryController(ui::AppWindowState& window, Workspace& workspace, PlatformServices services,
                        ClipboardController& clipboard, QObject* parent = nullptr);

    /// Rebuild the table, the server picker (only while it is empty), the relation targets
    /// and the open entry's relations from the store and the page's inputs. Everything is
    /// read before anything is written: a failure replaces nothing but the relation rows,
    /// which are emptied so that no other entry's relations stay under the open one.
    [[nodiscard]] Status refresh();
    /// Load the listed entry `id` with its hosts, its responsibility data and the page built
    /// around it, then write it all into the panel, forgetting the revealed account and the
    /// relation form. An id that is not listed is refused with "Inventory record no longer
    /// exists"; any failure changes nothing at all.
    [[nodiscard]] Status open_entry(std::int64_t id);
    /// The Services page's entries of server `server_id`: the filter set, then a blank service
    /// in the panel (the revealed account forgotten). The caller shows the page.
    void show_server_services(std::int64_t server_id);
    /// The editor, for tests: whether its re-lock is pending.
    [[nodiscard]] const InventoryEditor& editor() const { return m_editor; }

    // The area's actions.

    /// The search text, kept exactly as typed, then `refresh`; a failure to the status line.
    void search_inventory(const QString& text) override;
    /// The server filter back to all servers, then `refresh`.
    void clear_inventory_server_filter() override;
    /// The hidden switch, then a blank panel of the kind shown.
    void choose_hidden_inventory(bool show) override;
    /// Keep `key` as the sort key of the table shown and sort the rows it shows; nothing is
    /// read again. Keys outside the table's seven columns (each ascending or descending) are
    /// ignored.
    void sort_inventory(int key) override;
    /// A blank record of the kind shown, blank responsibility data, no server picker, an empty
    /// relation form, then a rebuild.
    void inventory_panel_reset() override;
    /// `open_entry`, a failure to the status line.
    void open_inventory_entry(qint64 id) override;
    /// Hide or restore an entry, then a blank panel of the kind shown. A hide answers the
    /// question of `pending_hide_inventory_id` (cleared) and says "Service hidden" or "Domain
    /// hidden"; a refusal leaves the question open. A restore of the last hidden entry listed
    /// takes the table back to the active entries, and `restored_entry_listed` tells the
    /// view to put the keyboard on its row.
    void hide_inventory_entry(qint64 id, bool hidden) override;
    /// Write the entries the page lists (kind, search, server filter, hidden switch) to the
    /// chosen file, without credentials, and report how many were written. An empty path does
    /// nothing.
    void export_inventory(const QString& path) override;
    /// The user's Documents folder where it exists, else the home folder: a folder that is
    /// there, so that accepting the proposed name writes the file (a plain account has no
    /// Documents folder, though the system names one).
    void propose_export_folder() override;
    /// Open the stored service's web address in the browser, or copy its SSH command or
    /// connection address ("Service connection").
    void open_service() override;
    /// Mark server `id` of the editor's picker chosen or not; nothing else changes until the
    /// save. An id the picker does not hold changes nothing.
    void choose_host(qint64 id, bool selected) override;
    /// Store the editor's entry (see `InventoryEditor::save`); on success the entry is opened
    /// again and "Inventory saved" shown, or the opening's failure. A refusal shows its message
    /// and changes nothing.
    void save_inventory_entry() override;
    /// Record the open entry as checked today (confirming a pending service), then open it
    /// again and show "Inventory marked as checked". A refusal (a hidden or removed entry, or
    /// none open) shows its message and changes nothing.
    void mark_checked() override;
    /// Confirm every visible pending service in one transaction, as "Mark as checked" confirms
    /// one; the table, and the open entry when there is one, show it at once, and the status
    /// line says how many were confirmed.
    void confirm_all_pending_services() override;
    /// See `InventoryEditor::unlock`.
    void unlock_credentials() override;
    /// Copy the account's secret (true) or user name (false) as a secret that leaves the
    /// clipboard 30 seconds later; empty: "Unlock or enter credentials first".
    void copy_account_text(bool secret) override;
    /// Relate the open service to the chosen target (a negative index counts as 0; no target
    /// there: "Add another service first"); on success the page is rebuilt and "Relation
    /// saved" shown (a new relation, or new notes for the one of that target and kind).
    void add_service_relation() override;
    /// Remove the relation when the open entry is one of its ends; then the page is rebuilt.
    void remove_service_relation(qint64 id) override;

    // What navigation asks of the pages.

    /// Entering a page starts its list afresh (no search, all servers) with a blank panel.
    void enter_page(int page) override;
    /// `open_entry`, then the panel opens; a failure changes nothing.
    [[nodiscard]] Status open_record(int page, std::int64_t id) override;
    void reset_panel(int page) override;
    /// Nothing loaded from the other store stays: no search, no server filter, no account, no
    /// hide question, a blank panel.
    void workspace_switched() override;

  private:
    /// What the table rows were built from: while it stays, a refresh leaves the rows and
    /// widths as they are.
    struct ListingKey {
        StoreChangeMark mark;
        std::int32_t tab_kind = 0;
        std::string search;
        std::int64_t server_filter = 0;
        bool show_hidden = false;
        std::int32_t sort_key = -1;

        friend bool operator==(const ListingKey&, const ListingKey&) = default;
    };
    /// What the relation targets were built from.
    struct ChoicesKey {
        StoreChangeMark mark;
        std::int64_t open_id = 0;

        friend bool operator==(const ChoicesKey&, const ChoicesKey&) = default;
    };

    /// The page's inputs as this area holds them.
    [[nodiscard]] InventoryPageInput page_input() const;
    /// The panel emptied for a new record of `kind` and closed (only "New" opens it again, in
    /// the add form), then the rebuild's outcome.
    [[nodiscard]] Status blank_panel(int kind);
    /// Write the page built from the cache for `input`: the panel's part always, the table
    /// rows and the relation targets only when what they are built from has changed since
    /// they were written.
    void install_page(const InventoryPageInput& input);
    /// The table part of `install_page` alone: what a search keystroke changes.
    void install_listing(const InventoryPageInput& input);
    /// The window form of the prepared entries at `places`, each row converted once while
    /// its cells stay.
    [[nodiscard]] QList<std::shared_ptr<const ui::GridRow>>
    window_rows_of(std::span<const std::size_t> places);
    /// Forget the loaded inventory and what the properties were built from.
    void forget_loaded();
    /// `refresh`, a failure to the status line.
    void refresh_or_report();
    /// For a service, whether its account can be saved and opened now, into
    /// `credential_storage_problem`; asked again whenever the panel opens, shows another
    /// entry, or an unlock or save has touched the keyring.
    void note_credential_storage();

    ui::AppWindowState& m_window;
    Workspace& m_workspace;
    PlatformServices m_services;
    ClipboardController& m_clipboard;
    InventoryEditor m_editor;
    InventoryPageCache m_cache;
    std::optional<ListingKey> m_listed;
    std::optional<ChoicesKey> m_choices;
    /// The table rows and widths, and the relation targets, last written. A rebuild that comes
    /// to the same writes nothing: after a save that changed nothing the table shows,
    /// converting and comparing thousands of rows again is the page's main cost.
    struct ShownListing {
        std::array<float, kInventoryColumns> widths{};
        QList<std::shared_ptr<const ui::GridRow>> rows;
    };
    std::optional<ShownListing> m_listing_shown;
    std::optional<std::vector<norva::InventoryChoice>> m_targets_shown;
    /// A row's cells and their window form.
    struct CachedRow {
        std::vector<std::string> cells;
        /// Shared with the window's model: a keystroke hands rows over without copying them.
        std::shared_ptr<const ui::GridRow> shown;
    };
    /// The window forms made for the loaded entries, by entry id: a keystroke that brings
    /// rows back converts none of them again.
    std::unordered_map<std::int64_t, CachedRow> m_window_rows;
    /// The window form of each prepared entry, by its place, while the cache holds what was
    /// read at `m_rows_by_place_mark` (null where none was asked for yet): a keystroke over
    /// thousands of entries then looks none of them up by id and compares no cells.
    std::vector<std::shared_ptr<const ui::GridRow>> m_rows_by_place;
    std::optional<StoreChangeMark> m_rows_by_place_mark;
    /// The services a relation may point to, as `relation_targets` lists them.
    std::vector<norva::InventoryChoice> m_relation_targets;
};

} // namespace norva::ui
