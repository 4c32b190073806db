#pragma once

#include "asset_context/asset_context.hpp"
#include "tables/table_rows.hpp"
#include "topology/connections_sources.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The Businesses table of the Relationships page.
namespace norva {

/// The table's columns: name, tags, responsibility.
inline constexpr std::int32_t kBusinessTableColumns = 3;

/// A sort key the table can use: column × 2, plus 1 for descending, for one of its three
/// columns. Keys past the last column (6 and above) or negative ones are not.
[[nodiscard]] constexpr bool is_business_sort_key(std::int32_t key) {
    return key >= 0 && key < kBusinessTableColumns * 2;
}

/// "<contacts line> | <verification>": the contacts of the business's responsibility data
/// (of an empty record when it has none), then "Not checked", or "Checked" / "Review due; last
/// checked", the check time and " by <name>" when a name was recorded.
[[nodiscard]] std::string business_responsibility_text(const AssetContextRecord* context);

/// The table rows (name, tags, responsibility text; the business id) of the businesses that
/// match the search, sorted by the table's sort key. The search is trimmed and compared in
/// lower case with the name, tags, notes and responsibility data; an empty search keeps all.
[[nodiscard]] std::vector<GridRowData>
build_business_rows(std::span<const BusinessTableEntry> businesses, const AssetContextMap& contexts,
                    std::string_view search, std::int32_t sort_key);

} // namespace norva
