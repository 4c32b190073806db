#pragma once

#include "asset_context/asset_context.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_labels.hpp"
#include "inventory/service_relations.hpp"
#include "servers/servers.hpp"
#include "tables/table_rows.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Everything the Inventory page shows, built from the store and the page's inputs. The shell
/// copies the view into the window; nothing here touches the window.
namespace norva {

/// What the page's window properties say at the start of a refresh.
struct InventoryPageInput {
    /// The entry open in the record panel; 0 when none is.
    std::int64_t open_id = 0;
    /// The tab shown: 0 Services, 1 Domains.
    std::int32_t tab_kind = 0;
    /// The search text as typed (trimmed and lower-cased here).
    std::string search;
    /// The server the page is filtered by; 0 for all servers.
    std::int64_t server_filter = 0;
    /// True lists hidden entries only, false visible entries only.
    bool show_hidden = false;
    std::int32_t service_sort_key = -1;
    std::int32_t domain_sort_key = -1;
    /// The record editor's server picker already holds rows; it is then left as it is.
    bool server_choices_filled = false;
};

/// What a refresh loads from the store.
struct InventoryPageData {
    std::vector<InventoryEntry> entries;
    std::vector<HostServer> active_servers;
    std::vector<HostServer> hidden_servers;
    AssetContextMap contexts;
    /// The open entry's relations.
    std::vector<ServiceRelation> relations;
};

struct InventoryPageView {
    std::array<float, kInventoryColumns> widths{};
    /// The listed entries' table rows, sorted by the tab's sort key.
    std::vector<GridRowData> rows;
    /// One per listed entry, in listing order (newest first).
    std::vector<InventoryDetailRow> details;
    /// The new server picker; absent when the input said it is already filled.
    std::optional<std::vector<InventoryChoice>> server_choices;
    std::vector<InventoryChoice> service_choices;
    std::vector<std::string> service_labels;
    std::vector<InventoryDetailRow> relations;
    std::string server_filter_label;
};

/// What the page derives from one loaded entry whatever its inputs are: the table row (the
/// host labels already joined into its second cell) and the lower-cased text a search looks
/// in (the record's JSON text, the host labels and the responsibility facts).
struct PreparedInventoryEntry {
    GridRowData row;
    std::string search_text;
    /// The row's cells counted once, for the column widths of every listing it is in.
    InventoryCellChars cell_chars{};
};

/// One prepared entry per loaded entry, in the same order.
[[nodiscard]] std::vector<PreparedInventoryEntry>
prepare_inventory_entries(const InventoryPageData& data);

/// The table part of the page: what the tab, the hidden switch, the server filter and the
/// search list, sorted by the tab's sort key, with the column widths.
struct InventoryListing {
    std::array<float, kInventoryColumns> widths{};
    /// The listed entries' places in the loaded entries (and in their prepared forms), in
    /// listing order (newest first).
    std::vector<std::size_t> listed;
    /// The same places in the order the table shows them, sorted by the tab's sort key. The
    /// rows stay in the prepared entries: a keystroke over thousands of entries copies none.
    std::vector<std::size_t> shown;
};

/// The table rows of `listing` in the order shown, copied from `prepared` (which it was built
/// from).
[[nodiscard]] std::vector<GridRowData>
listing_rows(std::span<const PreparedInventoryEntry> prepared, const InventoryListing& listing);

/// `prepared` is `prepare_inventory_entries(data)`.
[[nodiscard]] InventoryListing
build_inventory_listing(const InventoryPageData& data,
                        std::span<const PreparedInventoryEntry> prepared,
                        const InventoryPageInput& input);

/// The record panel's part of the page: the server picker (only while the input says it is
/// empty), the open entry's relation rows and the scope label. The relation targets are
/// `inventory_choices_except_open`.
struct InventoryPanelView {
    std::optional<std::vector<InventoryChoice>> server_choices;
    std::vector<InventoryDetailRow> relations;
    std::string server_filter_label;
};

[[nodiscard]] InventoryPanelView build_inventory_panel(const InventoryPageData& data,
                                                       const InventoryPageInput& input);

/// Read the inventory, its servers, the responsibility records and the open entry's relations.
/// The first failure is returned (the listing limit, `Database`, `Json`).
[[nodiscard]] Result<InventoryPageData> load_inventory_page(Store& store,
                                                            const InventoryPageInput& input);

/// Filter, search, sort and label the loaded data for the page. Cannot fail.
[[nodiscard]] InventoryPageView build_inventory_page(const InventoryPageData& data,
                                                     const InventoryPageInput& input);

/// The page's data kept between refreshes, with its prepared entries and the store's change
/// mark it was read at. While the mark stays, the store holds exactly what was read, so a
/// search keystroke, a sort or a switch of tab reads nothing; any write at all, by any part
/// of the program through this store's connection, makes the next load read everything
/// again, and another store (a workspace switch) has another mark. The open entry's
/// relations are read again whenever the open entry changes. The record editor's own save is
/// the exception: its caller knows the marks around it, so only what it wrote is read again.
class InventoryPageCache {
  public:
    /// Bring the data up to date for `input`. On failure the cache holds nothing (the next
    /// load reads everything) and `data()` must not be used.
    [[nodiscard]] Status load(Store& store, const InventoryPageInput& input);
    /// A save of entry `id` (`save_inventory_record`) has moved the store from `before` to
    /// `after`, and nothing else wrote in between. When the cache holds what was read at
    /// `before`, only the entries of `list_entries_changed_by_save` and their responsibility
    /// data are read again and `after` becomes the mark, so the next load at `after` reads
    /// nothing. Holding anything else, the cache is left for the next load to read in full.
    /// A failed read empties it and is returned.
    [[nodiscard]] Status apply_save(Store& store, std::int64_t id, const StoreChangeMark& before,
                                    const StoreChangeMark& after);
    /// Forget everything: the next load reads the store whatever its mark says.
    void clear();

    /// The mark of the loaded data; empty while nothing is loaded.
    [[nodiscard]] const std::optional<StoreChangeMark>& mark() const { return m_mark; }
    [[nodiscard]] const InventoryPageData& data() const { return m_data; }
    [[nodiscard]] std::span<const PreparedInventoryEntry> prepared() const { return m_prepared; }

  private:
    /// Replace, add or drop the entries a save of `id` may have changed, with their prepared
    /// forms and responsibility data, keeping the order newest first.
    [[nodiscard]] Status reload_saved_entries(Store& store, std::int64_t id);

    std::optional<StoreChangeMark> m_mark;
    /// The open entry whose relations `m_data` holds; empty when they were not read.
    std::optional<std::int64_t> m_relations_of;
    InventoryPageData m_data;
    std::vector<PreparedInventoryEntry> m_prepared;
};

} // namespace norva
