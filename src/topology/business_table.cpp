/*
 * Prepares one table row and one lower-cased search text per business, then lists the matching
 * businesses by their place in those two parallel arrays. The index keeps the order of the latest
 * sort key, so a changed search only filters it. `build_business_rows` uses such an index once and
 * copies out the listed rows.
 */
#include "topology/business_table.hpp"

#include "base/text.hpp"

namespace norva {

namespace {

const AssetContextRecord* find_context(const AssetContextMap& contexts, std::int64_t id) {
    // Null stands for a business without a context record; both users of the result handle it.
    const auto found = contexts.find(AssetContextKey{"business", id});
    return found == contexts.end() ? nullptr : &found->second;
}

} // namespace

std::string business_responsibility_text(const AssetContextRecord* context) {
    std::string line = format_context_contacts(context ? context->context : AssetContext{});
    line += " | ";
    // `context` is tested first, so past this return both the record and its check time are known
    // to exist.
    if (!context || !context->verified_at) {
        line += "Not checked";
        return line;
    }
    line += context->review_due ? "Review due; last checked" : "Checked";
    line += ' ';
    line += *context->verified_at;
    if (!context->verified_by.empty()) {
        line += " by ";
        line += context->verified_by;
    }
    return line;
}

BusinessTableIndex::BusinessTableIndex(std::span<const BusinessTableEntry> businesses,
                                       const AssetContextMap& contexts) {
    m_rows.reserve(businesses.size());
    m_search_texts.reserve(businesses.size());
    for (const BusinessTableEntry& business : businesses) {
        const AssetContextRecord* context = find_context(contexts, business.id);
        m_rows.push_back(grid_row_from_cells(
            {business.name, business.tags, business_responsibility_text(context)}, business.id));
        // Notes and context are searchable although the notes have no column. The spaces keep the
        // end of one field from joining the start of the next into a word.
        m_search_texts.push_back(
            text::unicode_lower(business.name + " " + business.tags + " " + business.notes + " " +
                                (context ? build_context_search_text(context->context) : "")));
    }
}

std::vector<std::size_t> BusinessTableIndex::list(std::string_view search, std::int32_t sort_key) {
    // `m_sorted_by` starts without a value and so differs from any key, which makes the first call
    // sort.
    if (m_sorted_by != sort_key) {
        // A stable order filtered is the order of what is left, so one sort serves every search.
        m_sorted = sorted_row_order(m_rows, sort_key);
        m_sorted_by = sort_key;
    }
    // Lowered by the same function as the stored texts, so that both sides compare alike.
    const std::string query = text::unicode_lower(text::trim(search));
    if (query.empty())
        return m_sorted;
    std::vector<std::size_t> listed;
    for (const std::size_t place : m_sorted)
        if (m_search_texts[place].find(query) != std::string::npos)
            listed.push_back(place);
    return listed;
}

std::vector<GridRowData> build_business_rows(std::span<const BusinessTableEntry> businesses,
                                             const AssetContextMap& contexts,
                                             std::string_view search, std::int32_t sort_key) {
    BusinessTableIndex index(businesses, contexts);
    std::vector<GridRowData> rows;
    for (const std::size_t place : index.list(search, sort_key))
        rows.push_back(index.rows()[place]);
    return rows;
}

} // namespace norva
