#include "servers/server_services.hpp"

#include "base/json_records.hpp"
#include "base/text.hpp"
#include "db/row_triggers.hpp"
#include "servers/endpoints.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace norva {

namespace {

constexpr std::string_view kInventoryLimitMessage =
    "Inventory is limited to 5000 records; no server or port changes were saved";
/// Characters of the server name kept in a pending service's name.
constexpr std::size_t kServiceNameServerChars = 110;
constexpr std::uint16_t kSshPort = 22;

struct Candidate {
    std::uint16_t port = 0;
    std::string transport;
    std::string protocol;
    std::string purpose;
};

/// True when a comma-separated ports text lists `port`, compared by value: "+22", "022" and
/// " 22" all name port 22, while "220" does not.
bool ports_list_port(std::string_view ports, std::uint16_t port) {
    for (const std::string& piece : text::split(ports, ','))
        if (parse_port_text(piece) == port)
            return true;
    return false;
}

/// The transport a pending service made for the candidate is given: a plain port 22 is SSH,
/// which runs over TCP.
std::string service_transport(const Candidate& candidate) {
    return candidate.transport == "Unspecified" && candidate.port == kSshPort ? std::string("TCP")
                                                                              : candidate.transport;
}

/// A service covers a candidate when it lists the port and its transport is loose or matches.
/// Matching the transport the candidate's own service would get keeps a plain port 22, whose
/// service is stored as TCP, from getting another SSH service at every later sync.
bool covers(const std::string& ports, const std::string& transport, const Candidate& candidate) {
    if (!ports_list_port(ports, candidate.port))
        return false;
    return transport.empty() || transport == "Unspecified" || transport == candidate.transport ||
           transport == service_transport(candidate);
}

Result<std::vector<Candidate>> read_candidates(sql::Db& db, std::int64_t server_id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT port, transport, protocol, purpose "
                                    "FROM server_endpoints WHERE server_id = ?1 ORDER BY id"));
    stmt.bind_all(server_id);
    std::vector<Candidate> candidates;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        candidates.push_back(Candidate{static_cast<std::uint16_t>(stmt.int64(0)), stmt.text(1),
                                       stmt.text(2), stmt.text(3)});
    }
    return candidates;
}

/// Rows one statement of `write_held` writes at most: three parameters a row stay within the
/// 999 any SQLite build allows.
constexpr std::size_t kHeldRowsPerStatement = 250;

std::string candidate_label(const Candidate& candidate) {
    const std::string protocol = text::ascii_upper(text::trim(candidate.protocol));
    if (!protocol.empty())
        return protocol;
    return candidate.port == kSshPort ? "SSH" : "";
}

} // namespace

Result<std::vector<std::string>> endpoint_service_protocols(sql::Db& db, std::int64_t server_id,
                                                            std::span<const Endpoint> endpoints) {
    std::vector<std::string> protocols(endpoints.size());
    if (std::ranges::all_of(endpoints, [](const Endpoint& e) { return !e.protocol.empty(); }))
        return protocols;
    NORVA_TRY(auto stmt, db.prepare("SELECT coalesce(json_extract(i.data, '$.ports'), ''), "
                                    "coalesce(json_extract(i.data, '$.transport'), ''), "
                                    "coalesce(json_extract(i.data, '$.protocol'), '') "
                                    "FROM operational_inventory AS i "
                                    "JOIN operational_hosts AS h ON h.inventory_id = i.id "
                                    "WHERE h.server_id = ?1 AND i.kind = 0 ORDER BY i.id"));
    stmt.bind_all(server_id);
    struct Service {
        std::string ports;
        std::string transport;
        std::string protocol;
    };
    std::vector<Service> services;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        std::string protocol = text::ascii_upper(text::trim(stmt.text(2)));
        if (!protocol.empty())
            services.push_back(Service{stmt.text(0), stmt.text(1), std::move(protocol)});
    }
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        const Endpoint& endpoint = endpoints[i];
        if (!endpoint.protocol.empty())
            continue;
        // Either side may leave the transport open: a port listed as "Unspecified" is the
        // port of a service stored as TCP.
        const auto loose = [](const std::string& transport) {
            return transport.empty() || transport == "Unspecified";
        };
        const auto covering = std::ranges::find_if(services, [&](const Service& service) {
            return ports_list_port(service.ports, endpoint.port) &&
                   (loose(service.transport) || loose(endpoint.transport) ||
                    service.transport == endpoint.transport);
        });
        if (covering != services.end())
            protocols[i] = covering->protocol;
    }
    return protocols;
}

Status sync_server_services(sql::Db& db, std::int64_t server_id, bool add_ssh_default) {
    return ServerServiceSync(db).sync(server_id, add_ssh_default);
}

/// The services (hidden ones included) hosted on the server, read once: the loop of
/// `add_services` adds each service it creates, so later candidates see it without another
/// query.
Result<std::vector<ServerServiceSync::HostedService>>
ServerServiceSync::read_hosted_services(std::int64_t server_id) {
    NORVA_TRY(auto stmt, m_db.prepare("SELECT coalesce(json_extract(i.data, '$.ports'), ''), "
                                      "coalesce(json_extract(i.data, '$.transport'), '') "
                                      "FROM operational_inventory AS i "
                                      "JOIN operational_hosts AS h ON h.inventory_id = i.id "
                                      "WHERE h.server_id = ?1 AND i.kind = 0"));
    stmt.bind_all(server_id);
    std::vector<HostedService> services;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        services.push_back(HostedService{stmt.text(0), stmt.text(1)});
    }
    return services;
}

/// The server's own fields, whatever its state; a missing server is a `Database` failure.
Result<ServerServiceSync::Server> ServerServiceSync::read_server(std::int64_t server_id) {
    NORVA_TRY(auto stmt, m_db.prepare("SELECT name, ip_address, tags, archived_at IS NOT NULL "
                                      "FROM server_records WHERE id = ?1"));
    stmt.bind_all(server_id);
    NORVA_TRY(const bool found, stmt.step());
    if (!found)
        return fail(sql::misuse("no server with id " + std::to_string(server_id)));
    return Server{stmt.text(0), stmt.text(1), stmt.text(2), stmt.int64(3) != 0};
}

Status ServerServiceSync::sync(std::int64_t server_id, bool add_ssh_default) {
    NORVA_TRY(const Server server, read_server(server_id));
    NORVA_TRY(std::vector<HostedService> services, read_hosted_services(server_id));
    return add_services(server_id, server, add_ssh_default, std::move(services));
}

Status ServerServiceSync::sync_added(std::int64_t server_id, const std::string& name,
                                     const std::string& ip_address, const std::string& tags) {
    if (!m_last_hosted_server) {
        NORVA_TRY(m_last_hosted_server,
                  m_db.query_int("SELECT coalesce(max(server_id), 0) FROM operational_hosts"));
    }
    // From the first call on, services are hosted on a server only by its own sync: one
    // hosted before that lies on an id no higher than the highest hosting one then.
    std::vector<HostedService> services;
    if (server_id <= *m_last_hosted_server) {
        NORVA_TRY(services, read_hosted_services(server_id));
    }
    return add_services(server_id, Server{name, ip_address, tags, false}, true,
                        std::move(services));
}

Status ServerServiceSync::add_services(std::int64_t server_id, const Server& server,
                                       bool add_ssh_default, std::vector<HostedService> services) {
    sql::Db& db = m_db;
    NORVA_TRY(std::vector<Candidate> candidates, read_candidates(db, server_id));
    if (add_ssh_default) {
        bool has_ssh_port = false;
        for (const Candidate& c : candidates)
            has_ssh_port = has_ssh_port || c.port == kSshPort;
        if (!has_ssh_port)
            candidates.push_back(Candidate{kSshPort, "TCP", "SSH", "ssh"});
    }

    const std::string name_prefix = text::first_chars(server.name, kServiceNameServerChars);

    for (const Candidate& candidate : candidates) {
        bool covered = false;
        for (const HostedService& service : services)
            covered = covered || covers(service.ports, service.transport, candidate);
        if (covered)
            continue;

        if (!m_entries) {
            NORVA_TRY(m_entries, db.query_int("SELECT count(*) FROM operational_inventory"));
        }
        if (*m_entries >= kPendingServiceInventoryLimit)
            return fail(invalid(std::string(kInventoryLimitMessage)));

        const std::string label = candidate_label(candidate);
        const std::string port_text = std::to_string(candidate.port);
        Details details;
        details.name = name_prefix + " - " + (label.empty() ? "Port " + port_text : label);
        details.address = server.ip_address;
        details.ports = port_text;
        details.tags = server.tags;
        details.notes = candidate.purpose.empty() && candidate.port == kSshPort ? std::string("ssh")
                                                                                : candidate.purpose;
        details.protocol = label;
        details.transport = service_transport(candidate);
        details.pending_confirmation = true;

        m_held.push_back(HeldService{serialize_details(details), server.hidden, server_id});
        if (!m_hold_writes)
            NORVA_CHECK(write_held());
        ++*m_entries;
        services.push_back(HostedService{details.ports, details.transport});
    }
    return {};
}

Status ServerServiceSync::write_held() {
    if (m_held.empty())
        return {};
    // Nothing else adds entries while services are held (see the class), so the ids each
    // insert would have taken, one more than the highest, are known before the first.
    NORVA_TRY(const std::int64_t first_id,
              m_db.query_int("SELECT coalesce(max(id), 0) + 1 FROM operational_inventory"));
    const std::int64_t last_id = first_id + static_cast<std::int64_t>(m_held.size()) - 1;
    if (!m_hold_writes) {
        NORVA_CHECK(write_entries(first_id, false));
        NORVA_CHECK(write_hosts(first_id));
    } else {
        // The writes the triggers of the entries and hosts would make, each with one statement
        // for all the services held: they stamp the entry as they create it (the stamps are
        // written with the entry here), file its history, link it to its server with the
        // link's history, and clear the confirmation of what it is hosted on.
        NORVA_TRY(const sql::RowTriggersOff off, sql::RowTriggersOff::begin(m_db));
        NORVA_TRY(const std::int64_t links_before,
                  m_db.query_int("SELECT coalesce(max(id), 0) FROM resource_links"));
        NORVA_CHECK(write_entries(first_id, true));
        NORVA_CHECK(m_db.run("INSERT INTO resource_history (resource_type, resource_id, action, "
                             "summary) SELECT 'service', id, 'created', 'Service added' "
                             "FROM operational_inventory WHERE id BETWEEN ?1 AND ?2 ORDER BY id",
                             first_id, last_id));
        NORVA_CHECK(write_hosts(first_id));
        // A new entry's own confirmation is empty already.
        NORVA_CHECK(m_db.run("UPDATE asset_context SET verified_at = NULL, verified_by = '' "
                             "WHERE resource_type IN ('service', 'domain') "
                             "AND resource_id BETWEEN ?1 AND ?2",
                             first_id, last_id));
        // A link already made on an id is kept as it is, without history (as the hosts'
        // trigger leaves it); every link made now has an id past the highest before.
        NORVA_CHECK(m_db.run("INSERT OR IGNORE INTO resource_links "
                             "(source_type, source_id, target_type, target_id, relation_type) "
                             "SELECT 'service', inventory_id, 'server', server_id, 'hosted_on' "
                             "FROM operational_hosts WHERE inventory_id BETWEEN ?1 AND ?2 "
                             "ORDER BY inventory_id, server_id",
                             first_id, last_id));
        NORVA_CHECK(
            m_db.run("INSERT INTO resource_history (resource_type, resource_id, action, summary) "
                     "SELECT CASE e.side WHEN 0 THEN l.source_type ELSE l.target_type END, "
                     "CASE e.side WHEN 0 THEN l.source_id ELSE l.target_id END, 'linked', "
                     "'Relationship added: ' || l.relation_type "
                     "FROM resource_links AS l, (SELECT 0 AS side UNION ALL SELECT 1) AS e "
                     "WHERE l.id > ?1 ORDER BY l.id, e.side",
                     links_before));
    }
    m_held.clear();
    return {};
}

Status ServerServiceSync::write_entries(std::int64_t first_id, bool stamped) {
    const std::string_view head =
        stamped ? "INSERT INTO operational_inventory (id, kind, data, hidden, created_at, "
                  "updated_at) VALUES"
                : "INSERT INTO operational_inventory (id, kind, data, hidden) VALUES";
    const std::string_view row =
        stamped ? "?, 0, ?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP" : "?, 0, ?, ?";
    return sql::write_rows(
        m_db, m_held.size(), kHeldRowsPerStatement, 3,
        [&](std::size_t rows) { return sql::rows_sql(head, row, rows); },
        [&](sql::Stmt& stmt, int first, std::size_t at) {
            const HeldService& held = m_held[at];
            stmt.bind(first, first_id + static_cast<std::int64_t>(at));
            stmt.bind(first + 1, held.data);
            stmt.bind(first + 2, held.hidden ? 1 : 0);
        });
}

Status ServerServiceSync::write_hosts(std::int64_t first_id) {
    return sql::write_rows(
        m_db, m_held.size(), kHeldRowsPerStatement, 2,
        [](std::size_t rows) {
            return sql::rows_sql("INSERT INTO operational_hosts (inventory_id, server_id) VALUES",
                                 "?, ?", rows);
        },
        [&](sql::Stmt& stmt, int first, std::size_t at) {
            stmt.bind(first, first_id + static_cast<std::int64_t>(at));
            stmt.bind(first + 1, m_held[at].server_id);
        });
}

} // namespace norva
