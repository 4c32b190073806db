#pragma once

#include "asset_context/asset_context.hpp"
#include "tables/table_rows.hpp"
#include "topology/connections_sources.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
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

/// The table over one read of the businesses: each business's row (name, tags, responsibility
/// text; the business id) and what a search tests of it are made once, so a keystroke only
/// tests and orders them.
class BusinessTableIndex {
  public:
    BusinessTableIndex(std::span<const BusinessTableEntry> businesses,
                       const AssetContextMap& contexts);

    /// One row per business, in the order they were given.
    [[nodiscard]] std::span<const GridRowData> rows() const { return m_rows; }

    /// The places in `rows()` of the businesses that match the search, in the order of the
    /// table's sort key (stable: businesses that sort alike keep their order). The search is
    /// trimmed and compared in lower case with the name, tags, notes and responsibility data;
    /// an empty search keeps all. The order of the last sort key asked for is kept: a search
    /// only filters it.
    [[nodiscard]] std::vector<std::size_t> list(std::string_view search, std::int32_t sort_key);

  private:
    std::vector<GridRowData> m_rows;
    /// Lower-cased, one per row.
    std::vector<std::string> m_search_texts;
    std::optional<std::int32_t> m_sorted_by;
    std::vector<std::size_t> m_sorted;
};

/// The rows `BusinessTableIndex` lists for one search and sort key, made at once.
[[nodiscard]] std::vector<GridRowData>
build_business_rows(std::span<const BusinessTableEntry> businesses, const AssetContextMap& contexts,
                    std::string_view search, std::int32_t sort_key);

} // namespace norva
