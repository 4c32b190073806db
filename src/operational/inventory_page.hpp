#pragma once

#include "asset_context/asset_context.hpp"
#include "operational/inventory.hpp"
#include "operational/inventory_labels.hpp"
#include "operational/service_relations.hpp"
#include "storage/servers.hpp"
#include "storage/store.hpp"
#include "tables/table_rows.hpp"

#include <array>
#include <cstdint>
#include <optional>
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
    std::vector<ServerRecord> active_servers;
    std::vector<ServerRecord> hidden_servers;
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

/// Read the inventory, its servers, the responsibility records and the open entry's relations.
/// The first failure is returned (the listing limit, `Database`, `Json`).
[[nodiscard]] Result<InventoryPageData> load_inventory_page(Store& store,
                                                            const InventoryPageInput& input);

/// Filter, search, sort and label the loaded data for the page. Cannot fail.
[[nodiscard]] InventoryPageView build_inventory_page(const InventoryPageData& data,
                                                     const InventoryPageInput& input);

/// `load_inventory_page`, then `build_inventory_page`: nothing of the view is produced when a
/// read fails.
[[nodiscard]] Result<InventoryPageView> refresh_inventory(Store& store,
                                                          const InventoryPageInput& input);

} // namespace norva
