#pragma once

#include "base/app_error.hpp"
#include "base/json_records.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace norva {

/// The responsibility data a form hands over when it saves a resource.
struct ResponsibilityRecord {
    std::string owner;
    std::string backup_contact;
    std::string environment;
    std::string documentation;
    std::string source;
    std::string checked_by;
    std::int32_t documentation_state = 0;
    bool checked = false;
};

/// One resource's stored responsibility data as read back.
struct AssetContextRecord {
    AssetContext context;
    /// The checker's name of the last check; empty without a name or after a withdrawal.
    std::string verified_by;
    /// SQLite date-time text of the last check; absent when never checked or withdrawn.
    std::optional<std::string> verified_at;
    /// True when never checked or last checked more than 90 days ago.
    bool review_due = false;

    bool operator==(const AssetContextRecord&) const = default;
};

/// (resource type, resource id): the key of the list form.
using AssetContextKey = std::pair<std::string, std::int64_t>;
using AssetContextMap = std::map<AssetContextKey, AssetContextRecord>;

/// Documentation availability values of `AssetContext::documentation_state`.
inline constexpr std::int32_t kDocumentationLinkAvailable = 3;

/// The resource's stored data. A resource without a row gives an empty context that is not due
/// for review. Unreadable stored JSON fails with `Json`.
[[nodiscard]] Result<AssetContextRecord>
load_asset_context(Store& store, std::string_view resource_type, std::int64_t resource_id);

/// The resource's stored row as `list_asset_contexts` holds it; nothing when it has none.
/// Unreadable stored JSON fails with `Json`.
[[nodiscard]] Result<std::optional<AssetContextRecord>>
find_asset_context(Store& store, std::string_view resource_type, std::int64_t resource_id);

/// Every stored row, keyed by (type, id). One unreadable JSON text fails the whole list.
[[nodiscard]] Result<AssetContextMap> list_asset_contexts(Store& store);

/// Validate and store a resource's responsibility data inside the caller's transaction.
/// Without a record nothing changes. A check stamps the time and the checker; a change without
/// a check withdraws the earlier check; either writes one history row and, for a service or
/// domain, mirrors the check into its inventory row.
[[nodiscard]] Status save_asset_context(sql::Db& db, std::string_view resource_type,
                                        std::int64_t resource_id,
                                        const std::optional<ResponsibilityRecord>& record);

/// Trim and check a record; the normalised context (documentation kept only with state 3), or
/// the first failure as `InvalidImport`.
[[nodiscard]] Result<AssetContext> validate_asset_context(const ResponsibilityRecord& record);

/// Accept an http or https link without credentials in its host part, without white space,
/// control characters or backslashes, of at most 2048 bytes. Failures are `InvalidImport`.
[[nodiscard]] Status validate_documentation_url(std::string_view url);

/// "Contact: <owner or Not recorded>[ | Backup: <backup>][ | <environment>]".
[[nodiscard]] std::string format_context_contacts(const AssetContext& context);

/// The contacts line, the source and the documentation link in lower case, blank-separated.
[[nodiscard]] std::string build_context_search_text(const AssetContext& context);

} // namespace norva
