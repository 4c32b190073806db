#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Comparison primitives shared by every list the shell sorts, and the substring test of the
/// in-memory searches. Each comparison is a total order (a strict weak order once ties are
/// broken by id), so it is safe to hand to `std::stable_sort`. The `*_key` forms let a sort
/// parse or lower-case each element once instead of once per comparison.
namespace norva {

/// Byte order of the UTF-8 texts (as unsigned bytes); a prefix sorts first.
[[nodiscard]] std::strong_ordering compare_bytes(std::string_view a, std::string_view b);

/// Fold ASCII letters A-Z to lower case in both texts (nothing else changes), then byte order.
/// Never allocates.
[[nodiscard]] std::weak_ordering compare_text_ascii(std::string_view a, std::string_view b);

/// Lower-case both texts with `text::unicode_lower`, then byte order. Allocates; sorts should
/// lower-case once per element with `lower_text` and use `compare_bytes`.
[[nodiscard]] std::weak_ordering compare_text_lower(std::string_view a, std::string_view b);

/// The order of tag and label lists: `compare_text_lower`.
[[nodiscard]] std::weak_ordering text_order(std::string_view a, std::string_view b);

/// `text::unicode_lower`, with a copy-only path for ASCII text.
[[nodiscard]] std::string lower_text(std::string_view s);

/// True when the search lower case of `field` (`text::lower_for_search`) contains
/// `lowered_query` (which the caller has lower-cased the same way) as a byte substring. An empty
/// query is contained in every text. ASCII fields are searched in place; only fields with other
/// characters are lower-cased into a copy.
[[nodiscard]] bool contains_lowered(std::string_view field, std::string_view lowered_query);

// ---------------------------------------------------------------- IP addresses

/// A parsed address in sort order: every IPv4 address before every IPv6 address, then by value.
struct IpAddressKey {
    std::uint8_t family = 4; ///< 4 or 6
    std::uint64_t high = 0;  ///< IPv6 groups 0-3 (0 for IPv4)
    std::uint64_t low = 0;   ///< IPv6 groups 4-7, or the IPv4 value

    auto operator<=>(const IpAddressKey&) const = default;
};

/// The sort key of an address as `parse_ip_address_bytes` reads it (base/validation.hpp).
[[nodiscard]] std::optional<IpAddressKey> parse_ip_address(std::string_view text);

/// Addresses first, by family and value; then every text that is not an address, by
/// `compare_text_ascii`. An address and a non-address never compare as texts: doing so mixes
/// two orders (10.0.0.9 < 10.0.0.10 < 10.0.0.10a < 10.0.0.9) and breaks the sort.
[[nodiscard]] std::weak_ordering compare_ip_text(std::string_view a, std::string_view b);
[[nodiscard]] std::weak_ordering compare_ip_keys(const std::optional<IpAddressKey>& key_a,
                                                 std::string_view a,
                                                 const std::optional<IpAddressKey>& key_b,
                                                 std::string_view b);

// ---------------------------------------------------------------- ports

/// The first port of a ports text: the text up to its first comma, trimmed, as a number 0-65535
/// (one leading "+" allowed). Anything else, the empty text included, gives 65535.
[[nodiscard]] std::uint32_t first_port_number(std::string_view ports);

// ---------------------------------------------------------------- custom values

/// The trimmed text as a finite decimal number (optional sign, digits, fraction, exponent);
/// infinities, NaN, hexadecimal forms and values too large for a double give nothing.
[[nodiscard]] std::optional<double> parse_custom_number(std::string_view value);

/// Numbers first, in numeric order (-0 before +0); then the other texts, untrimmed, by
/// `compare_text_ascii`.
[[nodiscard]] std::weak_ordering compare_custom_value(std::string_view a, std::string_view b);
[[nodiscard]] std::weak_ordering compare_custom_keys(std::optional<double> number_a,
                                                     std::string_view a,
                                                     std::optional<double> number_b,
                                                     std::string_view b);

// ---------------------------------------------------------------- grid cells

/// The text as an unsigned 32-bit decimal integer: one optional leading "+", then digits only,
/// at most 4294967295. Anything else gives nothing.
[[nodiscard]] std::optional<std::uint32_t> parse_cell_number(std::string_view text);

/// A grid cell prepared for sorting. Cells fall into three classes, in this order: the empty
/// text, numbers (`parse_cell_number`, in numeric order) and other texts (lower-cased byte
/// order). Putting the classes in a fixed order keeps the comparison total; the empty class
/// first keeps an empty cell before everything, as plain text order would.
struct CellSortKey {
    enum class Kind : std::uint8_t { Empty, Number, Text };
    Kind kind = Kind::Empty;
    std::uint32_t number = 0;
    std::string lowered; ///< only for `Kind::Text`
};

[[nodiscard]] CellSortKey make_cell_sort_key(std::string_view cell);
[[nodiscard]] std::weak_ordering compare_cell_keys(const CellSortKey& a, const CellSortKey& b);
/// `compare_cell_keys` of two cell texts.
[[nodiscard]] std::weak_ordering compare_cell_text(std::string_view a, std::string_view b);

/// `order` reversed (less becomes greater).
[[nodiscard]] inline std::weak_ordering reversed(std::weak_ordering order) {
    return 0 <=> order;
}

} // namespace norva
