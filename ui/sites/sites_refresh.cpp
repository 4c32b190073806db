/*
 * Turns the stored sites into what the Sites page shows, in two steps: both lists are read and
 * built into a page view, then the view is written to the area's properties and row model.
 * refresh_sites_page does both in one call and reuses the lists in its snapshot while the store's
 * change mark stays the same. read_sites_page does the first step alone, without touching the
 * area, and install_sites_page does the second from its result.
 */
#include "ui/sites/sites_refresh.hpp"

#include "tables/site_list.hpp"
#include "ui/common/qt_text.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace norva::ui {
namespace {

// Clamps instead of wrapping: a count of 3000000000 becomes INT_MAX, not a negative number.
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

namespace {

QList<ui::SiteRow> window_site_rows(const std::vector<SiteRowData>& rows) {
    QList<ui::SiteRow> window_rows;
    window_rows.reserve(static_cast<qsizetype>(rows.size()));
    for (const SiteRowData& row : rows)
        window_rows.append(window_site_row(row));
    return window_rows;
}

SitesPageView build_view(const SitesSnapshot& snapshot, const SiteListState& state) {
    // The hidden count is passed on its own because the page reports it whichever list is shown.
    const std::vector<SiteRecord>& shown = state.show_hidden ? snapshot.hidden : snapshot.active;
    return build_sites_page(shown, snapshot.hidden.size(), state);
}

/// Reads both lists into `snapshot`, its mark dropped first: lists half read are never reused.
Status read_site_lists(Store& store, SitesSnapshot& snapshot) {
    snapshot.mark.reset();
    NORVA_TRY(snapshot.hidden, list_sites(store, true));
    NORVA_TRY(snapshot.active, list_sites(store, false));
    return {};
}

/// The sites of the list shown before the search: the caption's "8 of 11".
std::size_t shown_site_count(const SitesSnapshot& snapshot, const SiteListState& state) {
    return state.show_hidden ? snapshot.hidden.size() : snapshot.active.size();
}

void install(ui::SitesArea& area, SitesPageView& view, std::size_t shown_count,
             QList<ui::SiteRow> window_rows, std::vector<SiteRowData>& rows) {
    area.set_listed_site_count(window_int(view.listed_site_count));
    area.set_total_site_count(window_int(shown_count));
    area.set_hidden_site_count(window_int(view.hidden_site_count));
    area.set_site_sort(static_cast<int>(std::min<std::uint32_t>(view.site_sort, INT_MAX)));
    area.site_rows()->update_by_key(std::move(window_rows), &ui::SiteRow::id);
    rows = std::move(view.rows);
}

} // namespace

Result<SitesPageRead> read_sites_page(Store& store, const SiteListState& state) {
    SitesPageRead read;
    NORVA_CHECK(read_site_lists(store, read.snapshot));
    read.state = state;
    read.view = build_view(read.snapshot, state);
    read.window_rows = window_site_rows(read.view.rows);
    return read;
}

// Moves the rows out of `read`, so one read can be installed only once.
void install_sites_page(ui::SitesArea& area, SitesPageRead& read, std::vector<SiteRowData>& rows) {
    install(area, read.view, shown_site_count(read.snapshot, read.state),
            std::move(read.window_rows), rows);
}

Status refresh_sites_page(ui::SitesArea& area, Store& store, const SiteListState& state,
                          SitesSnapshot& snapshot, std::vector<SiteRowData>& rows) {
    // Taken before the lists are read: a write that lands during the read leaves the snapshot with
    // the older mark, so the next refresh reads again. A mark taken afterwards would hide that
    // write.
    NORVA_TRY(const StoreChangeMark mark, store.change_mark());
    // An empty mark equals no store mark, so a first call, or one after a failed read, reads both
    // lists.
    if (snapshot.mark != mark) {
        NORVA_CHECK(read_site_lists(store, snapshot));
        snapshot.mark = mark;
    }
    SitesPageView view = build_view(snapshot, state);
    install(area, view, shown_site_count(snapshot, state), window_site_rows(view.rows), rows);
    return {};
}

} // namespace norva::ui
