// The protected access accounts of inventory entries.

#include "inventory/access_account.hpp"

#include "platform/credential_protection.hpp"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace norva {

namespace {

/// Append `text` as a JSON string. The buffer is sized beforehand, so it never reallocates
/// and leaves no unwiped copy behind.
void append_json_string(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const std::uint8_t byte : text) {
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(byte);
        } else if (byte < 0x20) {
            for (const char e : {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]})
                out.push_back(static_cast<std::uint8_t>(e));
        } else {
            out.push_back(byte);
        }
    }
    out.push_back('"');
}

/// Reads the plain form ["user name","secret"] straight into buffers that wipe themselves.
/// Each is sized for the whole plain text up front (a JSON string never decodes to more bytes
/// than it is written in), so no buffer grows and leaves a piece of the secret behind in a
/// block it gave up, as a general reader's growing strings and list of strings did.
class PlainPairReader {
  public:
    explicit PlainPairReader(std::string_view text) : m_text(text) {}

    /// The pair, or a `Json` error naming what is wrong with the shape.
    Result<std::pair<platform::SecretBytes, platform::SecretBytes>> read() {
        expect('[', "expected a list of two strings");
        platform::SecretBytes first = m_failed ? platform::SecretBytes() : read_string();
        expect(',', "expected exactly two strings");
        platform::SecretBytes second = m_failed ? platform::SecretBytes() : read_string();
        expect(']', "expected exactly two strings");
        skip_blanks();
        if (!m_failed && m_at != m_text.size())
            failed("text after the list");
        if (m_failed)
            return fail(json_failure(m_problem));
        return std::pair{std::move(first), std::move(second)};
    }

  private:
    void skip_blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool take(char c) {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    /// `c` after blanks, unless the text already failed.
    void expect(char c, const char* problem) {
        skip_blanks();
        if (!m_failed && !take(c))
            failed(problem);
    }
    platform::SecretBytes failed(const char* problem) {
        m_failed = true;
        m_problem = problem;
        return {};
    }

    /// Four hex digits of a \u escape.
    std::optional<char32_t> read_hex4() {
        if (m_text.size() - m_at < 4)
            return std::nullopt;
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<char32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return value;
    }

    /// The code point of a \u escape (a surrogate pair taken whole); nothing when malformed.
    std::optional<char32_t> read_code_point() {
        const std::optional<char32_t> high = read_hex4();
        if (!high || (*high >= 0xDC00 && *high <= 0xDFFF))
            return std::nullopt;
        if (*high < 0xD800 || *high > 0xDBFF)
            return high;
        if (!take('\\') || !take('u'))
            return std::nullopt;
        const std::optional<char32_t> low = read_hex4();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return std::nullopt;
        return 0x10000 + ((*high - 0xD800) << 10) + (*low - 0xDC00);
    }

    static void append_utf8(platform::SecretBytes& out, char32_t point) {
        if (point < 0x80) {
            out.push_back(static_cast<std::uint8_t>(point));
        } else if (point < 0x800) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | (point >> 6)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
        } else if (point < 0x10000) {
            out.push_back(static_cast<std::uint8_t>(0xE0 | (point >> 12)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0xF0 | (point >> 18)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((point >> 12) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((point >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (point & 0x3F)));
        }
    }

    platform::SecretBytes read_string() {
        skip_blanks();
        if (!take('"'))
            return failed("expected a string");
        platform::SecretBytes out;
        out.reserve(m_text.size());
        for (;;) {
            if (m_at >= m_text.size())
                return failed("unterminated string");
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"')
                return out;
            if (c < 0x20)
                return failed("control character in string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_at >= m_text.size())
                return failed("unterminated string");
            const char escape = m_text[m_at++];
            static constexpr std::string_view kSimple = "\"\\/bfnrt";
            static constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
            if (const std::size_t simple = kSimple.find(escape); simple != std::string_view::npos) {
                out.push_back(static_cast<std::uint8_t>(kMeant[simple]));
            } else if (escape == 'u') {
                const std::optional<char32_t> point = read_code_point();
                if (!point)
                    return failed("bad \\u escape");
                append_utf8(out, *point);
            } else {
                return failed("bad escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
    const char* m_problem = "";
};

} // namespace

Result<std::vector<std::uint8_t>> seal_access_account(const platform::SecretBytes& user_name,
                                                      const platform::SecretBytes& secret) {
    if (user_name.size() > kAccountUserNameMaxBytes || secret.size() > kAccountSecretMaxBytes)
        return fail(invalid("Username or password is too long"));
    std::vector<std::uint8_t> json;
    // Every byte escapes to at most six; brackets, quotes and the comma need seven more.
    json.reserve(6 * (user_name.size() + secret.size()) + 7);
    json.push_back('[');
    append_json_string(json, user_name.bytes());
    json.push_back(',');
    append_json_string(json, secret.bytes());
    json.push_back(']');
    platform::SecretBytes plain(std::move(json));
    platform::ProtectionResult sealed = platform::protect_credentials(plain.bytes());
    plain.clear();
    if (!sealed)
        return fail(invalid(sealed.error()));
    const auto blob = sealed->bytes();
    return std::vector<std::uint8_t>(blob.begin(), blob.end());
}

Result<AccessAccount> open_access_account(std::span<const std::uint8_t> blob) {
    platform::ProtectionResult plain = platform::unprotect_credentials(blob);
    if (!plain)
        return fail(invalid(plain.error()));
    auto pair = PlainPairReader(plain->view()).read();
    plain->clear();
    if (!pair)
        return fail(pair.error());
    // The user name's one copy outside a wiping buffer, made at its exact size.
    return AccessAccount{std::string(pair->first.view()), std::move(pair->second)};
}

Result<AccessAccount> load_credentials(Store& store, std::int64_t id) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT credentials FROM operational_inventory "
                                            "WHERE id = ?1 AND hidden = 0"));
    stmt.bind_all(id);
    NORVA_TRY(const bool row, stmt.step());
    if (!row)
        return fail(database_error(
            SqliteError{SQLITE_DONE, SQLITE_DONE, "no visible inventory entry with that id"}));
    if (stmt.is_null(0))
        return AccessAccount{};
    const std::vector<std::uint8_t> blob = stmt.blob(0);
    return open_access_account(blob);
}

} // namespace norva
