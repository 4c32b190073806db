#include "servers/ports_dialog.hpp"

#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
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
