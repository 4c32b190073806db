#pragma once

#include "tables/table_rows.hpp"
#include "tables/work_list.hpp"
#include "work/work_items.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace norva {

/// Which of an index's items a state lists, by their place in the items it was made from.
struct WorkPageListing {
    std::vector<std::size_t> cards; ///< in the inbox's order
    std::vector<std::size_t> rows;  ///< the same items in the table's order
};

/// The active items of one store read, with what a search keystroke needs made once: their
/// cards and table rows, their search texts lower-cased, and each order asked for. A listing
/// is exactly `build_work_page` over the same items, so the index may stand in for it while
/// the items are what the store holds. It is made again from a fresh read; a change the
/// window made itself to one item (a status change) is taken in place.
class WorkPageIndex {
  public:
    explicit WorkPageIndex(std::span<const WorkItem> items);

    /// Takes `items` (the index's items, in their order now) with the one of id `id` changed:
    /// the index then lists what one made from `items` would. Returns that item's place, which
    /// keeps its card and row there (the others are untouched); nothing, having changed
    /// nothing, when `items` are not the index's items or hold no item `id`.
    [[nodiscard]] std::optional<std::size_t> take_changed_item(std::span<const WorkItem> items,
                                                               std::int64_t id);

    /// Every item's card and table row, in the order of the items given.
    [[nodiscard]] std::span<const WorkCardData> cards() const { return m_cards; }
    [[nodiscard]] std::span<const GridRowData> rows() const { return m_rows; }

    /// The items `state` lists, in its card and table orders. Not const: the orders and the
    /// search texts are made the first time a state needs them and kept.
    [[nodiscard]] WorkPageListing list(const WorkListState& state);

  private:
    /// Title, owner and notes, lower-cased for search.
    struct SearchTexts {
        std::string title;
        std::string owner;
        std::string notes;
    };

    [[nodiscard]] static SearchTexts search_texts(const WorkItem& item);
    const std::vector<std::size_t>& card_order(std::int32_t sort);
    const std::vector<std::size_t>& table_order(std::int32_t sort, std::int32_t table_sort);

    std::vector<WorkItem> m_items;
    /// The place of each item's id, and the places in the order the items were given (the
    /// order of a list not sorted).
    std::unordered_map<std::int64_t, std::size_t> m_place_of;
    std::vector<std::size_t> m_given_order;
    std::vector<WorkCardData> m_cards;
    std::vector<GridRowData> m_rows;
    std::optional<std::vector<SearchTexts>> m_search;
    std::map<std::int32_t, std::vector<std::size_t>> m_card_orders;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> m_table_orders;
};

} // namespace norva
