// The protected access accounts of inventory entries.

#include "operational/access_account.hpp"

#include "platform/credential_protection.hpp"

#include <sqlite3.h>

namespace norva {

namespace {

/// Wipe a text that held a plain secret before its memory goes back to the allocator.
void wipe_text(std::string& text) {
    platform::wipe(std::span<char>(text.data(), text.size()));
    text.clear();
}

} // namespace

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
