#pragma once

#include "sites/sites.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// The in-memory search and sort orders of the Sites page, and the page built from them.
namespace norva {

/// True when the query (trimmed and lower-cased by the caller; empty keeps every site) occurs
/// in the lower-cased name, URL, environment, status, purpose or one of the tags.
[[nodiscard]] bool site_matches_search(const SiteRecord& site, std::string_view lowered_query);

/// The order of two sites under a sort key (column = key >> 1, descending when odd): columns
/// 0 name, 1 URL, 2 environment, 3 status, 4 purpose, 5 and beyond the first tag ("" without
/// tags), all by `compare_text_ascii`, equal values by id. Descending reverses the whole order,
/// the id tie-break included (unlike the servers, which keep the lower id first).
[[nodiscard]] std::weak_ordering compare_sites(const SiteRecord& a, const SiteRecord& b,
                                               std::uint32_t sort_key);

struct SitesPageView {
    std::vector<SiteRowData> rows;
    std::size_t listed_site_count = 0;
    std::size_t hidden_site_count = 0;
    std::uint32_t site_sort = 0;
};

/// Build the Sites page from the sites to show (the hidden ones when the state says so) and
/// the number of hidden sites: searched with the state's text (trimmed, lower-cased), then
/// sorted by its key. Only the sites kept are copied into rows.
[[nodiscard]] SitesPageView build_sites_page(std::span<const SiteRecord> shown,
                                             std::size_t hidden_count, const SiteListState& state);

} // namespace norva
