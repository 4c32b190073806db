/*
 * Builds what the Ports dialog shows for one server. `refresh_ports_dialog` reads the server row,
 * its endpoints and the protocols its services name, has `endpoint_rows_from_records` turn the
 * endpoints into display rows, then fills in the service protocols by position. It only reads from
 * the store.
 */
#include "servers/ports_dialog.hpp"

#include "servers/server_services.hpp"

namespace norva {

std::vector<EndpointRowData> endpoint_rows_from_records(std::span<const Endpoint> endpoints,
                                                        std::string_view host) {
    // A colon marks an IPv6 address, whose own colons would run into the port: "2001:db8::1" with
    // port 22 becomes "[2001:db8::1]:22". The ssh command takes the host without brackets, because
    // its port is passed separately.
    const bool bracketed = host.find(':') != std::string_view::npos;
    std::vector<EndpointRowData> rows;
    rows.reserve(endpoints.size());
    for (const Endpoint& endpoint : endpoints) {
        std::string port = std::to_string(endpoint.port);
        std::string address =
            bracketed ? "[" + std::string(host) + "]:" + port : std::string(host) + ":" + port;
        std::string command = "ssh -p " + port + " " + std::string(host);
        // `port` is moved only now, after the address and command have been built from it.
        rows.push_back(EndpointRowData{std::move(port), std::move(address), std::move(command),
                                       endpoint.transport, endpoint.protocol, endpoint.purpose,
                                       endpoint.id});
    }
    return rows;
}

Result<PortsDialogView> refresh_ports_dialog(Store& store, std::int64_t server_id,
                                             std::int64_t editor_server_id) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT name, ip_address, ports FROM server_records "
                                            "WHERE id = ?1"));
    stmt.bind_all(server_id);
    NORVA_TRY(const bool found, stmt.step());
    if (!found)
        return fail(sql::misuse("no such server"));
    std::string name = stmt.text(0);
    const std::string ip_address = stmt.text(1);
    std::string ports = stmt.text(2);
    NORVA_TRY(const std::vector<Endpoint> endpoints, list_endpoints(store, server_id));

    PortsDialogView view;
    view.title = "Ports - " + name;
    if (editor_server_id == server_id)
        view.editor_ports_text = std::move(ports);
    NORVA_TRY(std::vector<std::string> service_protocols,
              endpoint_service_protocols(store.db(), server_id, endpoints));
    view.rows = endpoint_rows_from_records(endpoints, ip_address);
    // The index is shared safely because the protocols and the rows both hold one item per
    // endpoint, in the order of `endpoints`.
    for (std::size_t i = 0; i < view.rows.size(); ++i)
        view.rows[i].service_protocol = std::move(service_protocols[i]);
    view.host = ip_address;
    return view;
}

} // namespace norva
