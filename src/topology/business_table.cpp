#include "topology/business_table.hpp"

#include "base/text.hpp"

namespace norva {

namespace {

const AssetContextRecord* find_context(const AssetContextMap& contexts, std::int64_t id) {
    const auto found = contexts.find(AssetContextKey{"business", id});
    return found == contexts.end() ? nullptr : &found->second;
}

} // namespace

std::string business_responsibility_text(const AssetContextRecord* context) {
    std::string line = format_context_contacts(context ? context->context : AssetContext{});
    line += " | ";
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

std::vector<GridRowData> build_business_rows(std::span<const BusinessTableEntry> businesses,
                                             const AssetContextMap& contexts,
                                             std::string_view search, std::int32_t sort_key) {
    const std::string query = text::unicode_lower(text::trim(search));
    std::vector<GridRowData> rows;
    rows.reserve(businesses.size());
    for (const BusinessTableEntry& business : businesses) {
        const AssetContextRecord* context = find_context(contexts, business.id);
        if (!query.empty()) {
            std::string haystack = business.name + " " + business.tags + " " + business.notes +
                                   " " +
                                   (context ? build_context_search_text(context->context) : "");
            if (text::unicode_lower(haystack).find(query) == std::string::npos)
                continue;
        }
        rows.push_back(grid_row_from_cells(
            {business.name, business.tags, business_responsibility_text(context)}, business.id));
    }
    return sort_rows(std::move(rows), sort_key);
}

} // namespace norva
