#pragma once

#include "asset_context/asset_context.hpp"
#include "base/app_error.hpp"
#include "db/store.hpp"
#include "servers/servers.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "tables/server_search.hpp"
#include "ui/areas/servers_area.hpp"

#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace norva::ui {

/// The window's record of one servers-grid row.
ui::ServerRow window_server_row(const ServerRowData& row);

/// The grid rows of one list of servers (active or hidden), each converted at most once per
/// read of the store, when it is first listed, with the list's tag filter choices.
struct ServersListRows {
    /// One per record of the list, in the same order; empty until the row is first listed.
    /// Sized once: the grid's model shares the rows (see `shared_row`), so a keystroke hands
    /// them over without copying their texts.
    std::vector<std::optional<ui::ServerRow>> rows;
    QStringList tag_options;
    /// The names more than one record of the list has: their rows' buttons add the address.
    std::unordered_set<std::string> shared_names;
};

/// No limit on the rows a refresh puts in the grid.
inline constexpr std::size_t kAllServerRows = static_cast<std::size_t>(-1);

/// What the Servers page was last built from, and the store's change mark it was read at. A
/// search keystroke, a tag or a sort change reads nothing new from the store: while the
/// mark is unchanged these records are exactly what the queries would return again, so they
/// are used instead. Any write at all, on any table, makes the next refresh read the store.
struct ServersSnapshot {
    /// Empty until a whole read has succeeded.
    std::optional<StoreChangeMark> mark;
    std::vector<CustomColumn> columns;
    std::vector<ServerRecord> active;
    std::vector<ServerRecord> hidden;
    AssetContextMap contexts;
    // Made from the records above the first time a refresh needs them, and dropped with
    // them: a keystroke then only filters and sorts, and hands over rows converted before.
    std::optional<ServerContextIndex> context_index;
    std::shared_ptr<ServersListRows> active_rows;
    std::shared_ptr<ServersListRows> hidden_rows;
    // What a search tests of each server of the list, lower-cased once: made the first time a
    // search is not blank (after the context index it includes), dropped with the records.
    std::optional<ServerSearchTexts> active_search;
    std::optional<ServerSearchTexts> hidden_search;
    /// The shown list's servers in the order of a sort key, kept while that list and key are
    /// shown: a search only filters it.
    struct SortedList {
        bool hidden = false;
        std::uint32_t sort = 0;
        std::vector<std::size_t> positions;
    };
    std::optional<SortedList> sorted;
};

/// Every store read a rebuild of the page makes, with the active list's grid rows converted,
/// for a thread that is not the window's: the caller gives it the change mark the store had
/// when (or before) the read began, so that what a later write changes is read again.
[[nodiscard]] Result<ServersSnapshot> read_servers_snapshot(Store& store);

/// Rebuild everything the Servers page shows from the store and the list state: whether any
/// server exists, the sort key, the rows (searched, filtered and sorted), the listed and hidden
/// counts, the tag filter choices, the custom column headers and the column widths (completed
/// or cut to the custom columns, with their totals). Nothing else changes: the editor and any
/// selection stay.
///
/// Fails with the first failed query. Nothing is written before the servers are loaded; a
/// failure to load the responsibility data leaves `has_servers` and `server_sort` written and
/// every other property as it was. `snapshot` is read from, or refilled when the store has
/// changed since it was taken.
///
/// `first_rows` limits the grid to the first rows listed (the listed count still counts them
/// all), for a first frame that shows no more; a later refresh without a limit adds the others
/// after them in place.
[[nodiscard]] Status refresh_servers_page(ui::ServersArea& area, Store& store,
                                          const ServerListState& state, ServersSnapshot& snapshot,
                                          std::size_t first_rows = kAllServerRows);

} // namespace norva::ui
