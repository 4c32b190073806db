#pragma once

#include "servers/servers.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// Where one source column of a server import goes. The kind order is part of the contract.
struct ServerImportTarget {
    enum class Kind {
        Skip,
        Name,
        Tags,
        IpAddress,
        Ports,
        Environment,
        StatusField, ///< the status (named so it does not hide `norva::Status`)
        Purpose,
        Existing, ///< an existing custom column, by `column_id`
        New,      ///< a custom column created under (or found by) `column_name`
    };
    Kind kind = Kind::Skip;
    std::int64_t column_id = 0;
    std::string column_name;

    [[nodiscard]] static ServerImportTarget existing(std::int64_t id) {
        return {Kind::Existing, id, {}};
    }
    [[nodiscard]] static ServerImportTarget new_column(std::string name) {
        return {Kind::New, 0, std::move(name)};
    }

    /// Same kind and, for the custom kinds, the same id or byte-equal name.
    friend bool operator==(const ServerImportTarget& a, const ServerImportTarget& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::Existing)
            return a.column_id == b.column_id;
        if (a.kind == Kind::New)
            return a.column_name == b.column_name;
        return true;
    }
};

/// Where one source column of a site import goes; the number of each kind is its place in
/// the site choice list.
enum class SiteImportTarget { Skip, Name, Url, Environment, StatusField, Purpose, Tags };

/// Places in the server choice list: the fixed fields, then the existing columns, then the
/// suggested fields, then "New custom column".
inline constexpr std::size_t kServerChoiceFixedCount = 8;
inline constexpr std::size_t kSuggestedFieldCount = 10;

/// The ten suggested custom fields, in list order.
[[nodiscard]] const std::vector<std::string>& suggested_import_fields();

/// The ASCII letters and digits of `header`, in order, letters lower-cased.
[[nodiscard]] std::string normalize_import_header(std::string_view header);

/// The place in the server choice list (built from the same columns) proposed for a source
/// column with this header. Never fails.
[[nodiscard]] std::size_t match_import_header(std::string_view header,
                                              const std::vector<CustomColumn>& columns);

/// The server choice list: 8 fixed entries, "Existing: <name>" per column, "Suggested field:
/// <name>" per suggested field, then "New custom column".
[[nodiscard]] std::vector<std::string>
list_server_import_targets(const std::vector<CustomColumn>& columns);

/// The site choice list: "Skip", "Name", "URL", "Environment", "Status", "Purpose", "Tags".
[[nodiscard]] std::vector<std::string> list_site_import_targets();

/// How many entries of the mapping equal `target` (fixed fields by kind, existing columns by
/// id, new columns by exact name).
[[nodiscard]] std::size_t count_mapped_targets(const std::vector<ServerImportTarget>& mapping,
                                               const ServerImportTarget& target);

} // namespace norva
