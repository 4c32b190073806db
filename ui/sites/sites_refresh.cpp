#include "ui/sites/sites_refresh.hpp"

#include "tables/site_list.hpp"
#include "ui/common/qt_text.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace norva::ui {
namespace {

int window_int(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

ui::SiteRow window_site_row(const SiteRowData& row) {
    return ui::SiteRow{.environment = to_qstring(row.environment),
                       .name = to_qstring(row.name),
                       .purpose = to_qstring(row.purpose),
                       .status = to_qstring(row.status),
                       .tags = to_qstring(row.tags),
                       .url = to_qstring(row.url),
                       .id = row.id};
}

Result<SitesSnapshot> read_sites_snapshot(Store& store) {
    SitesSnapshot snapshot;
    NORVA_TRY(snapshot.hidden, list_sites(store, true));
    NORVA_TRY(snapshot.active, list_sites(store, false));
    return snapshot;
}

Status refresh_sites_page(ui::SitesArea& area, Store& store, const SiteListState& state,
                          SitesSnapshot& snapshot, std::vector<SiteRowData>& rows) {
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    if (snapshot.mark != mark) {
        snapshot.mark.reset();
        NORVA_TRY(snapshot.hidden, list_sites(store, true));
        NORVA_TRY(snapshot.active, list_sites(store, false));
        snapshot.mark = mark;
    }
    const std::vector<SiteRecord>& shown = state.show_hidden ? snapshot.hidden : snapshot.active;
    SitesPageView view = build_sites_page(shown, snapshot.hidden.size(), state);

    QList<ui::SiteRow> window_rows;
    window_rows.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const SiteRowData& row : view.rows)
        window_rows.append(window_site_row(row));
    area.set_listed_site_count(window_int(view.listed_site_count));
    area.set_hidden_site_count(window_int(view.hidden_site_count));
    area.set_site_sort(static_cast<int>(std::min<std::uint32_t>(view.site_sort, INT_MAX)));
    area.site_rows()->update_by_key(window_rows, &ui::SiteRow::id);
    rows = std::move(view.rows);
    return {};
}

} // namespace norva::ui
