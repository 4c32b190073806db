#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Text rules shared by the whole store: trimming of Unicode white space, lengths in
/// characters (Unicode scalar values), ASCII case folding and comma lists.
namespace norva::text {

/// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);
/// True when every byte is ASCII (and so the bytes are UTF-8, however they are cut up).
[[nodiscard]] bool is_ascii(std::string_view bytes);

/// Decode UTF-8 into code points; malformed bytes decode as U+FFFD one byte at a time.
[[nodiscard]] std::u32string decode(std::string_view utf8);
/// Encode code points as UTF-8.
[[nodiscard]] std::string encode(std::u32string_view code_points);
void append_utf8(std::string& out, char32_t code_point);

/// Unicode White_Space (the characters trimming removes).
[[nodiscard]] bool is_white_space(char32_t c);

/// Remove Unicode White_Space at both ends.
[[nodiscard]] std::string trim(std::string_view s);
/// Remove only ASCII blanks (U+0020) at both ends, as SQLite's trim() does.
[[nodiscard]] std::string trim_spaces(std::string_view s);
/// True when nothing is left after trimming.
[[nodiscard]] bool is_blank(std::string_view s);

/// Number of characters (Unicode scalar values); a malformed byte counts as one.
[[nodiscard]] std::size_t char_count(std::string_view s);
/// The first `n` characters.
[[nodiscard]] std::string first_chars(std::string_view s, std::size_t n);

[[nodiscard]] std::string ascii_lower(std::string_view s);
[[nodiscard]] std::string ascii_upper(std::string_view s);
/// Equal when ASCII letters are compared without regard to case (other bytes exactly).
[[nodiscard]] bool ascii_iequals(std::string_view a, std::string_view b);
/// Unicode lower case of the simple (one-to-one) mappings. For ordering keys; searches use
/// `lower_for_search`.
[[nodiscard]] std::string unicode_lower(std::string_view s);
/// The lower case every search compares: full Unicode lower-casing, locale-independent, with
/// its context rules ("ΟΔΟΣ" becomes "οδος" with a final sigma; "İ" becomes "i" and a
/// combining dot above). Lower-case both the query and the searched text with it, then look
/// for the query as a byte substring. Never fails: malformed UTF-8 is first decoded as U+FFFD
/// one byte at a time, as `decode` does.
[[nodiscard]] std::string lower_for_search(std::string_view s);

/// True for a control character: U+0000..U+001F or U+007F..U+009F.
[[nodiscard]] bool is_control(char32_t c);
/// True when the text holds any control character.
[[nodiscard]] bool has_control(std::string_view s);
/// True for a character that overrides or isolates the direction of the text around it
/// (U+202A..U+202E, U+2066..U+2069): inside a one-line text such as a name it makes the text
/// show as another ("evil.exe" between U+202E and U+202C shows as "exe.live").
[[nodiscard]] bool is_direction_control(char32_t c);
/// True when the text holds any such character.
[[nodiscard]] bool has_direction_control(std::string_view s);

/// The pieces between `separator`s, untrimmed, empty ones kept.
[[nodiscard]] std::vector<std::string> split(std::string_view s, char separator);
/// Split at commas, trim each piece, drop the empty ones (how stored tag texts are read).
[[nodiscard]] std::vector<std::string> split_tags(std::string_view s);
[[nodiscard]] std::string join(const std::vector<std::string>& parts, std::string_view separator);

/// Parse an integer of the form [+-]digits that fits a signed 64-bit value.
[[nodiscard]] bool parse_int64(std::string_view s, long long& out);

} // namespace norva::text
