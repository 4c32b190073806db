/*
 * Searches and sorts the sites in memory and builds the page's rows from the result. The page
 * builder normalises the search text once, keeps pointers to the matching sites, sorts those and
 * converts them to rows last. The sort key's lowest bit gives the direction and the rest the
 * column.
 */
#include "tables/site_list.hpp"

#include "base/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>
#include <string>

namespace norva {

namespace {

// The view points into the record, so it must not outlive the site. A site without tags reads as
// empty text.
std::string_view site_field(const SiteRecord& site, std::size_t column) {
    switch (column) {
    case 0:
        return site.name;
    case 1:
        return site.url;
    case 2:
        return site.environment;
    case 3:
        return site.status;
    case 4:
        return site.purpose;
    default:
        return site.tags.empty() ? std::string_view{} : std::string_view(site.tags.front());
    }
}

} // namespace

bool site_matches_search(const SiteRecord& site, std::string_view lowered_query) {
    if (lowered_query.empty())
        return true;
    auto hit = [&](const std::string& field) { return contains_lowered(field, lowered_query); };
    return hit(site.name) || hit(site.url) || hit(site.environment) || hit(site.status) ||
           hit(site.purpose) || std::ranges::any_of(site.tags, hit);
}

// The id is settled before the reversal, so it turns round too: of two sites with equal names and
// ids 2 and 5, key 0 puts 2 first and key 1 puts 5 first.
std::weak_ordering compare_sites(const SiteRecord& a, const SiteRecord& b, std::uint32_t sort_key) {
    std::size_t column = sort_key >> 1;
    auto order = compare_text_ascii(site_field(a, column), site_field(b, column));
    if (order == 0)
        order = a.id <=> b.id;
    return (sort_key & 1) ? reversed(order) : order;
}

SitesPageView build_sites_page(std::span<const SiteRecord> shown, std::size_t hidden_count,
                               const SiteListState& state) {
    SitesPageView view;
    view.hidden_site_count = hidden_count;
    view.site_sort = state.sort;
    // A search of white space alone becomes empty here, which keeps every site.
    std::string query = text::lower_for_search(text::trim(state.search));
    // The sites stay where they are (the caller keeps them for the next keystroke): the kept
    // ones are sorted by reference and copied once, into their rows.
    std::vector<const SiteRecord*> kept;
    kept.reserve(shown.size());
    for (const SiteRecord& site : shown)
        if (site_matches_search(site, query))
            kept.push_back(&site);
    // The pointers refer to elements of `shown`, which must stay in place until the rows are
    // built.
    std::ranges::stable_sort(kept, [&](const SiteRecord* a, const SiteRecord* b) {
        return compare_sites(*a, *b, state.sort) < 0;
    });
    view.rows.reserve(kept.size());
    for (const SiteRecord* site : kept)
        view.rows.push_back(site_row_from_record(*site));
    // Counted after the search, whereas the hidden count is passed through as given.
    view.listed_site_count = view.rows.size();
    return view;
}

} // namespace norva
