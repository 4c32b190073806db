#include "ui/servers/servers_refresh.hpp"

#include "asset_context/asset_context.hpp"
#include "servers/servers.hpp"
#include "tables/column_widths.hpp"
#include "tables/server_search.hpp"
#include "tables/servers_page.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/servers/server_columns.hpp"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace norva::ui {
namespace {

int window_int(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

/// The tag choices of `servers`, and room for each one's row.
std::shared_ptr<ServersListRows> list_rows(const std::vector<ServerRecord>& servers) {
    auto list = std::make_shared<ServersListRows>();
    list->rows.resize(servers.size());
    list->tag_options = to_qstring_list(server_tag_choices(servers));
    std::unordered_set<std::string_view> seen;
    seen.reserve(servers.size());
    for (const ServerRecord& server : servers)
        if (!seen.insert(server.name).second)
            list->shared_names.insert(server.name);
    return list;
}

/// The row of `servers[position]`, converted now if it never was, with exactly one custom value
/// per custom column: a record out of step with the columns must not leave the grid reading
/// past the row's values. The row is shared with the list as a whole: handing 10,000 rows to
/// the grid counts one owner many times instead of one owner per row, scattered in memory.
std::shared_ptr<const ui::ServerRow> shared_row(const std::shared_ptr<ServersListRows>& list,
                                                const std::vector<ServerRecord>& servers,
                                                std::size_t position, std::size_t custom_columns) {
    std::optional<ui::ServerRow>& converted = list->rows.at(position);
    if (!converted) {
        ServerRowData row = server_row_from_record(servers.at(position));
        row.custom_values.resize(custom_columns);
        converted = window_server_row(row);
        if (list->shared_names.contains(servers.at(position).name))
            converted->record_label += QStringLiteral(" \u00b7 ") + converted->ip_address;
    }
    return {list, &*converted};
}

/// Every row of `servers` converted now, for a read off the window's thread, which then leaves
/// the window nothing to convert.
std::shared_ptr<ServersListRows> converted_rows(const std::vector<ServerRecord>& servers,
                                                std::size_t custom_columns) {
    std::shared_ptr<ServersListRows> list = list_rows(servers);
    for (std::size_t position = 0; position < servers.size(); ++position)
        (void)shared_row(list, servers, position, custom_columns);
    return list;
}

/// The custom columns and both lists of servers, the reads that say whether any server exists.
Status read_server_lists(Store& store, ServersSnapshot& snapshot) {
    NORVA_TRY(snapshot.columns, list_custom_columns(store));
    NORVA_TRY(snapshot.hidden, list_servers(store, true));
    NORVA_TRY(snapshot.active, list_servers(store, false));
    return {};
}

} // namespace

Result<ServersSnapshot> read_servers_snapshot(Store& store) {
    ServersSnapshot snapshot;
    NORVA_CHECK(read_server_lists(store, snapshot));
    NORVA_TRY(snapshot.contexts, list_asset_contexts(store));
    snapshot.active_rows = converted_rows(snapshot.active, snapshot.columns.size());
    return snapshot;
}

ui::ServerRow window_server_row(const ServerRowData& row) {
    return ui::ServerRow{.environment = to_qstring(row.environment),
                         .ip_address = to_qstring(row.ip_address),
                         .name = to_qstring(row.name),
                         .ports = to_qstring(row.ports),
                         .purpose = to_qstring(row.purpose),
                         .status = to_qstring(row.status),
                         .tags = to_qstring(row.tags),
                         .custom_values = to_qstring_list(row.custom_values),
                         .extra_cells = to_qstring_list(row.extra_cells),
                         .record_label = to_qstring(row.name),
                         .id = row.id,
                         .port_count = row.port_count};
}

Status refresh_servers_page(ui::ServersArea& area, Store& store, const ServerListState& state,
                            ServersSnapshot& snapshot, std::size_t first_rows) {
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    const bool reuse = snapshot.mark == mark;
    if (!reuse) {
        snapshot.mark.reset();
        snapshot.context_index.reset();
        snapshot.active_rows.reset();
        snapshot.hidden_rows.reset();
        snapshot.active_search.reset();
        snapshot.hidden_search.reset();
        snapshot.sorted.reset();
        NORVA_CHECK(read_server_lists(store, snapshot));
    }
    area.set_has_servers(!snapshot.active.empty() || !snapshot.hidden.empty());
    area.set_server_sort(static_cast<int>(std::min<std::uint32_t>(state.sort, INT_MAX)));
    if (!reuse) {
        NORVA_TRY(snapshot.contexts, list_asset_contexts(store));
        snapshot.mark = mark;
    }

    const std::vector<ServerRecord>& shown = state.show_hidden ? snapshot.hidden : snapshot.active;
    std::shared_ptr<ServersListRows>& shown_rows =
        state.show_hidden ? snapshot.hidden_rows : snapshot.active_rows;
    if (!shown_rows)
        shown_rows = list_rows(shown);
    // The responsibility texts are only searched by a search that is not blank.
    const bool searching = !prepare_server_query(state).search.empty();
    if (!snapshot.context_index && searching)
        snapshot.context_index = ServerContextIndex(snapshot.contexts);
    std::optional<ServerSearchTexts>& shown_search =
        state.show_hidden ? snapshot.hidden_search : snapshot.active_search;
    if (!shown_search && searching)
        shown_search = ServerSearchTexts(shown, *snapshot.context_index);
    static const ServerContextIndex no_contexts;
    if (!snapshot.sorted || snapshot.sorted->hidden != state.show_hidden ||
        snapshot.sorted->sort != state.sort)
        snapshot.sorted = ServersSnapshot::SortedList{state.show_hidden, state.sort,
                                                      sorted_server_positions(shown, state.sort)};
    const ServerContextIndex& contexts =
        snapshot.context_index ? *snapshot.context_index : no_contexts;
    const std::vector<std::size_t> listed =
        shown_search ? listed_server_positions(shown, snapshot.sorted->positions, state, contexts,
                                               *shown_search)
                     : listed_server_positions(shown, snapshot.sorted->positions, state, contexts);
    const std::size_t installed = std::min(listed.size(), first_rows);
    QList<std::shared_ptr<const ui::ServerRow>> rows;
    rows.reserve(static_cast<qsizetype>(installed));
    for (std::size_t i = 0; i < installed; ++i)
        rows.append(shared_row(shown_rows, shown, listed[i], snapshot.columns.size()));
    const QStringList column_names = to_qstring_list(custom_column_names(snapshot.columns));
    const ServerGridWidths widths =
        normalize_server_column_widths(server_widths_of(area), snapshot.columns.size());

    // The rows are updated by server id, so a keystroke keeps the delegates of the rows that
    // stay (their focus, tooltips and the grid's horizontal position), and so does a change of
    // the custom columns (an import that adds some): every row then carries one value per new
    // column, and a row draws as many cells as it has values. All of it is set within this
    // turn of the event loop, so no frame shows the new headers over the old rows.
    area.set_listed_server_count(window_int(listed.size()));
    area.set_hidden_server_count(window_int(snapshot.hidden.size()));
    area.set_total_server_count(window_int(shown.size()));
    area.set_server_tag_options(shown_rows->tag_options);
    area.set_custom_column_names(column_names);
    area.set_server_custom_column_count(window_int(snapshot.columns.size()));
    install_server_column_widths(area, widths.widths);
    // The new rows come last, once everything they are drawn with is set.
    area.server_rows()->update_shared_by_key(std::move(rows), &ui::ServerRow::id);
    return {};
}

} // namespace norva::ui
