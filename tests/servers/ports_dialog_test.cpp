#include "servers/ports_dialog.hpp"

#include "servers/server_services.hpp"

#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

class PortsDialogTest : public test::OperationsFixture {};

TEST_F(PortsDialogTest, ListsEndpointsWithAddressAndCommand) {
    const auto server = add_server("edge", "10.0.0.9", "web", false, "443, 22");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "22", "UDP", "", "dns over"));
    auto view = refresh_ports_dialog(store(), server, 0);
    ASSERT_TRUE(view) << error_message(view.error());
    EXPECT_EQ(view->title, "Ports - edge");
    EXPECT_FALSE(view->editor_ports_text);
    ASSERT_EQ(view->rows.size(), 3u);
    const EndpointRowData& udp = view->rows[0];
    EXPECT_EQ(udp.port, "22");
    EXPECT_EQ(udp.transport, "UDP");
    EXPECT_EQ(udp.purpose, "dns over");
    EXPECT_EQ(udp.address, "10.0.0.9:22");
    EXPECT_EQ(udp.command, "ssh -p 22 10.0.0.9");
    EXPECT_EQ(view->rows[2].port, "443");
}

TEST_F(PortsDialogTest, EditorOfTheSameServerGetsThePortsText) {
    const auto server = add_server("edge", "10.0.0.9", "web", true, "22");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "8080", "TCP", "HTTP", ""));
    auto same = refresh_ports_dialog(store(), server, server);
    ASSERT_TRUE(same) << error_message(same.error());
    EXPECT_EQ(same->editor_ports_text, "22, 8080");
    auto other = refresh_ports_dialog(store(), server, server + 1);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->editor_ports_text);
}

TEST_F(PortsDialogTest, Ipv6AddressesAreBracketed) {
    const auto server = add_server("v6", "2001:db8::5", "web", false, "443");
    auto view = refresh_ports_dialog(store(), server, 0);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->rows.size(), 1u);
    EXPECT_EQ(view->rows[0].address, "[2001:db8::5]:443");
    EXPECT_EQ(view->rows[0].command, "ssh -p 443 2001:db8::5");
}

// A port that names no protocol acts as the service on it says: the SSH service an import
// made for port 22 makes that port's row offer the SSH command. A port's own protocol, and a
// service on another port or transport, leave it as it is.
TEST_F(PortsDialogTest, APortWithoutAProtocolTakesItsServicesProtocol) {
    const auto server = add_server("imported", "10.0.0.9", "web", false, "22, 443, 8080");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "53", "UDP", "", ""));
    ASSERT_TRUE(save_endpoint(store(), server, 0, "9000", "TCP", "grpc", ""));
    ASSERT_TRUE(sync_server_services(db(), server, true));
    // A service that names no protocol says nothing; the next one on the port does, its TCP
    // being the port's own where the port leaves its transport open.
    add_host(add_service("blank", "", "8080"), server);
    Details proxy;
    proxy.name = "proxy";
    proxy.protocol = " http ";
    proxy.ports = "8080";
    proxy.transport = "TCP";
    add_host(add_entry(0, proxy), server);
    add_host(add_service("api", "HTTPS", "9000"), server);
    // DNS over TCP is not the UDP port's service.
    Details tcp_dns;
    tcp_dns.name = "tcp dns";
    tcp_dns.protocol = "DNS";
    tcp_dns.ports = "53";
    tcp_dns.transport = "TCP";
    add_host(add_entry(0, tcp_dns), server);
    // Another server's service on port 443 is not this one's.
    add_host(add_service("elsewhere", "HTTPS", "443"), add_server("other", "10.0.0.8"));

    auto view = refresh_ports_dialog(store(), server, 0);
    ASSERT_TRUE(view) << error_message(view.error());
    std::vector<std::pair<std::string, std::string>> rows;
    for (const EndpointRowData& row : view->rows)
        rows.emplace_back(row.port + " " + row.transport + " " + row.protocol,
                          row.service_protocol);
    std::ranges::sort(rows);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"22 Unspecified ", "SSH"},
        {"443 Unspecified ", ""},
        {"53 UDP ", ""},
        {"8080 Unspecified ", "HTTP"},
        {"9000 TCP grpc", ""}};
    EXPECT_EQ(rows, expected);
}

TEST_F(PortsDialogTest, MissingServerGivesAnErrorAndNoView) {
    const auto server = add_server("edge", "10.0.0.9");
    auto view = refresh_ports_dialog(store(), server + 1, server + 1);
    ASSERT_FALSE(view);
    EXPECT_TRUE(view.error().is<errors::Database>());
}

TEST_F(PortsDialogTest, FailedEndpointReadGivesNoTitleEither) {
    const auto server = add_server("edge", "10.0.0.9");
    run("DROP TABLE server_endpoints");
    auto view = refresh_ports_dialog(store(), server, server);
    ASSERT_FALSE(view);
    EXPECT_TRUE(view.error().is<errors::Database>());
}

} // namespace
} // namespace norva
