#pragma once

#include "base/app_error.hpp"
#include "base/validation.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// One site (bookmark) as the Sites page lists it.
struct SiteRecord {
    std::int64_t id = 0;
    std::string name;
    std::string url;
    std::string environment;
    std::string status;
    std::string purpose;
    /// The stored tags text split at commas, pieces trimmed, empty ones dropped.
    std::vector<std::string> tags;

    bool operator==(const SiteRecord&) const = default;
};

/// Active (`hidden` false) or hidden sites in `position, id` order.
[[nodiscard]] Result<std::vector<SiteRecord>> list_sites(Store& store, bool hidden);

/// Validate and save a site with one statement and return its id. Without an id the site is
/// appended; with an id an active site is updated, and a hidden or missing one is left as it
/// is and refused with "Site is hidden or no longer exists".
[[nodiscard]] Result<std::int64_t> save_site(Store& store, std::optional<std::int64_t> id,
                                             const SiteInput& input);

/// Hide an active site / show a hidden one again; succeed also when nothing matched.
[[nodiscard]] Status hide_site(Store& store, std::int64_t site_id);
[[nodiscard]] Status restore_site(Store& store, std::int64_t site_id);

/// Save one edited cell of the sites grid (0 name, 1 url, 2 environment, 3 status, 4 purpose,
/// 5 tags) by saving the whole site again through `save_site`. A missing site is a `Database`
/// failure, a hidden one `save_site`'s refusal; another index fails with "Unknown site column".
[[nodiscard]] Status save_site_cell(Store& store, std::int64_t site_id, std::size_t field_index,
                                    std::string_view value);

/// The pieces between commas, untrimmed, empty ones kept ("" gives one empty piece).
[[nodiscard]] std::vector<std::string> split_on_commas(std::string_view text);

/// "Row <index + 2>: <message>" for a refused import row (the header is row 1).
[[nodiscard]] AppError site_import_row_error(std::size_t row_index, SiteValidationError error);

} // namespace norva
