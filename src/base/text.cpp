/*
 * Reads and writes UTF-8 and builds the trimming, counting, case and splitting rules on top. Walks
 * over characters go through decode_one, so they agree that a character is one scalar value or one
 * malformed byte. Lower-casing comes in two strengths: unicode_lower maps one character at a time
 * with the C library, while lower_for_search uses ICU's full mapping and falls back to the former.
 * The only lasting state is the locale that utf8_locale makes on first use.
 */
#include "base/text.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <limits>
#include <locale.h>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

namespace norva::text {

namespace {

// Decode one scalar value at `i`; returns false (and advances one byte) on malformed input.
bool decode_one(std::string_view s, std::size_t& i, char32_t& out) {
    // The caller must make sure `i` is inside the text, because the first byte is read without a
    // check. The cast keeps bytes from 0x80 up positive where char is signed.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        out = b0;
        ++i;
        return true;
    }
    int len = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 AF would give
    // 0x2F, which is below 0x80.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte without a lead byte, or a byte that can't start a sequence.
        ++i;
        return false;
    }
    // The sequence is cut off by the end of the text. Only its first byte is consumed, so a
    // trailing E2 82 counts as two malformed bytes.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the byte that broke the sequence be read
            // again as a possible start, so an ASCII letter after a stray lead byte is kept.
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, values beyond Unicode and surrogates have well-formed bit patterns, so they
    // can be refused only once the value is complete.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    out = cp;
    i += static_cast<std::size_t>(len);
    return true;
}

// The locale is created once, shared by later calls and kept until the program ends. It is null
// when neither name is installed, so callers must test it.
locale_t utf8_locale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    char32_t cp;
    while (i < bytes.size()) {
        // Runs of ASCII, most of any import file, eight bytes at a time.
        std::uint64_t eight;
        if (bytes.size() - i >= sizeof eight) {
            // memcpy reads the eight bytes whatever their alignment. The mask picks the top bit of
            // each byte, which is clear in ASCII; the order of the bytes does not matter.
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080ull) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        // Takes a single character, after which the eight-byte test is tried again. Fewer than
        // eight remaining bytes also come here.
        if (!decode_one(bytes, i, cp))
            return false;
    }
    return true;
}

bool is_ascii(std::string_view bytes) {
    // Whole blocks at a time, which the compiler turns into vector instructions.
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= bytes.size(); i += kBlock) {
        std::uint64_t words[kBlock / 8];
        std::memcpy(words, bytes.data() + i, kBlock);
        // The words are ORed together and tested once per block, so the inner loop has no branch.
        std::uint64_t high = 0;
        for (std::uint64_t w : words)
            high |= w;
        if ((high & 0x8080808080808080ull) != 0)
            return false;
    }
    // The rest, fewer than 64 bytes: of 130 bytes, two blocks cover 128 and this loop checks 2.
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    // A character takes at least one byte, so the byte count is an upper bound and the string
    // never has to grow.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        // decode_one moves `i` forward on failure as well, so the loop ends on any input; `cp` is
        // read only when it was set.
        out.push_back(decode_one(utf8, i, cp) ? cp : U'\uFFFD');
    }
    return out;
}

// The length is chosen by range alone, so the caller must pass a scalar value. U+00B7 becomes C2
// B7: the upper bits, 2, go into the lead byte and the lower six, 0x37, into the second.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encode(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points)
        append_utf8(out, c);
    return out;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string trim(std::string_view s) {
    // Walk forward to the first non-space character, then remember where the last one ends.
    std::size_t i = 0;
    // The size of the text stands for "nothing found yet", and with `end` at 0 a text of white
    // space alone comes out empty.
    std::size_t start = s.size();
    std::size_t end = 0;
    while (i < s.size()) {
        std::size_t at = i;
        char32_t cp = 0;
        bool ok = decode_one(s, i, cp);
        // A malformed byte counts as content, so trimming never removes it. For "  a b " `start`
        // becomes 2 and `end` moves from 3 to 5, which keeps the inner space.
        if (!ok || !is_white_space(cp)) {
            if (start == s.size())
                start = at;
            end = i;
        }
    }
    if (start >= end)
        return {};
    return std::string(s.substr(start, end - start));
}

std::string trim_spaces(std::string_view s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

bool is_blank(std::string_view s) {
    // The first character that is not white space decides; nothing is copied.
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        if (!decode_one(s, i, cp) || !is_white_space(cp))
            return false;
    }
    return true;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    std::size_t i = 0;
    char32_t cp;
    while (i < s.size()) {
        // The result can be ignored, since one call advances by one character or by one malformed
        // byte.
        decode_one(s, i, cp);
        ++n;
    }
    return n;
}

// The cut falls between characters, never inside a sequence. A text with fewer than `n` characters
// is returned whole.
std::string first_chars(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    char32_t cp;
    for (std::size_t k = 0; k < n && i < s.size(); ++k)
        decode_one(s, i, cp);
    return std::string(s.substr(0, i));
}

// Bytes from 0x80 up are left alone, so the sequences of a UTF-8 text stay intact and the length
// does not change.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    // Folding ASCII letters never changes the length, so texts of different sizes can't be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string unicode_lower(std::string_view s) {
    locale_t loc = utf8_locale();
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) {
        char32_t lower = c;
        if (c < 0x80)
            lower = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
        else if (loc)
            lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
        append_utf8(out, lower);
    }
    return out;
}

std::string lower_for_search(std::string_view s) {
    // ASCII lowers to ASCII by folding A-Z alone, and most searched texts are ASCII.
    if (std::all_of(s.begin(), s.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ascii_lower(s);
    // Decoding and encoding again turns each malformed byte into U+FFFD, so the query and the
    // searched text agree on it whatever the case mapper would make of it.
    const std::string source = is_valid_utf8(s) ? std::string(s) : encode(decode(s));
    // ICU takes the length as a signed 32-bit number, so a longer text gets the one-to-one mapping
    // instead.
    if (source.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        return unicode_lower(source);
    std::string out;
    out.reserve(source.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    // "" is the root locale: the same result whatever the user's language settings.
    icu::CaseMap::utf8ToLower("", 0,
                              icu::StringPiece(source.data(), static_cast<int32_t>(source.size())),
                              sink, nullptr, status);
    // Whatever ICU had already written to `out` is dropped, and the text is mapped again from
    // `source`.
    if (U_FAILURE(status))
        return unicode_lower(source);
    return out;
}

bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool has_control(std::string_view s) {
    for (char32_t c : decode(s))
        if (is_control(c))
            return true;
    return false;
}

bool is_direction_control(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool has_direction_control(std::string_view s) {
    for (char32_t c : decode(s))
        if (is_direction_control(c))
            return true;
    return false;
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece. Searching by byte can't split a character as long as the separator is
// ASCII.
std::vector<std::string> split(std::string_view s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> split_tags(std::string_view s) {
    std::vector<std::string> tags;
    // Binds to the pieces of a temporary vector, which the range-for keeps alive until the loop
    // ends. "web, ,db" gives "web" and "db".
    for (auto& piece : split(s, ',')) {
        auto t = trim(piece);
        if (!t.empty())
            tags.push_back(std::move(t));
    }
    return tags;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// `out` is written only on success, so the caller's value survives a failure.
bool parse_int64(std::string_view s, long long& out) {
    if (s.empty())
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size())
        return false;
    // Checked before the conversion because from_chars accepts a minus sign: "+-5" would otherwise
    // lose its plus and be read as -5.
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // from_chars takes the minus sign itself, but not a plus sign.
    std::string digits = negative ? "-" + std::string(s.substr(i)) : std::string(s.substr(i));
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reports values out of range. 9223372036854775807 is accepted and one more is not, while
    // -9223372036854775808 still fits because the sign is converted together with the digits.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return false;
    out = value;
    return true;
}

} // namespace norva::text
