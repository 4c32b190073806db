#include "shell/servers_refresh.hpp"

#include "asset_context/asset_context.hpp"
#include "shell/qt_text.hpp"
#include "shell/server_columns.hpp"
#include "storage/servers.hpp"
#include "tables/servers_page.hpp"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace norva::shell {
namespace {

int window_int(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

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
                         .id = row.id,
                         .port_count = row.port_count};
}

Status refresh_servers_page(ui::AppWindowState& window, Store& store, const ServerListState& state,
                            ServersSnapshot& snapshot) {
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    const bool reuse = snapshot.mark == mark;
    if (!reuse) {
        snapshot.mark.reset();
        NORVA_TRY(snapshot.columns, list_custom_columns(store));
        NORVA_TRY(snapshot.hidden, list_servers(store, true));
        NORVA_TRY(snapshot.active, list_servers(store, false));
    }
    window.set_has_servers(!snapshot.active.empty() || !snapshot.hidden.empty());
    window.set_server_sort(static_cast<int>(std::min<std::uint32_t>(state.sort, INT_MAX)));
    if (!reuse) {
        NORVA_TRY(snapshot.contexts, list_asset_contexts(store));
        snapshot.mark = mark;
    }

    // The page takes its own copies of the lists; the snapshot keeps them for the next change.
    ServersPageView view = build_servers_page(snapshot.columns, snapshot.active, snapshot.hidden,
                                              snapshot.contexts, state, server_widths_of(window));
    QList<ui::ServerRow> rows;
    rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const ServerRowData& row : view.rows)
        rows.append(window_server_row(row));

    // While the custom columns stay, the rows are updated by server id, so a keystroke keeps
    // the delegates of the rows that stay (their focus, tooltips and the grid's horizontal
    // position). Other columns empty the rows first, so that nothing shows rows of the old
    // columns under the new headers and widths.
    const bool same_columns =
        window.custom_column_names() == to_qstring_list(view.custom_column_names);
    if (!same_columns)
        window.set_server_rows({});
    window.set_listed_server_count(window_int(view.listed_server_count));
    window.set_hidden_server_count(window_int(view.hidden_server_count));
    window.set_server_tag_options(to_qstring_list(view.tag_options));
    window.set_custom_column_names(to_qstring_list(view.custom_column_names));
    window.set_server_custom_column_count(window_int(view.custom_column_count));
    install_server_column_widths(window, view.widths.widths);
    // The new rows come last, once everything they are drawn with is set.
    window.server_rows()->update_by_key(std::move(rows), &ui::ServerRow::id);
    return {};
}

} // namespace norva::shell
