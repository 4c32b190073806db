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
