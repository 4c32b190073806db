/*
 * Supplies the orderings and the substring test used for sorting and searching lists. Most
 * orderings work in two steps: a text is parsed or lower-cased into a key, then the keys are
 * compared, so a sort can build keys once and call the key form directly. Where a list can mix
 * kinds of values, the kind decides first and the value only within the same kind, which keeps the
 * order consistent. Unparsable text is not an error: it yields an empty optional or a fallback
 * value.
 */
#include "tables/compare.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace norva {

namespace {

char fold_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the
    // test.
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal magnitude of a number text that the grammar accepted: the power of ten of its first
// significant digit, plus one. Used only to tell overflow from underflow.
long long decimal_magnitude(std::string_view mantissa, long long exponent) {
    auto point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    auto first = whole.find_first_not_of('0');
    // Leading zeros do not count: "0012" has magnitude 2 before the exponent is added.
    if (first != std::string_view::npos)
        return static_cast<long long>(whole.size() - first) + exponent;
    auto lead = fraction.find_first_not_of('0');
    if (lead == std::string_view::npos)
        return 0;
    // For "0.005" two zeros lead the fraction, giving -2.
    return -static_cast<long long>(lead) + exponent;
}

} // namespace

std::strong_ordering compare_bytes(std::string_view a, std::string_view b) {
    // std::char_traits<char>::compare orders bytes as unsigned char.
    int r = a.compare(b);
    return r < 0 ? std::strong_ordering::less
                 : (r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::weak_ordering compare_text_ascii(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes of non-ASCII characters sort after ASCII, as in
        // compare_bytes.
        auto x = static_cast<unsigned char>(fold_ascii(a[i]));
        auto y = static_cast<unsigned char>(fold_ascii(b[i]));
        if (x != y)
            return x < y ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    return a.size() <=> b.size();
}

std::string lower_text(std::string_view s) {
    if (is_ascii(s)) {
        std::string out(s);
        for (char& c : out)
            c = fold_ascii(c);
        return out;
    }
    return text::unicode_lower(s);
}

std::weak_ordering compare_text_lower(std::string_view a, std::string_view b) {
    return compare_bytes(lower_text(a), lower_text(b));
}

std::weak_ordering text_order(std::string_view a, std::string_view b) {
    return compare_text_lower(a, b);
}

bool contains_lowered(std::string_view field, std::string_view lowered_query) {
    // Needed for an empty field too: the search below would return its begin, which equals its
    // end, and report no match.
    if (lowered_query.empty())
        return true;
    if (is_ascii(field)) {
        // Lower-casing ASCII changes only A-Z, so fold while searching instead of copying.
        auto hit =
            std::search(field.begin(), field.end(), lowered_query.begin(), lowered_query.end(),
                        [](char f, char q) { return fold_ascii(f) == q; });
        return hit != field.end();
    }
    return text::lower_for_search(field).find(lowered_query) != std::string::npos;
}

// ---------------------------------------------------------------- IP addresses

std::optional<IpAddressKey> parse_ip_address(std::string_view text) {
    const auto address = parse_ip_address_bytes(text);
    if (!address)
        return std::nullopt;
    const auto& bytes = address->bytes;
    const auto big_endian = [&bytes](std::size_t from, std::size_t count) {
        std::uint64_t value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = (value << 8) | bytes[i];
        return value;
    };
    if (address->family == 4)
        return IpAddressKey{4, 0, big_endian(0, 4)};
    return IpAddressKey{6, big_endian(0, 8), big_endian(8, 8)};
}

// Each key must come from parsing the text next to it; the texts themselves are looked at only
// when neither has a key.
std::weak_ordering compare_ip_keys(const std::optional<IpAddressKey>& key_a, std::string_view a,
                                   const std::optional<IpAddressKey>& key_b, std::string_view b) {
    if (key_a && key_b)
        return *key_a <=> *key_b;
    if (key_a || key_b)
        return key_a ? std::weak_ordering::less : std::weak_ordering::greater;
    return compare_text_ascii(a, b);
}

std::weak_ordering compare_ip_text(std::string_view a, std::string_view b) {
    return compare_ip_keys(parse_ip_address(a), a, parse_ip_address(b), b);
}

// ---------------------------------------------------------------- ports

std::uint32_t first_port_number(std::string_view ports) {
    constexpr std::uint32_t invalid = 65535;
    // Without a comma, find gives npos and the whole text is taken. "443, 80" gives 443, while
    // "80-90" fails at the dash.
    std::string first = text::trim(ports.substr(0, ports.find(',')));
    std::string_view digits = first;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return invalid;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!is_digit(c))
            return invalid;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Testing after every digit keeps the next multiplication far from overflowing, however
        // long the text is.
        if (value > 65535)
            return invalid;
    }
    return value;
}

// ---------------------------------------------------------------- custom values

std::optional<double> parse_custom_number(std::string_view value) {
    std::string trimmed = text::trim(value);
    std::string_view s = trimmed;
    bool negative = false;
    // The sign is taken off here and put back at the end, because std::from_chars does not accept
    // a leading plus.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Grammar: (digits | digits "." digits? | "." digits) (("e" | "E") sign? digits)?
    std::size_t i = 0;
    std::size_t whole = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i, ++whole;
    std::size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while ".", "e5" and
    // "inf" stop here.
    if (whole == 0 && fraction == 0)
        return std::nullopt;
    std::string_view mantissa = s.substr(0, i);
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            exponent_negative = s[i++] == '-';
        std::size_t start = i;
        while (i < s.size() && is_digit(s[i])) {
            // Saturate: anything this far out over- or underflows a double either way.
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        // An exponent mark needs digits after it, so "1e" and "1e+" are not numbers.
        if (i == start)
            return std::nullopt;
        if (exponent_negative)
            exponent = -exponent;
    }
    // The grammar must use up the whole text: "12 GB" stops at the space and "0x1F" at the x, so
    // both sort as texts.
    if (i != s.size())
        return std::nullopt;

    double number = 0;
    auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), number, std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves `number` unset, so
    // the magnitude decides: "1e400" gives 401 and is rejected, "1e-400" gives -399 and becomes
    // zero.
    if (ec == std::errc::result_out_of_range) {
        // Too large is an infinity, which does not count as a number; too small is zero.
        if (decimal_magnitude(mantissa, exponent) > 0)
            return std::nullopt;
        number = 0;
    } else if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    // Negating a zero keeps its sign, so "-0" yields -0, which compare_custom_keys tells apart
    // from +0.
    return negative ? -number : number;
}

// The numbers must not be NaN, which parse_custom_number does not return: a NaN would fail both
// tests and be ordered by its sign bit alone.
std::weak_ordering compare_custom_keys(std::optional<double> number_a, std::string_view a,
                                       std::optional<double> number_b, std::string_view b) {
    if (number_a && number_b) {
        double x = *number_a;
        double y = *number_b;
        if (x < y)
            return std::weak_ordering::less;
        if (x > y)
            return std::weak_ordering::greater;
        // Only zeros of opposite sign are left to tell apart: -0 comes first.
        return std::signbit(y) <=> std::signbit(x);
    }
    if (number_a || number_b)
        return number_a ? std::weak_ordering::less : std::weak_ordering::greater;
    return compare_text_ascii(a, b);
}

std::weak_ordering compare_custom_value(std::string_view a, std::string_view b) {
    return compare_custom_keys(parse_custom_number(a), a, parse_custom_number(b), b);
}

// ---------------------------------------------------------------- grid cells

std::optional<std::uint32_t> parse_cell_number(std::string_view text) {
    // Nothing is trimmed here, unlike in parse_custom_number, so " 5" is not a number and sorts as
    // text.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!is_digit(c))
            return std::nullopt;
        // 64 bits leave room for one digit past the limit: the largest value kept, 4294967295,
        // grows to at most 42949672959 before the check rejects it.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFF'FFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// "9" and "10" become numbers and sort as 9 before 10, while "10a" becomes text and follows both.
// The number or text field is filled only for its own kind.
CellSortKey make_cell_sort_key(std::string_view cell) {
    CellSortKey key;
    if (cell.empty())
        return key;
    if (auto number = parse_cell_number(cell)) {
        key.kind = CellSortKey::Kind::Number;
        key.number = *number;
        return key;
    }
    key.kind = CellSortKey::Kind::Text;
    key.lowered = lower_text(cell);
    return key;
}

std::weak_ordering compare_cell_keys(const CellSortKey& a, const CellSortKey& b) {
    // Relies on the declaration order of Kind: reordering its enumerators would reorder the
    // classes in the grid.
    if (a.kind != b.kind)
        return a.kind <=> b.kind;
    switch (a.kind) {
    case CellSortKey::Kind::Number:
        // Different texts can tie here: "7", "007" and "+7" all have the number 7.
        return a.number <=> b.number;
    case CellSortKey::Kind::Text:
        return compare_bytes(a.lowered, b.lowered);
    case CellSortKey::Kind::Empty:
        break;
    }
    return std::weak_ordering::equivalent;
}

// Builds both keys on every call, so a sort over many cells should prepare them once and use
// compare_cell_keys.
std::weak_ordering compare_cell_text(std::string_view a, std::string_view b) {
    return compare_cell_keys(make_cell_sort_key(a), make_cell_sort_key(b));
}

} // namespace norva
