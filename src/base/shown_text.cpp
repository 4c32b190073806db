/*
 * Finds characters that make a one-line text pass for another, and rewrites texts so that they can
 * stand among others. Each text is decoded to code points first, so positions count characters,
 * not bytes. The search looks at the neighbours of a zero-width joiner or non-joiner before it
 * reports one, while the bracketed form judges each character alone. A joiner that the search lets
 * pass in an emoji sequence is therefore still spelled out by with_visible_code_points. Character
 * properties come from ICU, and no state is kept between calls.
 */
#include "base/shown_text.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/uchar.h>

namespace norva::text {

bool is_invisible_format(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;

bool is_virama(char32_t c) {
    // Canonical combining class 9 is the one Unicode gives to viramas, so no list of scripts is
    // needed.
    return u_getCombiningClass(static_cast<UChar32>(c)) == 9;
}

int joining_type(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE);
}

// What an emoji sequence may carry between a pictograph and the joiner: a variation
// selector, a skin tone, a combining mark.
bool extends_pictograph(char32_t c) {
    // ICU gives the general category as a mask with one bit set, so a single `&` tests for
    // nonspacing and enclosing marks together.
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GENERAL_CATEGORY_MASK) &
               (U_GC_MN_MASK | U_GC_ME_MASK);
}

bool is_pictograph(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

// The joiners where they change what is drawn. The rules for the Indic and Arabic scripts are
// IDNA's (RFC 5892, appendix A.1 and A.2); the emoji one is that of Unicode's emoji sequences.
bool joins_visibly(const std::u32string& chars, std::size_t at) {
    const char32_t c = chars[at];
    // Holds for both joiners, and what follows is not looked at.
    if (at > 0 && is_virama(chars[at - 1]))
        return true;
    if (c == kZeroWidthJoiner) {
        // For U+2764 U+FE0F U+200D U+1F525, `at` is 2; the walk steps back over the variation
        // selector to 1, finds the heart at 0 and the flame at 3, and the joiner passes.
        std::size_t before = at;
        while (before > 0 && extends_pictograph(chars[before - 1]))
            --before;
        return before > 0 && is_pictograph(chars[before - 1]) && at + 1 < chars.size() &&
               is_pictograph(chars[at + 1]);
    }
    // The non-joiner between a letter that joins towards it and one that joins back, with
    // transparent marks between them.
    std::size_t before = at;
    while (before > 0 && joining_type(chars[before - 1]) == U_JT_TRANSPARENT)
        --before;
    std::size_t after = at + 1;
    while (after < chars.size() && joining_type(chars[after]) == U_JT_TRANSPARENT)
        ++after;
    if (before == 0 || after == chars.size())
        return false;
    // Left and right mean earlier and later in the stored text. Two dual-joining letters pass; an
    // earlier letter that is only right-joining, such as alef, never joins onward, so a non-joiner
    // after it changes nothing.
    const int left = joining_type(chars[before - 1]);
    const int right = joining_type(chars[after]);
    return (left == U_JT_LEFT_JOINING || left == U_JT_DUAL_JOINING) &&
           (right == U_JT_RIGHT_JOINING || right == U_JT_DUAL_JOINING);
}

bool is_shown_as_code_point(char32_t c) {
    return is_control(c) || is_direction_control(c) || is_invisible_format(c);
}

} // namespace

std::optional<HiddenCharacter> find_hidden_character(std::string_view s) {
    const std::u32string chars = decode(s);
    for (std::size_t at = 0; at < chars.size(); ++at) {
        const char32_t c = chars[at];
        // Must come before the format test: direction controls are format characters too and would
        // otherwise be reported without `changes_direction`.
        if (is_direction_control(c))
            return HiddenCharacter{c, at + 1, true};
        if (!is_invisible_format(c))
            continue;
        if ((c == kZeroWidthJoiner || c == kZeroWidthNonJoiner) && joins_visibly(chars, at))
            continue;
        return HiddenCharacter{c, at + 1, false};
    }
    return std::nullopt;
}

std::string code_point_text(char32_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    // Pads to four digits and grows beyond them when needed: 7 gives "0007", 0x1F600 gives
    // "1F600".
    for (auto value = static_cast<std::uint32_t>(c); value != 0 || digits.size() < 4; value >>= 4)
        digits.insert(digits.begin(), kDigits[value & 0xF]);
    return "U+" + digits;
}

std::string hidden_character_message(std::string_view field, const HiddenCharacter& hidden) {
    return std::string(field) +
           (hidden.changes_direction ? " has a character that changes the text direction, "
                                     : " has an invisible character ") +
           code_point_text(hidden.code_point) + " at position " + std::to_string(hidden.position);
}

std::string with_visible_code_points(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) {
        if (is_shown_as_code_point(c))
            out += "[" + code_point_text(c) + "]";
        else
            append_utf8(out, c);
    }
    return out;
}

std::string isolated(std::string_view s) {
    constexpr char32_t kFirstStrongIsolate = 0x2068;
    constexpr char32_t kPopDirectionalIsolate = 0x2069;
    const std::u32string chars = decode(s);
    const bool directional = std::any_of(chars.begin(), chars.end(), [](char32_t c) {
        const auto direction = u_charDirection(static_cast<UChar32>(c));
        return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC ||
               is_direction_control(c);
    });
    if (!directional)
        return std::string(s);
    std::string out;
    // The two wrapping marks take three bytes each in UTF-8.
    out.reserve(s.size() + 8);
    append_utf8(out, kFirstStrongIsolate);
    int open_isolates = 0;
    for (char32_t c : chars) {
        if (c >= 0x2066 && c <= 0x2068) {
            ++open_isolates;
        } else if (c == kPopDirectionalIsolate) {
            // No isolate of the text itself is open here, so this mark would close the wrap.
            if (open_isolates == 0)
                continue;
            --open_isolates;
        }
        append_utf8(out, c);
    }
    // Inner isolates are closed first, so that the last mark appended is the one that ends the
    // wrap.
    for (; open_isolates > 0; --open_isolates)
        append_utf8(out, kPopDirectionalIsolate);
    append_utf8(out, kPopDirectionalIsolate);
    return out;
}

} // namespace norva::text
