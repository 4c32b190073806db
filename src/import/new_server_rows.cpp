#include "import/new_server_rows.hpp"

#include <limits>

namespace norva {
namespace {

/// Rows one insert of servers writes at most: nine parameters a row stay within the 999 any
/// SQLite build allows.
constexpr std::size_t kServersPerStatement = 100;

constexpr std::string_view kServerColumns =
    "INSERT INTO server_records (id, name, purpose, tags, ip_address, ports, environment, "
    "status, position) VALUES";
constexpr std::string_view kServerRow = "?, ?, ?, ?, ?, ?, ?, ?, ?";

/// The insert of one server, which its triggers complete.
const std::string& one_server_sql() {
    static const std::string sql = sql::rows_sql(kServerColumns, kServerRow, 1);
    return sql;
}

} // namespace

Status NewServerRows::load(std::size_t rows) {
    NORVA_TRY(const std::int64_t highest,
              m_db.query_int("SELECT coalesce(max(id), 0) FROM server_records"));
    // Past the largest id SQLite picks one at random, which could not be known beforehand.
    m_can_hold =
        highest <= std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(rows) - 1;
    m_next_id = highest + 1;
    return {};
}

std::int64_t NewServerRows::hold(const ServerInput& server, const std::string& tags,
                                 std::int64_t position) {
    m_held.push_back(HeldServer{server.name, server.purpose, tags, server.ip_address, server.ports,
                                server.environment, server.status, position});
    return m_next_id++;
}

Status NewServerRows::write_each(ServerServiceSync& services) {
    std::int64_t id = first_id();
    for (const HeldServer& held : m_held)
        NORVA_CHECK(m_db.run(one_server_sql(), id++, held.name, held.purpose, held.tags,
                             held.ip_address, held.ports, held.environment, held.status,
                             held.position));
    return sync_services(services);
}

Status NewServerRows::write_all(ServerServiceSync& services) {
    if (m_held.empty())
        return {};
    const std::int64_t first = first_id();
    NORVA_CHECK(sql::write_rows(
        m_db, m_held.size(), kServersPerStatement, 9,
        [](std::size_t rows) { return sql::rows_sql(kServerColumns, kServerRow, rows); },
        [&](sql::Stmt& stmt, int at, std::size_t row) {
            const HeldServer& held = m_held[row];
            stmt.bind(at, first + static_cast<std::int64_t>(row));
            stmt.bind(at + 1, held.name);
            stmt.bind(at + 2, held.purpose);
            stmt.bind(at + 3, held.tags);
            stmt.bind(at + 4, held.ip_address);
            stmt.bind(at + 5, held.ports);
            stmt.bind(at + 6, held.environment);
            stmt.bind(at + 7, held.status);
            stmt.bind(at + 8, held.position);
        }));
    const std::int64_t last = m_next_id - 1;
    // What the servers' insert triggers write, read from the rows just written as they read
    // the new row: a list of ports that is not one fails here as it fails there.
    NORVA_CHECK(m_db.run("INSERT INTO server_endpoints (server_id, port) "
                         "SELECT s.id, CAST(p.value AS INTEGER) FROM server_records AS s, "
                         "json_each('[' || replace(s.ports, ' ', '') || ']') AS p "
                         "WHERE s.id BETWEEN ?1 AND ?2 ORDER BY s.id, p.key",
                         first, last));
    NORVA_CHECK(m_db.run("INSERT INTO resource_history (resource_type, resource_id, action, "
                         "summary) SELECT 'server', id, 'created', 'Server added' "
                         "FROM server_records WHERE id BETWEEN ?1 AND ?2 ORDER BY id",
                         first, last));
    return sync_services(services);
}

Status NewServerRows::sync_services(ServerServiceSync& services) {
    std::int64_t id = first_id();
    for (const HeldServer& held : m_held)
        NORVA_CHECK(services.sync_added(id++, held.name, held.ip_address, held.tags));
    m_held.clear();
    return {};
}

} // namespace norva
