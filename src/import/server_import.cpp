#include "import/server_import.hpp"

#include "base/text.hpp"
#include "db/row_triggers.hpp"
#include "import/import_rows.hpp"
#include "import/new_server_rows.hpp"
#include "import/server_import_rows.hpp"
#include "servers/endpoints.hpp"
#include "servers/server_services.hpp"
#include "servers/servers.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;

constexpr std::string_view kImportSummary = "Server imported from a table";
// The summaries the custom values' triggers give their history rows.
constexpr std::string_view kValueAdded = "Server custom field added";
constexpr std::string_view kValueUpdated = "Server custom field updated";
constexpr std::uint16_t kSshPort = 22;

/// The mapping's custom destinations with their ids, creating the `New` columns no column
/// answers to yet.
Result<std::vector<MappedColumn>> resolve_columns(sql::Db& db,
                                                  const std::vector<ServerImportTarget>& mapping) {
    std::set<std::int64_t> ids;
    {
        NORVA_TRY(auto stmt, db.prepare("SELECT id FROM server_custom_columns"));
        for (;;) {
            NORVA_TRY(bool row, stmt.step());
            if (!row)
                break;
            ids.insert(stmt.int64(0));
        }
    }
    std::vector<MappedColumn> out;
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        const auto& target = mapping[i];
        if (target.kind == Kind::Existing) {
            if (!ids.contains(target.column_id))
                return fail(invalid("A mapped custom column no longer exists"));
            out.push_back({i, target.column_id, {}, {}, false, false});
        } else if (target.kind == Kind::New) {
            std::string name = text::trim(target.column_name);
            NORVA_CHECK(
                db.run("INSERT INTO server_custom_columns (name, position) VALUES (?1, "
                       "(SELECT COALESCE(MAX(position), -1) + 1 FROM server_custom_columns)) "
                       "ON CONFLICT (name) DO NOTHING",
                       name));
            NORVA_TRY(auto id, find_custom_column_by_name(db, name));
            if (!id)
                return fail(sql::misuse("the new custom column was not found"));
            out.push_back({i, *id, name, {}, false, true});
        }
    }
    NORVA_TRY(auto count, count_custom_columns(db));
    if (count > kMaxCustomColumns)
        return fail(invalid("A server table can have at most " + std::to_string(kMaxCustomColumns) +
                            " custom columns"));
    std::set<std::int64_t> seen;
    for (const auto& d : out)
        if (!seen.insert(d.column_id).second)
            return fail(invalid("Each destination column can only be mapped once"));
    return out;
}

/// The value types of the visible custom columns, read once for the whole import.
Result<std::unordered_map<std::int64_t, std::string>> visible_value_types(sql::Db& db) {
    std::unordered_map<std::int64_t, std::string> types;
    NORVA_TRY(auto stmt, db.prepare("SELECT id, value_type FROM server_custom_columns "
                                    "WHERE hidden_at IS NULL"));
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        types.emplace(stmt.int64(0), stmt.text(1));
    }
    return types;
}

/// Writes the rows, holding what the whole import shares: the next position, the active
/// servers by address and the custom columns, each read once.
class ServerWriter {
  public:
    ServerWriter(sql::Db& db, std::vector<MappedColumn> destinations)
        : m_db(db), m_destinations(std::move(destinations)), m_services(db, true), m_new(db) {}

    /// Reads what the import shares; `rows` is how many rows it has.
    Status load(std::size_t rows) {
        NORVA_TRY(m_next_position, m_db.query_int("SELECT COALESCE(MAX(position), -1) + 1 "
                                                  "FROM server_records"));
        NORVA_TRY(auto stmt, m_db.prepare("SELECT id, ip_address FROM server_records "
                                          "WHERE archived_at IS NULL ORDER BY id"));
        for (;;) {
            NORVA_TRY(bool row, stmt.step());
            if (!row)
                break;
            m_active.emplace(server_address_key(stmt.text(1)), stmt.int64(0));
        }
        NORVA_TRY(m_types, visible_value_types(m_db));
        // The columns are settled before the first row (new ones start without a default),
        // so whether any column gives new servers a value is known once for the whole import.
        NORVA_TRY(const std::int64_t defaults,
                  m_db.query_int("SELECT EXISTS (SELECT 1 FROM server_custom_columns "
                                 "WHERE hidden_at IS NULL AND trim(default_value) <> '')"));
        m_has_defaults = defaults != 0;
        // A new server is held back with its row's values, unless columns give it values of
        // its own at once.
        NORVA_CHECK(m_new.load(rows));
        m_hold_new = !m_has_defaults && m_new.can_hold();
        return {};
    }

    /// Counts the address as an active server's from now on (as an inserted row is).
    void remember_active(const std::string& ip) { m_active.emplace(server_address_key(ip), 0); }

    std::optional<std::int64_t> find_active(const std::string& ip) const {
        auto it = m_active.find(server_address_key(ip));
        return it == m_active.end() ? std::nullopt : std::optional(it->second);
    }

    Result<std::int64_t> insert(const ServerInput& s, const std::string& tags) {
        if (m_hold_new) {
            const std::int64_t id = m_new.hold(s, tags, m_next_position++);
            m_active.emplace(server_address_key(s.ip_address), id);
            m_without_values.insert(id);
            return id;
        }
        NORVA_CHECK(
            m_db.run("INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
                     "environment, status, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                     s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status,
                     m_next_position++));
        std::int64_t id = m_db.last_insert_rowid();
        m_active.emplace(server_address_key(s.ip_address), id);
        if (!m_has_defaults)
            m_without_values.insert(id);
        if (m_has_defaults)
            NORVA_CHECK(m_db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                                 "SELECT ?1, id, default_value FROM server_custom_columns "
                                 "WHERE hidden_at IS NULL AND trim(default_value) <> '' "
                                 "ON CONFLICT (server_id, column_id) DO NOTHING",
                                 id));
        NORVA_CHECK(m_services.sync_added(id, s.name, s.ip_address, tags));
        return id;
    }

    Status update(std::int64_t id, const ServerInput& s, const std::string& tags) {
        // A server already written by an earlier row of the file keeps its history in the
        // order of the rows: what that row still holds back is written first.
        if (m_held_servers.contains(id))
            NORVA_CHECK(write_held());
        // The servers added before this row are written before the update's triggers write
        // its history and endpoints, as one insert each would have been.
        NORVA_CHECK(m_new.write_each(m_services));
        return m_db.run("UPDATE server_records SET name = ?1, purpose = ?2, tags = ?3, "
                        "ip_address = ?4, ports = ?5, environment = ?6, status = ?7, "
                        "updated_at = CURRENT_TIMESTAMP WHERE id = ?8",
                        s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status,
                        id);
    }

    /// Checks the row's non-empty custom values and holds them back, with the row's history
    /// entry, for `write_held`.
    Status write_custom(std::int64_t server_id, const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < m_destinations.size(); ++i) {
            if (values[i].empty())
                continue;
            const MappedColumn& d = m_destinations[i];
            auto type = m_types.find(d.column_id);
            if (type == m_types.end()) {
                if (d.created_by_name)
                    return fail(conflict("The custom column \"" + d.name +
                                         "\" is hidden; show it again before importing into it"));
                return fail(sql::misuse("a mapped custom column is hidden"));
            }
            NORVA_CHECK(validate_custom_value(type->second, values[i]));
        }
        for (std::size_t i = 0; i < m_destinations.size(); ++i)
            if (!values[i].empty())
                m_held_values.push_back({server_id, m_destinations[i].column_id, values[i]});
        m_held_order.push_back(server_id);
        m_held_servers.insert(server_id);
        if (m_held_order.size() >= kServersPerWrite)
            return write_held();
        return {};
    }

    /// Writes what the rows so far hold back: the servers they add, their pending services,
    /// then their custom values, then each row's history entry. Every statement that writes many
    /// rows keeps a journal of the pages it changes, so writing many rows with one statement copies
    /// each page once where a statement per row (or per value) copied it every time. A server's own
    /// history keeps the order one write per row gave it; only entries of different servers
    /// interleave otherwise, which no reader of the history sees (it lists one resource's
    /// entries at a time).
    ///
    /// The connection's triggers are off meanwhile: a trigger runs a program of its own for
    /// every row it fires on, which costs more than the row's own write. The history rows the
    /// custom values' triggers would add are written here instead, with the same contents and
    /// in the same order (and the new servers and the services write what theirs would).
    Status write_held() {
        NORVA_TRY(const sql::RowTriggersOff off, sql::RowTriggersOff::begin(m_db));
        NORVA_CHECK(m_new.write_all(m_services));
        NORVA_CHECK(m_services.write_held());
        NORVA_TRY(const std::vector<ValueHistory> history, value_history());
        NORVA_CHECK(sql::write_rows(m_db, m_held_values.size(), kRowsPerStatement, 3, values_sql,
                                    [&](sql::Stmt& stmt, int first, std::size_t at) {
                                        const HeldValue& held = m_held_values[at];
                                        stmt.bind(first, held.server_id);
                                        stmt.bind(first + 1, held.column_id);
                                        stmt.bind(first + 2, held.value);
                                    }));
        NORVA_CHECK(sql::write_rows(m_db, history.size(), kRowsPerStatement, 2, value_history_sql,
                                    [&](sql::Stmt& stmt, int first, std::size_t at) {
                                        stmt.bind(first, history[at].server_id);
                                        stmt.bind(first + 1, history[at].summary);
                                    }));
        for (std::size_t start = 0; start < m_held_order.size(); start += kRowsPerStatement) {
            const std::size_t rows = std::min(kRowsPerStatement, m_held_order.size() - start);
            NORVA_TRY(auto stmt, m_db.prepare(history_sql(rows)));
            stmt.bind(1, kImportSummary);
            for (std::size_t i = 0; i < rows; ++i)
                stmt.bind(2 + static_cast<int>(i), m_held_order[start + i]);
            NORVA_CHECK(stmt.run());
        }
        for (const std::int64_t server : m_held_order)
            m_without_values.erase(server);
        m_held_values.clear();
        m_held_order.clear();
        m_held_servers.clear();
        return {};
    }

  private:
    /// Rows held back before they are written: enough that a statement's journal copies
    /// each page for many rows, and that the connection switches its triggers (which makes
    /// it compile its statements again) only a few times in a large import; few enough that
    /// the import's memory stays small.
    static constexpr std::size_t kServersPerWrite = 2048;
    /// Rows one statement writes at most: three parameters a row stay within the 999 any
    /// SQLite build allows.
    static constexpr std::size_t kRowsPerStatement = 250;

    struct HeldValue {
        std::int64_t server_id;
        std::int64_t column_id;
        std::string value;
    };

    /// A history row the write of a held value adds, as the custom values' triggers add it.
    struct ValueHistory {
        std::int64_t server_id;
        std::string_view summary;
    };

    /// The history rows of the held values, in their order, found before they are written: a
    /// value a server has no value for yet is added, one that differs from the server's value
    /// updates it, and one equal to it writes no history. A server the import added without
    /// any value is not read.
    Result<std::vector<ValueHistory>> value_history() {
        std::vector<ValueHistory> history;
        history.reserve(m_held_values.size());
        std::unordered_map<std::int64_t, std::unordered_map<std::int64_t, std::string>> stored;
        for (const HeldValue& held : m_held_values) {
            if (m_without_values.contains(held.server_id)) {
                history.push_back({held.server_id, kValueAdded});
                continue;
            }
            auto [values, unread] = stored.try_emplace(held.server_id);
            if (unread) {
                NORVA_TRY(auto stmt, m_db.prepare("SELECT column_id, value FROM "
                                                  "server_custom_values WHERE server_id = ?1"));
                stmt.bind(1, held.server_id);
                for (;;) {
                    NORVA_TRY(const bool row, stmt.step());
                    if (!row)
                        break;
                    values->second.emplace(stmt.int64(0), stmt.text(1));
                }
            }
            auto [value, added] = values->second.try_emplace(held.column_id, held.value);
            if (added)
                history.push_back({held.server_id, kValueAdded});
            else if (value->second != held.value)
                history.push_back({held.server_id, kValueUpdated});
            value->second = held.value;
        }
        return history;
    }

    /// An insert of `rows` history rows of custom values, two parameters each (server,
    /// summary).
    static std::string value_history_sql(std::size_t rows) {
        return sql::rows_sql(
            "INSERT INTO resource_history (resource_type, resource_id, action, summary) VALUES",
            "'server', ?, 'updated', ?", rows);
    }

    /// An insert of `rows` custom values, three parameters each (server, column, value),
    /// written in the order given.
    static std::string values_sql(std::size_t rows) {
        return sql::rows_sql(
                   "INSERT INTO server_custom_values (server_id, column_id, value) VALUES",
                   "?, ?, ?", rows) +
               " ON CONFLICT (server_id, column_id) DO UPDATE SET value = excluded.value";
    }

    /// An insert of `rows` history entries of the import: ?1 the summary, then a server each.
    static std::string history_sql(std::size_t rows) {
        std::string sql =
            "INSERT INTO resource_history (resource_type, resource_id, action, summary) VALUES ";
        for (std::size_t i = 0; i < rows; ++i)
            sql += (i == 0 ? "('server', ?" : ", ('server', ?") + std::to_string(i + 2) +
                   ", 'updated', ?1)";
        return sql;
    }

    sql::Db& m_db;
    std::vector<MappedColumn> m_destinations;
    bool m_has_defaults = false;
    std::int64_t m_next_position = 0;
    std::unordered_map<std::string, std::int64_t> m_active; // the lowest id per address
    std::unordered_map<std::int64_t, std::string> m_types;
    /// The import adds no inventory entry but the pending services it makes.
    ServerServiceSync m_services;
    NewServerRows m_new;
    bool m_hold_new = false;
    std::vector<HeldValue> m_held_values;
    std::vector<std::int64_t> m_held_order; ///< the servers of the rows held, in row order
    std::unordered_set<std::int64_t> m_held_servers;
    /// Servers the import added without a custom value, whose held values are not written yet.
    std::unordered_set<std::int64_t> m_without_values;
};

/// Pending services the import makes for a new server: one per port, and SSH on port 22
/// when the server lists no port 22 (as `sync_server_services` adds them for a new server,
/// which no service covers yet).
std::int64_t new_server_services(const ServerInput& valid) {
    std::int64_t services = 0;
    bool has_ssh_port = false;
    for (const std::string& piece : text::split(valid.ports, ',')) {
        ++services;
        has_ssh_port = has_ssh_port || parse_port_text(piece) == kSshPort;
    }
    return has_ssh_port ? services : services + 1;
}

/// Pending services one row would make, given the rows before it; 0 for a row the import
/// refuses, skips or uses to update a server.
std::int64_t row_services(ServerWriter& writer, const ImportTable& table, std::size_t index,
                          const std::vector<ServerImportTarget>& mapping,
                          const ServerImportDefaults& defaults) {
    const ServerRowCheck check = check_server_row(table, index, mapping, {}, defaults);
    if (!check.row)
        return 0;
    const ServerInput& valid = check.row->server;
    if (writer.find_active(valid.ip_address) &&
        defaults.import_duplicate_policy != DuplicatePolicy::CreateNew)
        return 0;
    writer.remember_active(valid.ip_address);
    return new_server_services(valid);
}

/// The active servers by address, as the duplicate policy finds them (the oldest per address).
Result<std::unordered_map<std::string, ServerLabel>> active_server_labels(sql::Db& db) {
    std::unordered_map<std::string, ServerLabel> labels;
    NORVA_TRY(auto stmt, db.prepare("SELECT name, ip_address FROM server_records "
                                    "WHERE archived_at IS NULL ORDER BY id"));
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        std::string key = server_address_key(stmt.text(1));
        labels.try_emplace(std::move(key), ServerLabel{stmt.text(0), stmt.text(1)});
    }
    return labels;
}

/// What the preview says a row repeats: the active server with its address, or the first
/// earlier rows of the file with its address or its name. Only valid rows are remembered.
class PreviewRepeats {
  public:
    Status load(sql::Db& db) {
        NORVA_TRY(m_active, active_server_labels(db));
        return {};
    }

    void mark(PlannedServer& planned) {
        const std::string address = server_address_key(planned.server.ip_address);
        if (auto active = m_active.find(address); active != m_active.end())
            planned.existing = active->second;
        else if (auto earlier = m_addresses.find(address); earlier != m_addresses.end())
            planned.same_address_row = earlier->second;
        const std::string name = text::unicode_lower(planned.server.name);
        if (auto earlier = m_names.find(name); earlier != m_names.end())
            planned.same_name_row = earlier->second;
        m_addresses.try_emplace(address, planned.row);
        m_names.try_emplace(name, planned.row);
    }

  private:
    std::unordered_map<std::string, ServerLabel> m_active;
    std::unordered_map<std::string, std::size_t> m_addresses;
    std::unordered_map<std::string, std::size_t> m_names;
};

/// Every row's fate and problems, read without writing; the first `preview_rows` rows are kept
/// as they would be stored. A row claims its address for the rows after it only when it adds
/// a server, as the write does.
Result<ServerImportPlan> plan_rows(sql::Db& db, const ImportTable& table,
                                   const std::vector<ServerImportTarget>& mapping,
                                   const ServerImportDefaults& defaults, std::size_t preview_rows) {
    NORVA_CHECK(check_server_import_mapping(table, mapping, defaults));
    NORVA_TRY(const std::vector<MappedColumn> columns, read_mapped_columns(db, mapping));
    ServerWriter writer(db, {});
    NORVA_CHECK(writer.load(table.rows.size()));
    PreviewRepeats repeats;
    if (preview_rows > 0)
        NORVA_CHECK(repeats.load(db));

    ServerImportPlan plan;
    plan.rows = table.rows.size();
    plan.refused.assign(plan.rows, false);
    for (const MappedColumn& column : columns)
        plan.custom_columns.push_back(column.name);
    for (std::size_t i = 0; i < plan.rows; ++i) {
        ServerRowCheck check = check_server_row(table, i, mapping, columns, defaults);
        RowFate fate = RowFate::Refuse;
        if (check.row) {
            fate = duplicate_fate(writer.find_active(check.row->server.ip_address).has_value(),
                                  defaults.import_duplicate_policy);
            if (fate != RowFate::SkipDuplicate)
                check_custom_values(check, table, i, columns);
        } else {
            check_custom_values(check, table, i, columns);
        }
        if (!check.row) {
            fate = RowFate::Refuse;
            plan.refused[i] = true;
            ++plan.expected.skipped_invalid;
            std::ranges::move(check.problems, std::back_inserter(plan.problems));
        } else if (fate == RowFate::Add) {
            writer.remember_active(check.row->server.ip_address);
            ++plan.expected.added;
        } else if (fate == RowFate::Update) {
            ++plan.expected.updated;
        } else {
            ++plan.expected.skipped_duplicates;
        }
        if (i < preview_rows) {
            PlannedServer planned;
            planned.row = table.file_row(i);
            planned.fate = fate;
            if (check.row) {
                planned.default_name = check.row->default_name;
                planned.server = std::move(check.row->server);
                planned.custom_values = std::move(check.row->custom);
                repeats.mark(planned);
            }
            plan.preview.push_back(std::move(planned));
        }
    }
    return plan;
}

/// The write under one transaction. Without `invalid_rows` the first refused row stops the
/// import with its own message, as imports did before the whole table was checked first.
Result<ImportCounts> write_servers(Store& store, const ImportTable& table,
                                   const std::vector<ServerImportTarget>& mapping,
                                   const ServerImportDefaults& defaults,
                                   std::optional<InvalidRows> invalid_rows,
                                   const ImportProgress& progress) {
    NORVA_CHECK(check_server_import_mapping(table, mapping, defaults));
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    std::vector<bool> refused;
    if (invalid_rows) {
        NORVA_TRY(const ServerImportPlan plan, plan_rows(db, table, mapping, defaults, 0));
        if (plan.expected.skipped_invalid > 0 && *invalid_rows == InvalidRows::RefuseAll)
            return fail(invalid(import_refusal_text(plan.expected.skipped_invalid, plan.rows)));
        refused = plan.refused;
    }
    NORVA_TRY(auto destinations, resolve_columns(db, mapping));
    ServerWriter writer(db, destinations);
    NORVA_CHECK(writer.load(table.rows.size()));

    ImportRowSteps<PreparedServer> steps;
    steps.prepare = [&](std::size_t i) -> Result<std::optional<PreparedServer>> {
        if (!refused.empty() && refused[i])
            return std::optional<PreparedServer>();
        ServerRowCheck check = check_server_row(table, i, mapping, destinations, defaults);
        if (!check.row)
            return fail(std::move(*check.first_error));
        return std::move(check.row);
    };
    steps.find = [&](const PreparedServer& row) {
        return writer.find_active(row.server.ip_address);
    };
    steps.insert = [&](const PreparedServer& row) { return writer.insert(row.server, row.tags); };
    steps.update = [&](std::int64_t id, const PreparedServer& row) {
        return writer.update(id, row.server, row.tags);
    };
    steps.after = [&](std::int64_t id, const PreparedServer& row) {
        return writer.write_custom(id, row.custom);
    };
    NORVA_TRY(
        const ImportCounts counts,
        write_import_rows(table.rows.size(), defaults.import_duplicate_policy, progress, steps));
    NORVA_CHECK(writer.write_held());
    NORVA_CHECK(tx.commit());
    return counts;
}

} // namespace

Result<std::uint64_t> import_servers(Store& store, const ImportTable& table,
                                     const std::vector<ServerImportTarget>& mapping,
                                     const ServerImportDefaults& defaults,
                                     const ImportProgress& progress) {
    auto counts = write_servers(store, table, mapping, defaults, std::nullopt, progress);
    if (!counts)
        return std::unexpected(as_import_failure(std::move(counts.error())));
    return counts->written();
}

Result<ImportCounts> import_servers(Store& store, const ImportTable& table,
                                    const std::vector<ServerImportTarget>& mapping,
                                    const ServerImportDefaults& defaults, InvalidRows invalid_rows,
                                    const ImportProgress& progress) {
    return as_import_result(write_servers(store, table, mapping, defaults, invalid_rows, progress));
}

Result<ServerImportPlan> plan_server_import(Store& store, const ImportTable& table,
                                            const std::vector<ServerImportTarget>& mapping,
                                            const ServerImportDefaults& defaults,
                                            std::size_t preview_rows) {
    return as_import_result(plan_rows(store.db(), table, mapping, defaults, preview_rows));
}

Result<ServerImportRoom> measure_server_import_room(Store& store, const ImportTable& table,
                                                    const std::vector<ServerImportTarget>& mapping,
                                                    const ServerImportDefaults& defaults) {
    if (mapping.size() != table.headers.size())
        return fail(as_import_failure(invalid("Every source column needs a mapping")));
    sql::Db& db = store.db();
    NORVA_TRY(const std::int64_t entries,
              db.query_int("SELECT count(*) FROM operational_inventory"));
    ServerWriter writer(db, {});
    NORVA_CHECK(writer.load(table.rows.size()));

    ServerImportRoom room;
    room.rows = table.rows.size();
    room.free_entries = std::max<std::int64_t>(0, kPendingServiceInventoryLimit - entries);
    bool full = false;
    for (std::size_t i = 0; i < room.rows; ++i) {
        // A row the import refuses makes nothing; the import names it when it runs.
        room.services_needed += row_services(writer, table, i, mapping, defaults);
        full = full || room.services_needed > room.free_entries;
        if (!full)
            room.rows_that_fit = i + 1;
    }
    return room;
}

std::string server_import_room_text(const ServerImportRoom& room) {
    if (room.fits())
        return {};
    return "Only " + grouped_count(room.rows_that_fit) + " of " + grouped_count(room.rows) +
           " rows fit in the inventory: each port of a new server adds a pending service, and " +
           grouped_count(static_cast<std::uint64_t>(room.free_entries)) + " of its " +
           grouped_count(static_cast<std::uint64_t>(kPendingServiceInventoryLimit)) +
           " entries are free. Import fewer rows or ports.";
}

} // namespace norva
