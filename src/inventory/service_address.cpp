/*
 * Turns a service's stored details into text for reaching it. The stored row is read and parsed,
 * an empty address may be filled from the hosting server, and build_service_url then checks the
 * port and host and composes the result by protocol. Both parsers return nothing for bad input,
 * and build_service_url turns that into a message for the user.
 */
#include "inventory/service_address.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"
#include "inventory/inventory_queries.hpp"
#include "servers/endpoints.hpp"

#include <vector>

namespace norva {

namespace {

constexpr std::string_view kPendingMessage = "Review and confirm this service before connecting";
constexpr std::string_view kPortMessage = "Choose one port from 1 to 65535 for this service";
constexpr std::string_view kHostMessage =
    "Use a server IP address or hostname without a URL, username or password";
constexpr std::string_view kNoServiceMessage = "Save and select a service first";

// Blanks, "/", "@" and "%" are not in the set, so a URL, a user name or a second word on the ssh
// command line is refused.
bool is_host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':' || c == '_';
}

} // namespace

std::optional<std::uint16_t> parse_service_port(std::string_view ports) {
    // The endpoint reader trims; a service's port text must have nothing around the number.
    if (ports != text::trim(ports))
        return std::nullopt;
    return parse_port_text(ports);
}

std::optional<std::string> parse_service_host(std::string_view address) {
    // The view below points into this copy, which therefore has to outlive it.
    const std::string trimmed = text::trim(address);
    std::string_view host = trimmed;
    // Brackets are stripped from each end on its own, so [::1] becomes ::1 and a lone [] ends up
    // empty and is refused below.
    while (host.starts_with('['))
        host.remove_prefix(1);
    while (host.ends_with(']'))
        host.remove_suffix(1);
    if (host.empty() || host.starts_with('-'))
        return std::nullopt;
    for (const char c : host)
        if (!is_host_char(c))
            return std::nullopt;
    // A colon makes the host an IPv6 address in brackets; anything else with a colon (a host
    // with its own port, a stray scheme) would come out as a different, broken address.
    if (host.find(':') != std::string_view::npos && !is_ip_address(host))
        return std::nullopt;
    return std::string(host);
}

Result<ServiceAddress> build_service_url(const Details& details) {
    if (details.pending_confirmation)
        return fail(invalid(std::string(kPendingMessage)));
    const auto port = parse_service_port(details.ports);
    if (!port)
        return fail(invalid(std::string(kPortMessage)));
    const auto host = parse_service_host(details.address);
    if (!host)
        return fail(invalid(std::string(kHostMessage)));

    const std::string port_text = std::to_string(*port);
    // A colon can only mean IPv6 here, and brackets keep its colons apart from the port's: ::1
    // with port 8080 gives [::1]:8080.
    const std::string host_and_port = host->find(':') != std::string::npos
                                          ? "[" + *host + "]:" + port_text
                                          : *host + ":" + port_text;
    const std::string protocol = text::ascii_upper(text::trim(details.protocol));
    // ssh takes the port as an option, so the host goes in bare, without the brackets used in a
    // URL.
    if (protocol == "SSH")
        return ServiceAddress{"ssh -p " + port_text + " " + *host, false};
    if (protocol == "HTTPS")
        return ServiceAddress{"https://" + host_and_port, true};
    if (protocol == "HTTP")
        return ServiceAddress{"http://" + host_and_port, true};
    // An empty or other protocol is no error; it gives plain host and port.
    return ServiceAddress{host_and_port, false};
}

Result<std::string> query_server_ip(Store& store, std::int64_t server_id) {
    return store.db().query_text("SELECT ip_address FROM server_records WHERE id = ?1", server_id);
}

Result<ServiceAddress> service_connection_address(Store& store, std::int64_t service_id) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT data FROM operational_inventory "
                                            "WHERE id = ?1 AND kind = 0 AND hidden = 0"));
    stmt.bind_all(service_id);
    NORVA_TRY(const bool found, stmt.step());
    if (!found)
        return fail(invalid(std::string(kNoServiceMessage)));
    NORVA_TRY(Details details, parse_details(stmt.text(0)));

    if (details.address.empty()) {
        NORVA_TRY(const std::vector<std::int64_t> server_ids,
                  query_entry_hosts(store.db(), service_id));
        // With no host or several there is no single address to choose, so it stays empty and
        // build_service_url refuses it.
        if (server_ids.size() == 1) {
            NORVA_TRY(details.address, query_server_ip(store, server_ids.front()));
        }
    }
    return build_service_url(details);
}

} // namespace norva
