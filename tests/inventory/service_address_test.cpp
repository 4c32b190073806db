/*
 * Checks how a service's address, ports and protocol become something to connect with: a URL for
 * http and https, an ssh command for ssh, and host:port otherwise. The first two suites pass
 * Details straight to build_service_url, one for results and one for refusals. The last suite goes
 * through the store, where the service is looked up by id and an empty address can be filled from
 * a linked host server. Refusals are compared by their full text, so the tests also fix which
 * check answers first.
 */
#include "inventory/service_address.hpp"

#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace norva {
namespace {

constexpr const char* kPending = "Review and confirm this service before connecting";
constexpr const char* kPort = "Choose one port from 1 to 65535 for this service";
// Also the answer when no address is given and none can be taken from a host server.
constexpr const char* kHost =
    "Use a server IP address or hostname without a URL, username or password";

// The name is fixed because no expected result contains it.
Details service(const std::string& address, const std::string& ports, const std::string& protocol) {
    Details d;
    d.name = "svc";
    d.address = address;
    d.ports = ports;
    d.protocol = protocol;
    return d;
}

struct AddressCase {
    const char* name;
    Details details;
    // Holds the text and a flag, which is true in the http and https cases and false for ssh and
    // copied addresses.
    ServiceAddress expected;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no store, since build_service_url works from the Details alone.
class BuildsAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BuildsAddress, FromParsedHostAndPort) {
    auto address = build_service_url(GetParam().details);
    // Must stop the test on failure, because the next line reads the value.
    ASSERT_TRUE(address) << error_message(address.error());
    EXPECT_EQ(*address, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BuildsAddress,
    ::testing::Values(
        AddressCase{"HttpsBracketedIpv6",
                    service("[2001:db8::1]", "443", "https"),
                    {"https://[2001:db8::1]:443", true}},
        AddressCase{"HttpsBareIpv6",
                    service("2001:db8::1", "443", " HTTPS "),
                    {"https://[2001:db8::1]:443", true}},
        AddressCase{"SshSignedPaddedPort",
                    service("  10.0.0.5 ", "+0022", "ssh"),
                    {"ssh -p 22 10.0.0.5", false}},
        AddressCase{
            "SshIpv6WithoutBrackets", service("[::1]", "22", "SSH"), {"ssh -p 22 ::1", false}},
        AddressCase{"HttpHostName",
                    service("intranet.example_lan", "8080", "http"),
                    {"http://intranet.example_lan:8080", true}},
        AddressCase{"OtherProtocolIsCopied",
                    service("rdp.example.com", "3389", "rdp"),
                    {"rdp.example.com:3389", false}},
        AddressCase{"NoProtocolIsCopied", service("db1", "5432", ""), {"db1:5432", false}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct RefusalCase {
    const char* name;
    Details details;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusesAddress : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusesAddress, WithItsMessage) {
    auto address = build_service_url(GetParam().details);
    ASSERT_FALSE(address);
    // Checked before the error is read as this type on the next line.
    ASSERT_TRUE(address.error().is<errors::InvalidImport>());
    EXPECT_EQ(address.error().as<errors::InvalidImport>().text, GetParam().message);
}

// Takes its argument by value, so it marks a copy and can wrap a service(...) call in the list
// below.
Details pending(Details d) {
    d.pending_confirmation = true;
    return d;
}

// The first case has nothing filled in and still expects kPending, so that check comes before port
// and host. In the others one part is wrong and the rest valid. 0 and 65536 lie just outside the
// port range. Blanks around a host are trimmed, but " 22" is refused as a port. A host starting
// with a dash would be read by ssh as an option, with or without brackets.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusesAddress,
    ::testing::Values(
        RefusalCase{"PendingBeforeAnythingElse", pending(service("", "", "")), kPending},
        RefusalCase{"TwoPorts", service("h", "22, 443", "ssh"), kPort},
        RefusalCase{"PortTooLarge", service("h", "65536", "ssh"), kPort},
        RefusalCase{"PortZero", service("h", "0", "ssh"), kPort},
        RefusalCase{"LonePlus", service("h", "+", "ssh"), kPort},
        RefusalCase{"NegativePort", service("h", "-22", "ssh"), kPort},
        RefusalCase{"PortWithBlank", service("h", " 22", "ssh"), kPort},
        RefusalCase{"EmptyPort", service("h", "", "ssh"), kPort},
        RefusalCase{"Url", service("https://example.com/", "443", "https"), kHost},
        RefusalCase{"UserName", service("root@example.com", "22", "ssh"), kHost},
        RefusalCase{"EmptyHost", service("  ", "22", "ssh"), kHost},
        RefusalCase{"OnlyBrackets", service("[]", "22", "ssh"), kHost},
        RefusalCase{"SshOption", service("-oProxyCommand=x", "22", "ssh"), kHost},
        RefusalCase{"BracketedOption", service("[-oProxyCommandx]", "22", "ssh"), kHost},
        RefusalCase{"InnerBlank", service("a b", "22", "ssh"), kHost},
        RefusalCase{"HostWithItsOwnPort", service("example.com:8080", "443", "https"), kHost},
        RefusalCase{"NotAnIpv6Address", service("1:2:3", "22", "ssh"), kHost}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class ServiceConnectionTest : public test::OperationsFixture {};

TEST_F(ServiceConnectionTest, EmptyAddressTakesTheOnlyHostServer) {
    const auto server = add_server("web", "10.0.0.7", "web", true);
    const auto id = add_service("shop", "https", "443");
    add_host(id, server);
    auto address = service_connection_address(store(), id);
    ASSERT_TRUE(address) << error_message(address.error());
    EXPECT_EQ(*address, (ServiceAddress{"https://10.0.0.7:443", true}));
}

// With two candidates neither is picked: the address stays empty and ends in the same refusal as a
// blank host.
TEST_F(ServiceConnectionTest, TwoHostServersLeaveTheAddressEmpty) {
    const auto id = add_service("shop", "https", "443");
    add_host(id, add_server("a", "10.0.0.1"));
    add_host(id, add_server("b", "10.0.0.2"));
    auto address = service_connection_address(store(), id);
    ASSERT_FALSE(address);
    EXPECT_EQ(address.error().as<errors::InvalidImport>().text, kHost);
}

TEST_F(ServiceConnectionTest, OnlyVisibleServicesConnect) {
    const auto hidden = add_service("old", "ssh", "22", true);
    const auto domain = add_domain("example.com");
    // A hidden service, a record of another kind and an id that was not added get the same answer.
    // The cast gives the list a single element type, which the loop needs.
    for (const std::int64_t id : {hidden, domain, std::int64_t{9999}}) {
        auto address = service_connection_address(store(), id);
        ASSERT_FALSE(address);
        EXPECT_EQ(address.error().as<errors::InvalidImport>().text,
                  "Save and select a service first");
    }
}

TEST_F(ServiceConnectionTest, ServerAddressOfAnyStateAndMissingServer) {
    const auto server = add_server("web", "10.0.0.7", "web", true);
    // A failed lookup turns into an empty string and shows up as a mismatch.
    EXPECT_EQ(query_server_ip(store(), server).value_or(""), "10.0.0.7");
    // One server was added, so the next id has no row. This lookup reports a Database error,
    // unlike the InvalidImport of the connection tests.
    auto missing = query_server_ip(store(), server + 1);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().is<errors::Database>());
}

} // namespace
} // namespace norva
