// The protected access accounts of inventory entries.

#include "inventory/access_account.hpp"

#include "platform/credential_protection.hpp"

#include <sqlite3.h>

namespace norva {

namespace {

/// Wipe a text that held a plain secret before its memory goes back to the allocator.
void wipe_text(std::string& text) {
    platform::wipe(std::span<char>(text.data(), text.size()));
    text.clear();
}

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
    auto pair = parse_string_list(plain->view());
    plain->clear();
    if (!pair)
        return fail(pair.error());
    AccessAccount account{std::move(pair->first), platform::SecretBytes(pair->second)};
    wipe_text(pair->second);
    return account;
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
