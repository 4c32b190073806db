#include "base/json_records.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace norva {

namespace {

// ---------------------------------------------------------------------------------------------
// Writing. Done by hand because the stored texts must be byte-exact: the solidus, U+007F and
// non-ASCII characters are written unescaped, control characters as \b \t \n \f \r or \u00xx,
// each malformed byte as one U+FFFD (as `text::decode` reads it) and a float as the shortest
// text of that float. A general serializer gets the last two wrong: nlohmann's, for one, turns
// a truncated sequence ("\xE2\x82") into a single U+FFFD and writes 160.0f as "160.0".

void write_string(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Copy a well-formed sequence as it is; a malformed byte becomes U+FFFD, so the
            // writer never produces a text its own reader refuses.
            std::size_t len = (c & 0xE0) == 0xC0   ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 1;
            if (len > 1 && i + len <= s.size() && text::is_valid_utf8(s.substr(i, len))) {
                out.append(s.substr(i, len));
                i += len;
            } else {
                out += "\xEF\xBF\xBD";
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 0x08:
            out += "\\b";
            break;
        case 0x09:
            out += "\\t";
            break;
        case 0x0A:
            out += "\\n";
            break;
        case 0x0C:
            out += "\\f";
            break;
        case 0x0D:
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0x0F]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    out.push_back('"');
}

void write_key(std::string& out, std::string_view key, bool first) {
    if (!first)
        out.push_back(',');
    write_string(out, key);
    out.push_back(':');
}

// The string members of a record, in stored key order, and whether a reader needs them.
template <typename Record> struct TextField {
    std::string_view key;
    std::string Record::*member;
    bool required;
};

constexpr std::array<TextField<Details>, 14> kDetailsText{{
    {"name", &Details::name, true},
    {"address", &Details::address, true},
    {"version", &Details::version, true},
    {"ports", &Details::ports, true},
    {"parent", &Details::parent, true},
    {"registrar", &Details::registrar, true},
    {"registered", &Details::registered, true},
    {"expires", &Details::expires, true},
    {"cdn", &Details::cdn, true},
    {"business", &Details::business, false},
    {"tags", &Details::tags, true},
    {"notes", &Details::notes, true},
    {"protocol", &Details::protocol, false},
    {"transport", &Details::transport, false},
}};
constexpr std::string_view kPendingKey = "pending_confirmation";

// `documentation_state` sits between `documentation` and `source` in the stored order.
constexpr std::array<TextField<AssetContext>, 5> kContextText{{
    {"owner", &AssetContext::owner, false},
    {"backup_contact", &AssetContext::backup_contact, false},
    {"environment", &AssetContext::environment, false},
    {"documentation", &AssetContext::documentation, false},
    {"source", &AssetContext::source, false},
}};
constexpr std::string_view kStateKey = "documentation_state";

// ---------------------------------------------------------------------------------------------
// Reading. A small pull parser over RFC 8259 text: the records hold only scalars and the
// lists only scalars, so no tree is built, and a repeated key is seen as it is read (which a
// general-purpose parser would silently resolve to one of the values).
//
// A library's event (SAX) reader would not make this shorter. nlohmann's, compared with this
// one over generated texts, takes a NUL byte for the end of the text (so `[]\0x` passes),
// skips a byte-order mark, reports an integer without its text (so "-0" loses its sign) and a
// fraction's text with the decimal point of the process's LC_NUMERIC, ',' in many user locales.
// Each of those needs a guard around it. And the access-account pair could not go through it
// at all: it keeps its own copies of every token and quotes a bad token in its error text,
// out of reach of the wiping the secret needs, so this string reader would stay regardless.

class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<std::string> error() const { return m_error; }
    bool failed() const { return m_error.has_value(); }

    void fail_with(std::string message) {
        if (!m_error)
            m_error = std::move(message) + " at offset " + std::to_string(m_pos);
    }

    void skip_ws() {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    // The next significant character, or '\0' at the end. A NUL byte in the text reads as
    // '\0' too; no token begins with it, and `expect_end` tells the two apart.
    char peek() {
        skip_ws();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    bool consume(char c) {
        if (peek() != c) {
            fail_with(std::string("expected '") + c + "'");
            return false;
        }
        ++m_pos;
        return true;
    }

    // True when the next token is `c`, which is then consumed.
    bool accept(char c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    void expect_end() {
        skip_ws();
        if (!failed() && m_pos < m_text.size())
            fail_with("unexpected text after the value");
    }

    std::optional<std::string> read_string() {
        if (!consume('"'))
            return std::nullopt;
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size()) {
                fail_with("unterminated string");
                return std::nullopt;
            }
            auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20) {
                fail_with("control character in string");
                return std::nullopt;
            }
            if (c != '\\') {
                // The whole text was checked to be UTF-8 up front, so bytes copy as they are.
                out.push_back(static_cast<char>(c));
                ++m_pos;
                continue;
            }
            ++m_pos;
            if (!read_escape(out))
                return std::nullopt;
        }
    }

    std::optional<bool> read_bool() {
        skip_ws();
        if (m_text.substr(m_pos).starts_with("true")) {
            m_pos += 4;
            return true;
        }
        if (m_text.substr(m_pos).starts_with("false")) {
            m_pos += 5;
            return false;
        }
        fail_with("expected true or false");
        return std::nullopt;
    }

    // A number token as written, checked against the JSON grammar.
    struct Number {
        std::string_view lexeme;
        bool integral; // no fraction and no exponent
    };

    std::optional<Number> read_number() {
        skip_ws();
        std::size_t start = m_pos;
        auto digit_at = [&](std::size_t k) {
            return k < m_text.size() && m_text[k] >= '0' && m_text[k] <= '9';
        };
        auto digits = [&] {
            std::size_t from = m_pos;
            while (digit_at(m_pos))
                ++m_pos;
            return m_pos > from;
        };
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '0') {
            ++m_pos;
        } else if (!digits()) {
            fail_with("expected a number");
            return std::nullopt;
        }
        bool integral = true;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            integral = false;
            if (!digits()) {
                fail_with("expected digits after the decimal point");
                return std::nullopt;
            }
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            integral = false;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (!digits()) {
                fail_with("expected digits in the exponent");
                return std::nullopt;
            }
        }
        return Number{m_text.substr(start, m_pos - start), integral};
    }

  private:
    std::optional<unsigned> read_hex4() {
        if (m_pos + 4 > m_text.size()) {
            fail_with("short \\u escape");
            return std::nullopt;
        }
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            char c = m_text[m_pos++];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else {
                fail_with("bad hexadecimal digit in \\u escape");
                return std::nullopt;
            }
            value = value * 16 + d;
        }
        return value;
    }

    // After a backslash: one escape, appended as UTF-8.
    bool read_escape(std::string& out) {
        if (m_pos >= m_text.size()) {
            fail_with("unterminated escape");
            return false;
        }
        char c = m_text[m_pos++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            fail_with("unknown escape");
            return false;
        }
        auto unit = read_hex4();
        if (!unit)
            return false;
        char32_t cp = *unit;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            fail_with("unpaired low surrogate");
            return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (!m_text.substr(m_pos).starts_with("\\u")) {
                fail_with("unpaired high surrogate");
                return false;
            }
            m_pos += 2;
            auto low = read_hex4();
            if (!low)
                return false;
            if (*low < 0xDC00 || *low > 0xDFFF) {
                fail_with("unpaired high surrogate");
                return false;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
        }
        text::append_utf8(out, cp);
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::optional<std::string> m_error;
};

std::unexpected<AppError> json_error(const Reader& reader) {
    return fail(json_failure(reader.error().value_or("invalid JSON")));
}

// Walk the members of an object. `on_member(key)` reads the value and returns false to stop.
// Repeated keys are refused here, before the value is looked at.
template <typename OnMember> bool read_object(Reader& reader, OnMember on_member) {
    if (!reader.consume('{'))
        return false;
    std::vector<std::string> seen;
    if (reader.accept('}'))
        return true;
    do {
        auto key = reader.read_string();
        if (!key || !reader.consume(':'))
            return false;
        for (const auto& k : seen)
            if (k == *key) {
                reader.fail_with("repeated key \"" + *key + "\"");
                return false;
            }
        seen.push_back(*key);
        if (!on_member(*key))
            return false;
    } while (reader.accept(','));
    return reader.consume('}');
}

// Walk the elements of an array; `on_element()` reads one and returns false to stop.
template <typename OnElement> bool read_array(Reader& reader, OnElement on_element) {
    if (!reader.consume('['))
        return false;
    if (reader.accept(']'))
        return true;
    do {
        if (!on_element())
            return false;
    } while (reader.accept(','));
    return reader.consume(']');
}

// Checks shared by every reader before any token is looked at.
bool precheck(Reader& reader, std::string_view text) {
    if (!text::is_valid_utf8(text)) {
        reader.fail_with("text is not valid UTF-8");
        return false;
    }
    return true;
}

// Whether a number token whose value is outside even the double range lies below it: its
// decimal order of magnitude (digits before the point, or minus the zeros after it, plus the
// exponent) is negative. `lexeme` has passed the JSON grammar.
bool below_double_range(std::string_view lexeme) {
    if (lexeme.starts_with('-'))
        lexeme.remove_prefix(1);
    const std::size_t mantissa_end = std::min(lexeme.find_first_of("eE"), lexeme.size());
    const std::string_view mantissa = lexeme.substr(0, mantissa_end);
    // Saturated well beyond any order of magnitude that matters here.
    constexpr long long kCap = 1'000'000'000'000LL;
    long long order;
    if (mantissa.starts_with('0')) {
        const std::size_t nonzero = mantissa.find_first_not_of("0.");
        order = nonzero == std::string_view::npos ? 0 : -static_cast<long long>(nonzero - 1);
    } else {
        order = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size())) - 1;
    }
    long long exponent = 0;
    std::string_view rest = lexeme.substr(mantissa_end);
    bool negative_exponent = false;
    if (!rest.empty()) {
        rest.remove_prefix(1);
        negative_exponent = rest.starts_with('-');
        if (rest.starts_with('-') || rest.starts_with('+'))
            rest.remove_prefix(1);
        for (char c : rest)
            exponent = std::min(kCap, exponent * 10 + (c - '0'));
    }
    return order + (negative_exponent ? -exponent : exponent) < 0;
}

// A JSON number as a single-precision value, rounded once from its text (rounding through a
// double first can land on a different float). Magnitudes beyond the float range are refused;
// values too small for it become zero (or the nearest subnormal), as a conversion would.
std::optional<float> to_float(std::string_view lexeme) {
    const char* first = lexeme.data();
    const char* last = first + lexeme.size();
    float f = 0;
    auto [ptr, ec] = std::from_chars(first, last, f);
    if (ec == std::errc() && ptr == last)
        return f;
    if (ec != std::errc::result_out_of_range)
        return std::nullopt;
    double d = 0;
    auto [dptr, dec] = std::from_chars(first, last, d);
    bool negative = lexeme.starts_with('-');
    if (dec == std::errc() && dptr == last)
        return std::fabs(d) < 1.0 ? std::optional<float>(static_cast<float>(d)) : std::nullopt;
    if (dec == std::errc::result_out_of_range && below_double_range(lexeme))
        return negative ? -0.0f : 0.0f;
    return std::nullopt;
}

} // namespace

std::string serialize_details(const Details& details) {
    std::string out = "{";
    bool first = true;
    for (const auto& field : kDetailsText) {
        write_key(out, field.key, first);
        write_string(out, details.*field.member);
        first = false;
    }
    write_key(out, kPendingKey, false);
    out += details.pending_confirmation ? "true" : "false";
    out.push_back('}');
    return out;
}

std::string serialize_asset_context(const AssetContext& context) {
    std::string out = "{";
    for (std::size_t i = 0; i < 4; ++i) {
        write_key(out, kContextText[i].key, i == 0);
        write_string(out, context.*kContextText[i].member);
    }
    write_key(out, kStateKey, false);
    out += std::to_string(context.documentation_state);
    write_key(out, kContextText[4].key, false);
    write_string(out, context.*kContextText[4].member);
    out.push_back('}');
    return out;
}

std::string serialize_bool_list(const std::vector<bool>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            out.push_back(',');
        out += items[i] ? "true" : "false";
    }
    out.push_back(']');
    return out;
}

std::string serialize_id_list(std::span<const std::int64_t> ids) {
    std::string list = "[";
    for (const std::int64_t id : ids) {
        if (list.size() > 1)
            list += ',';
        list += std::to_string(id);
    }
    return list + ']';
}

std::string serialize_number_list(const std::vector<float>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            out.push_back(',');
        float v = items[i];
        if (!std::isfinite(v)) {
            // JSON has no spelling for these; null keeps the text valid JSON, and the reader
            // refuses it, so a loader falls back to its defaults.
            out += "null";
            continue;
        }
        // Shortest text that reads back as the same float.
        char buffer[32];
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        out.append(buffer, ptr);
    }
    out.push_back(']');
    return out;
}

Result<Details> parse_details(std::string_view text) {
    Reader reader(text);
    if (!precheck(reader, text))
        return json_error(reader);
    Details details;
    std::array<bool, kDetailsText.size()> present{};
    bool ok = read_object(reader, [&](const std::string& key) {
        if (key == kPendingKey) {
            auto value = reader.read_bool();
            if (!value)
                return false;
            details.pending_confirmation = *value;
            return true;
        }
        for (std::size_t i = 0; i < kDetailsText.size(); ++i) {
            if (key != kDetailsText[i].key)
                continue;
            auto value = reader.read_string();
            if (!value)
                return false;
            details.*kDetailsText[i].member = std::move(*value);
            present[i] = true;
            return true;
        }
        reader.fail_with("unknown key \"" + key + "\"");
        return false;
    });
    if (ok)
        reader.expect_end();
    if (!ok || reader.failed())
        return json_error(reader);
    for (std::size_t i = 0; i < kDetailsText.size(); ++i)
        if (kDetailsText[i].required && !present[i])
            return fail(json_failure("missing key \"" + std::string(kDetailsText[i].key) + "\""));
    return details;
}

Result<AssetContext> parse_asset_context(std::string_view text) {
    Reader reader(text);
    if (!precheck(reader, text))
        return json_error(reader);
    AssetContext context;
    bool ok = read_object(reader, [&](const std::string& key) {
        if (key == kStateKey) {
            auto number = reader.read_number();
            if (!number)
                return false;
            std::int32_t state = 0;
            const char* first = number->lexeme.data();
            const char* last = first + number->lexeme.size();
            auto [ptr, ec] = std::from_chars(first, last, state);
            if (!number->integral || ec != std::errc() || ptr != last) {
                reader.fail_with("documentation_state must be a 32-bit integer");
                return false;
            }
            context.documentation_state = state;
            return true;
        }
        for (const auto& field : kContextText) {
            if (key != field.key)
                continue;
            auto value = reader.read_string();
            if (!value)
                return false;
            context.*field.member = std::move(*value);
            return true;
        }
        reader.fail_with("unknown key \"" + key + "\"");
        return false;
    });
    if (ok)
        reader.expect_end();
    if (!ok || reader.failed())
        return json_error(reader);
    return context;
}

Result<std::vector<bool>> parse_bool_list(std::string_view text) {
    Reader reader(text);
    if (!precheck(reader, text))
        return json_error(reader);
    std::vector<bool> items;
    bool ok = read_array(reader, [&] {
        auto value = reader.read_bool();
        if (!value)
            return false;
        items.push_back(*value);
        return true;
    });
    if (ok)
        reader.expect_end();
    if (!ok || reader.failed())
        return json_error(reader);
    return items;
}

Result<std::vector<float>> parse_number_list(std::string_view text) {
    Reader reader(text);
    if (!precheck(reader, text))
        return json_error(reader);
    std::vector<float> items;
    bool ok = read_array(reader, [&] {
        auto number = reader.read_number();
        if (!number)
            return false;
        auto value = to_float(number->lexeme);
        if (!value) {
            reader.fail_with("number out of single-precision range");
            return false;
        }
        items.push_back(*value);
        return true;
    });
    if (ok)
        reader.expect_end();
    if (!ok || reader.failed())
        return json_error(reader);
    return items;
}

} // namespace norva
