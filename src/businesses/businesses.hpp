#pragma once

#include "asset_context/asset_context.hpp"
#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Businesses: the named owners of domains, services and servers.
namespace norva {

/// One active business as the business list shows it.
struct BusinessRecord {
    std::int64_t id = 0;
    std::string name;
    std::string tags;
    std::string notes;

    bool operator==(const BusinessRecord&) const = default;
};

/// The active businesses, ordered by lower-cased name, then id.
[[nodiscard]] Result<std::vector<BusinessRecord>> list_businesses(Store& store);

/// Add (`id` 0) or update an active business in one transaction and return its id. The texts
/// are trimmed; the new name is written into the `business` field of every inventory entry the
/// business owns; the responsibility record, when given, is saved alongside. A name another
/// business already has (in any letter case) is `Conflict`.
[[nodiscard]] Result<std::int64_t>
save_business(Store& store, std::int64_t id, std::string_view name, std::string_view tags,
              std::string_view notes, const std::optional<ResponsibilityRecord>& context);

/// Hide (`restore` false) or restore a business. "Select an existing business" when no row
/// changed.
[[nodiscard]] Status set_business_hidden(Store& store, bool restore, std::int64_t id);

/// (name, tags, notes) of the business in any state; no such business is `Database`.
struct BusinessTexts {
    std::string name;
    std::string tags;
    std::string notes;
};
[[nodiscard]] Result<BusinessTexts> query_business(Store& store, std::int64_t id);

/// The stored name of the business in any state; no such business is `Database`.
[[nodiscard]] Result<std::string> query_business_name(sql::Db& db, std::int64_t id);

/// The id of the active business whose trimmed name equals `name` trimmed, without regard to
/// letter case; nothing when no active business has it.
[[nodiscard]] Result<std::optional<std::int64_t>> find_active_business_id(sql::Db& db,
                                                                          std::string_view name);

/// An active business with that id exists.
[[nodiscard]] Result<bool> business_is_active(sql::Db& db, std::int64_t id);

} // namespace norva
