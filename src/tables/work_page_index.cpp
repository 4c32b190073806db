/*
 * Answers inbox listings from prepared data, so that a new search or sort choice need not rebuild
 * cards and rows. Everything is addressed by place, the position an item had at construction:
 * items, cards, rows and search texts share it, and every order is a list of places. `list` marks
 * the places that pass the filters, then walks a card order and a table order through those marks.
 * Orders and search texts are made on first need; `take_changed_item` rewrites one place and drops
 * the sorted orders.
 */
#include "tables/work_page_index.hpp"

#include "base/text.hpp"

#include <numeric>

namespace norva {

WorkPageIndex::WorkPageIndex(std::span<const WorkItem> items)
    : m_items(items.begin(), items.end()) {
    m_cards.reserve(m_items.size());
    m_rows.reserve(m_items.size());
    m_place_of.reserve(m_items.size());
    m_given_order.reserve(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const WorkItem& item = m_items[i];
        m_cards.push_back(work_card(item));
        m_rows.push_back(work_grid_row(item));
        // Ids must be distinct: `emplace` keeps the first place of a repeated id, and sorted
        // orders find places through this map.
        m_place_of.emplace(item.id, i);
        m_given_order.push_back(i);
    }
}

std::optional<std::size_t> WorkPageIndex::take_changed_item(std::span<const WorkItem> items,
                                                            std::int64_t id) {
    const auto changed = m_place_of.find(id);
    // With distinct ids, an equal count here and every id found below together mean the same set
    // of items.
    if (changed == m_place_of.end() || items.size() != m_items.size())
        return std::nullopt;
    // Collected in a local so that a return from the loop leaves the index as it was.
    std::vector<std::size_t> order;
    order.reserve(items.size());
    const WorkItem* item = nullptr;
    for (const WorkItem& given : items) {
        const auto found = m_place_of.find(given.id);
        if (found == m_place_of.end())
            return std::nullopt;
        order.push_back(found->second);
        if (given.id == id)
            item = &given;
    }
    if (!item)
        return std::nullopt;
    // Places never move, only the order does: if ids 7, 8, 9 at places 0, 1, 2 now arrive as 9, 7,
    // 8, the given order becomes 2, 0, 1 and id 8 stays at place 1.
    const std::size_t place = changed->second;
    m_items[place] = *item;
    m_cards[place] = work_card(*item);
    m_rows[place] = work_grid_row(*item);
    // If no search has run yet there is nothing to refresh; the first one reads `m_items`, which
    // already holds the change.
    if (m_search)
        (*m_search)[place] = search_texts(*item);
    m_given_order = std::move(order);
    // Any order may have moved the item; each is made again when next asked for.
    m_card_orders.clear();
    m_table_orders.clear();
    return place;
}

WorkPageIndex::SearchTexts WorkPageIndex::search_texts(const WorkItem& item) {
    return {text::lower_for_search(item.title), text::lower_for_search(item.owner),
            text::lower_for_search(item.notes)};
}

const std::vector<std::size_t>& WorkPageIndex::card_order(std::int32_t sort) {
    if (!work_sort_orders_items(sort))
        return m_given_order;
    // Inserts an empty list on the first request, and `added` says it must be filled. Map entries
    // do not move on later insertions, so the returned reference holds until the orders are
    // cleared.
    auto [at, added] = m_card_orders.try_emplace(sort);
    if (added) {
        // The sort orders by id last, so a filtered list in this order is the same as the
        // filtered items sorted afresh.
        std::vector<WorkItem> sorted = m_items;
        sort_work_items(sorted, sort);
        at->second.reserve(sorted.size());
        for (const WorkItem& item : sorted)
            at->second.push_back(m_place_of.at(item.id));
    }
    return at->second;
}

const std::vector<std::size_t>& WorkPageIndex::table_order(std::int32_t sort,
                                                           std::int32_t table_sort) {
    auto [at, added] = m_table_orders.try_emplace(std::pair(sort, table_sort));
    if (added) {
        // The column sort is stable and breaks ties by id over rows in the card order, so
        // the whole list sorted once keeps, for any subset, the order it would get alone.
        const std::vector<std::size_t>& cards = card_order(sort);
        std::vector<const GridRowData*> rows;
        rows.reserve(cards.size());
        for (std::size_t i : cards)
            rows.push_back(&m_rows[i]);
        at->second.reserve(rows.size());
        // `k` is a position in `rows`, not a place, and `cards[k]` translates it: cards 2, 0, 1
        // with sorted positions 1, 2, 0 give places 0, 1, 2.
        for (std::size_t k : sorted_row_order(rows, table_sort))
            at->second.push_back(cards[k]);
    }
    return at->second;
}

WorkPageListing WorkPageIndex::list(const WorkListState& state) {
    const std::string query = text::lower_for_search(text::trim(state.search));
    // Lowering all the texts waits for the first query that is not empty, and later queries reuse
    // them.
    if (!query.empty() && !m_search) {
        m_search.emplace();
        m_search->reserve(m_items.size());
        for (const WorkItem& item : m_items)
            m_search->push_back(search_texts(item));
    }
    // Indexed by place, so one pass of filtering serves both orders.
    std::vector<bool> kept(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const WorkItem& item = m_items[i];
        if (state.kind_filter != 0 && state.kind_filter != static_cast<std::int32_t>(item.kind) + 1)
            continue;
        if (state.status_filter != 0 &&
            state.status_filter != static_cast<std::int32_t>(item.status) + 1)
            continue;
        if (!query.empty()) {
            const SearchTexts& texts = (*m_search)[i];
            if (texts.title.find(query) == std::string::npos &&
                texts.owner.find(query) == std::string::npos &&
                texts.notes.find(query) == std::string::npos)
                continue;
        }
        kept[i] = true;
    }
    WorkPageListing listing;
    for (std::size_t i : card_order(state.sort))
        if (kept[i])
            listing.cards.push_back(i);
    // Without a usable column key the table follows the cards.
    if (!work_table_sort_accepted(state.table_sort)) {
        listing.rows = listing.cards;
        return listing;
    }
    for (std::size_t i : table_order(state.sort, state.table_sort))
        if (kept[i])
            listing.rows.push_back(i);
    return listing;
}

} // namespace norva
