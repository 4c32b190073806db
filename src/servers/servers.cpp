#include "servers/servers.hpp"

#include "base/text.hpp"
#include "servers/server_services.hpp"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <unordered_map>

namespace norva {

namespace {

constexpr const char* kServerGone = "Server is hidden or no longer exists";

/// A single-row query that found no row, reported as the connection layer reports it.
AppError no_row(const char* what) {
    return database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, what});
}

Result<std::vector<ServerRecord>> read_servers(sql::Db& db, bool hidden, std::size_t column_count) {
    // Two texts rather than a bound flag, so each can use server_records_active_idx.
    NORVA_TRY(auto stmt,
              db.prepare(hidden ? "SELECT id, name, tags, ip_address, ports, environment, status, "
                                  "purpose FROM server_records WHERE archived_at IS NOT NULL "
                                  "ORDER BY position, id"
                                : "SELECT id, name, tags, ip_address, ports, environment, status, "
                                  "purpose FROM server_records WHERE archived_at IS NULL "
                                  "ORDER BY position, id"));
    std::vector<ServerRecord> servers;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        ServerRecord& s = servers.emplace_back();
        s.id = stmt.int64(0);
        s.name = stmt.text(1);
        s.tags = text::split_tags(stmt.text(2));
        s.ip_address = stmt.text(3);
        s.ports = stmt.text(4);
        s.environment = stmt.text(5);
        s.status = stmt.text(6);
        s.purpose = stmt.text(7);
        s.custom_values.assign(column_count, std::string());
    }
    return servers;
}

/// Every value of a visible column held by a server in the given state: one query for the whole
/// list instead of one per server.
Status fill_custom_values(sql::Db& db, bool hidden, const std::vector<CustomColumn>& columns,
                          std::vector<ServerRecord>& servers) {
    if (columns.empty() || servers.empty())
        return {};
    std::unordered_map<std::int64_t, std::size_t> column_place;
    for (std::size_t i = 0; i < columns.size(); ++i)
        column_place.emplace(columns[i].id, i);
    std::unordered_map<std::int64_t, std::size_t> server_place;
    server_place.reserve(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i)
        server_place.emplace(servers[i].id, i);

    // The active servers are most of the servers, so their values are read in one pass over
    // the table, and the maps above keep those of listed servers and visible columns: joined to
    // the servers and columns in SQL, each value cost two more lookups. The hidden servers are
    // usually few: they lead (CROSS JOIN keeps SQLite to that order) and each reads its values
    // by the primary key, where a pass over the table read every value to keep a few.
    NORVA_TRY(auto stmt,
              db.prepare(hidden ? "SELECT v.server_id, v.column_id, v.value "
                                  "FROM server_records s "
                                  "CROSS JOIN server_custom_values v ON v.server_id = s.id "
                                  "WHERE s.archived_at IS NOT NULL"
                                : "SELECT server_id, column_id, value FROM server_custom_values"));
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return {};
        auto server = server_place.find(stmt.int64(0));
        auto column = column_place.find(stmt.int64(1));
        // A value of a server in the other state or of a hidden column is skipped here; so is
        // one that came in between the two reads, rather than trusted.
        if (server == server_place.end() || column == column_place.end())
            continue;
        servers[server->second].custom_values[column->second] = stmt.text(2);
    }
}

Status update_server(sql::Db& db, std::int64_t id, const ServerInput& s, const std::string& tags) {
    NORVA_CHECK(db.run("UPDATE server_records SET name = ?1, purpose = ?2, tags = ?3, "
                       "ip_address = ?4, ports = ?5, environment = ?6, status = ?7, "
                       "updated_at = CURRENT_TIMESTAMP WHERE id = ?8 AND archived_at IS NULL",
                       s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status,
                       id));
    if (db.changes() == 0)
        return fail(invalid(kServerGone));
    return {};
}

Result<std::int64_t> insert_server(sql::Db& db, const ServerInput& s, const std::string& tags) {
    NORVA_CHECK(db.run("INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
                       "environment, status, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                       "(SELECT COALESCE(MAX(position), -1) + 1 FROM server_records))",
                       s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status));
    std::int64_t id = db.last_insert_rowid();
    // Only visible columns hand their defaults to new servers; a blank default (SQL trim, so
    // spaces only) gives no row at all.
    NORVA_CHECK(db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                       "SELECT ?1, id, default_value FROM server_custom_columns "
                       "WHERE hidden_at IS NULL AND trim(default_value) <> '' "
                       "ON CONFLICT (server_id, column_id) DO NOTHING",
                       id));
    NORVA_CHECK(sync_server_services(db, id, true));
    return id;
}

/// Find the visible custom column at `place` (0-based in list order): its id and value type.
Result<std::pair<std::int64_t, std::string>> custom_column_at(sql::Db& db, std::size_t place) {
    // A place that does not fit a signed 64-bit value would wrap to a negative OFFSET, which
    // SQLite reads as no offset at all and would hand back the first column.
    constexpr auto kMaxOffset = std::numeric_limits<std::int64_t>::max();
    std::int64_t offset = place > static_cast<std::size_t>(kMaxOffset)
                              ? kMaxOffset
                              : static_cast<std::int64_t>(place);
    NORVA_TRY(auto stmt, db.prepare("SELECT id, value_type FROM server_custom_columns "
                                    "WHERE hidden_at IS NULL ORDER BY position, id "
                                    "LIMIT 1 OFFSET ?1"));
    stmt.bind_all(offset);
    NORVA_TRY(bool row, stmt.step());
    if (!row)
        return fail(no_row("no visible custom column at that place"));
    return std::pair{stmt.int64(0), stmt.text(1)};
}

Status save_custom_cell(sql::Db& db, std::int64_t server_id, std::size_t place,
                        const std::string& value) {
    NORVA_TRY(auto column, custom_column_at(db, place));
    NORVA_CHECK(validate_custom_value(column.second, value));
    // The state check and the write are one statement: a hidden or missing server gets no
    // value, the same refusal the built-in cells get through save_server.
    NORVA_CHECK(db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                       "SELECT ?1, ?2, ?3 WHERE EXISTS (SELECT 1 FROM server_records "
                       "WHERE id = ?1 AND archived_at IS NULL) "
                       "ON CONFLICT (server_id, column_id) DO UPDATE SET value = excluded.value",
                       server_id, column.first, value));
    if (db.changes() == 0)
        return fail(invalid(kServerGone));
    return {};
}

/// The stored fields of a server in any state, as an editor would hand them over; the tags
/// text is returned as stored. A missing server is a `Database` failure.
Result<std::pair<ServerInput, std::string>> read_server_input(sql::Db& db, std::int64_t server_id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT name, ip_address, ports, environment, status, "
                                    "purpose, tags FROM server_records WHERE id = ?1"));
    stmt.bind_all(server_id);
    NORVA_TRY(bool row, stmt.step());
    if (!row)
        return fail(no_row("no such server"));
    ServerInput input;
    input.name = stmt.text(0);
    input.ip_address = stmt.text(1);
    input.ports = stmt.text(2);
    input.environment = stmt.text(3);
    input.status = stmt.text(4);
    input.purpose = stmt.text(5);
    return std::pair{std::move(input), stmt.text(6)};
}

Status save_builtin_cell(Store& store, std::int64_t server_id, std::size_t field,
                         const std::string& value) {
    NORVA_TRY(auto stored, read_server_input(store.db(), server_id));
    auto& [input, tags] = stored;
    switch (field) {
    case 0:
        input.name = value;
        break;
    case 1:
        input.ip_address = value;
        break;
    case 2:
        input.ports = value;
        break;
    case 3:
        input.environment = value;
        break;
    case 4:
        input.status = value;
        break;
    case 5:
        input.purpose = value;
        break;
    default:
        tags = value;
        break;
    }
    // Untrimmed pieces, as the editor hands them over; the validator trims and drops empties.
    input.tags = text::split(tags, ',');
    // The whole server is validated again, and save_server refuses a hidden one.
    NORVA_CHECK(save_server(store, server_id, input, std::nullopt));
    return {};
}

} // namespace

Result<std::vector<ServerRecord>> list_servers(Store& store, bool hidden) {
    sql::Db& db = store.db();
    NORVA_TRY(auto columns, list_custom_columns(db));
    NORVA_TRY(auto servers, read_servers(db, hidden, columns.size()));
    NORVA_CHECK(fill_custom_values(db, hidden, columns, servers));
    return servers;
}

Result<std::int64_t> save_server(Store& store, std::optional<std::int64_t> id,
                                 const ServerInput& input,
                                 const std::optional<ResponsibilityRecord>& responsibility) {
    auto valid = validate_server(input);
    if (!valid)
        return fail(validation_failure(form_refusal(valid.error(), input.name)));
    const ServerInput& s = *valid;
    std::string tags = text::join(s.tags, ", ");

    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    std::int64_t server_id = 0;
    if (id) {
        NORVA_CHECK(update_server(db, *id, s, tags));
        server_id = *id;
    } else {
        NORVA_TRY(server_id, insert_server(db, s, tags));
    }
    NORVA_CHECK(save_asset_context(db, "server", server_id, responsibility));
    NORVA_CHECK(tx.commit());
    return server_id;
}

Status hide_server(Store& store, std::int64_t server_id) {
    return store.db().run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP, "
                          "updated_at = CURRENT_TIMESTAMP WHERE id = ?1 AND archived_at IS NULL",
                          server_id);
}

Status restore_server(Store& store, std::int64_t server_id) {
    return store.db().run("UPDATE server_records SET archived_at = NULL, "
                          "updated_at = CURRENT_TIMESTAMP "
                          "WHERE id = ?1 AND archived_at IS NOT NULL",
                          server_id);
}

Result<bool> server_is_active(sql::Db& db, std::int64_t server_id) {
    return db.query_bool("SELECT EXISTS (SELECT 1 FROM server_records "
                         "WHERE id = ?1 AND archived_at IS NULL)",
                         server_id);
}

Result<bool> server_is_active(Store& store, std::int64_t server_id) {
    return server_is_active(store.db(), server_id);
}

Status save_server_cell(Store& store, std::int64_t server_id, std::size_t field_index,
                        std::string_view value) {
    // The limit applies to the value as typed, blanks included.
    if (text::char_count(value) > kCustomValueMaxChars)
        return fail(invalid("Cell values must be 2,048 characters or fewer"));
    std::string trimmed = text::trim(value);
    if (field_index >= kFirstCustomField)
        return save_custom_cell(store.db(), server_id, field_index - kFirstCustomField, trimmed);
    return save_builtin_cell(store, server_id, field_index, trimmed);
}

AppError server_import_row_error(std::size_t row_index, ServerValidationError error) {
    return invalid("Row " + std::to_string(static_cast<unsigned long long>(row_index) + 2) + ": " +
                   server_validation_message(error));
}

} // namespace norva
