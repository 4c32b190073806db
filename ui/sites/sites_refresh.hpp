#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "sites/sites.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "tables/site_list.hpp"
#include "ui/areas/sites_area.hpp"

#include <QList>

#include <optional>
#include <vector>

namespace norva::ui {

/// The window's record of one sites-grid row.
ui::SiteRow window_site_row(const SiteRowData& row);

/// What the Sites page was last built from, and the store's change mark it was read at. While
/// the mark is unchanged a search keystroke, a sort or a switch of the list reads nothing new:
/// these are the records the queries would return again.
struct SitesSnapshot {
    /// Empty until both lists have been read.
    std::optional<StoreChangeMark> mark;
    std::vector<SiteRecord> active;
    std::vector<SiteRecord> hidden;
};

/// The Sites page as a thread that is not the window's reads and builds it for one list state:
/// both lists, and the rows listed made ready for the window.
struct SitesPageRead {
    /// The caller marks it with the change mark the store had when (or before) the read began,
    /// so that what a later write changes is read again.
    SitesSnapshot snapshot;
    SiteListState state;
    SitesPageView view;
    QList<ui::SiteRow> window_rows;
};

/// Read both lists and build the page for `state`, as refresh_sites_page would.
[[nodiscard]] Result<SitesPageRead> read_sites_page(Store& store, const SiteListState& state);

/// Show a page built elsewhere (see read_sites_page), as refresh_sites_page shows the one it
/// builds; `rows` gets the rows now listed.
void install_sites_page(ui::SitesArea& area, SitesPageRead& read, std::vector<SiteRowData>& rows);

/// Rebuild what the Sites page shows from the store and the list state: `site_rows` (the
/// hidden or the active sites, searched and sorted), `listed_site_count`, `hidden_site_count`
/// and `site_sort`. The rows are updated by site id, so the delegates of the rows that stay
/// are kept. Nothing else changes: the editor and the column widths stay.
///
/// Fails with the first failed query, before any property is written. On success `rows` gets
/// the rows now listed, as the core built them (for fitting the columns).
[[nodiscard]] Status refresh_sites_page(ui::SitesArea& area, Store& store,
                                        const SiteListState& state, SitesSnapshot& snapshot,
                                        std::vector<SiteRowData>& rows);

} // namespace norva::ui
