#pragma once

#include "base/app_error.hpp"
#include "base/json_records.hpp"
#include "base/validation_error.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

/// The rules an inventory entry's `Details` must follow before it is stored.
namespace norva {

/// Kinds of inventory entry, as stored in `operational_inventory.kind`.
inline constexpr std::int32_t kServiceKind = 0;
inline constexpr std::int32_t kDomainKind = 1;

/// Refusal of a domain name or of its parent: also given when a domain is linked under a
/// parent whose name is not a suffix of its own.
inline constexpr std::string_view kHostNameMessage =
    "Use a hostname such as www.example.com; parent must be a DNS suffix such as example.com "
    "(use punycode for international names)";

/// Check and normalise a record in place for an entry of `kind`: every text trimmed, tags
/// de-duplicated and joined with ", ", the protocol upper-cased and, for a domain, the name and
/// parent lower-cased. The first broken rule is returned (`InvalidImport` with its text, or
/// `Validation` for the tag rules); the record may then be partly normalised.
[[nodiscard]] Status validate_details(Details& details, std::int32_t kind);

/// The tags of a tags text, split at ASCII and full-width commas, trimmed, empty pieces and
/// exact repeats dropped, in order of first appearance; `TagTooLong` above 48 characters,
/// `TooManyTags` above 20 tags.
[[nodiscard]] std::expected<std::vector<std::string>, ValidationError>
normalise_tags(std::string_view tags);

/// At most 253 bytes, at least two labels of 1 to 63 ASCII letters, digits and hyphens, no
/// label starting or ending with a hyphen.
[[nodiscard]] bool is_valid_host_name(std::string_view name);

/// Empty, or a real Gregorian date YYYY-MM-DD from 1900 to 9999.
[[nodiscard]] bool is_valid_date(std::string_view date);

/// True when `name` ends with a full stop followed by `parent` (bytes compared as given).
[[nodiscard]] bool has_domain_suffix(std::string_view name, std::string_view parent);

} // namespace norva
