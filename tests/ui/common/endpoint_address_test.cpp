/*
 * Checks how address text becomes a host for a command line, an address with a port, an ssh
 * command or a browser URL. Two tables of cases drive the parameterised tests: each row holds an
 * input and the exact result, or no value where the input must be refused. The formatting of host
 * and port is checked directly, without a table.
 */
#include "ui/common/endpoint_address.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace norva::ui {
namespace {

struct HostCase {
    const char* name;
    QString address;
    // No value means the address must be refused, which is not the same as an empty string;
    // otherwise the normalised text, so "2001:DB8:0::5" has to come back as "2001:db8::5".
    std::optional<QString> host;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would show the parameter as raw bytes.
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectionHost : public testing::TestWithParam<HostCase> {};

TEST_P(ConnectionHost, AcceptsOnlyWhatCanStandInACommandLine) {
    EXPECT_EQ(connection_host(GetParam().address), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ConnectionHost,
    testing::Values(HostCase{"ipv4", "10.0.0.5", QString("10.0.0.5")},
                    HostCase{"ipv6_normal_form", "2001:DB8:0::5", QString("2001:db8::5")},
                    HostCase{"host_name", "db.example.org", QString("db.example.org")},
                    HostCase{"empty", "", std::nullopt},
                    // ssh would read these as options.
                    HostCase{"leading_dash", "-oProxyCommand=touch", std::nullopt},
                    HostCase{"leading_dash_v6_look", "-1::", std::nullopt},
                    HostCase{"blank_inside", "10.0.0.5 -oProxyCommand=x", std::nullopt},
                    HostCase{"newline", "10.0.0.5\nrm", std::nullopt},
                    HostCase{"user_part", "root@10.0.0.5", std::nullopt},
                    HostCase{"path_part", "10.0.0.5/admin", std::nullopt},
                    HostCase{"brackets", "[2001:db8::5]", std::nullopt}),
    [](const testing::TestParamInfo<HostCase>& param_info) {
        // The name becomes part of the test's name, so it must be unique in the table and hold
        // only letters, digits and underscores.
        return std::string(param_info.param.name);
    });

TEST(EndpointAddress, BracketsOnlyAnIpv6Host) {
    EXPECT_EQ(endpoint_address("10.0.0.5", 8443), QStringLiteral("10.0.0.5:8443"));
    EXPECT_EQ(endpoint_address("2001:db8::5", 443), QStringLiteral("[2001:db8::5]:443"));
    // Here the port has its own option, so the IPv6 host stays bare; joined by a colon, as above,
    // it would run into the address's own groups.
    EXPECT_EQ(ssh_command("2001:db8::5", 2222), QStringLiteral("ssh -p 2222 2001:db8::5"));
}

struct UrlCase {
    const char* name;
    QString scheme;
    QString address;
    std::optional<QString> url;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(BrowserUrl, IsBuiltFromAHostAndADigitsOnlyPort) {
    const std::optional<QUrl> url = browser_url(GetParam().scheme, GetParam().address);
    // A mismatch ends the test here, so the expected URL is dereferenced below only when it
    // exists.
    ASSERT_EQ(url.has_value(), GetParam().url.has_value());
    if (url) {
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), *GetParam().url);
    }
}

// Ports 0 and 65536 sit just outside the accepted range, while "0080" is read as a number and
// comes out as 80. An IPv6 address needs its brackets, since the end of "2001:db8::5:80" could be
// a port or a last group.
INSTANTIATE_TEST_SUITE_P(
    Addresses, BrowserUrl,
    testing::Values(
        UrlCase{"https_ipv4", "https", "10.0.0.5:8443", QString("https://10.0.0.5:8443")},
        UrlCase{"http_ipv6", "http", "[2001:db8::5]:80", QString("http://[2001:db8::5]:80")},
        UrlCase{"host_without_port", "https", "example.org", QString("https://example.org")},
        UrlCase{"leading_zeros", "http", "10.0.0.5:0080", QString("http://10.0.0.5:80")},
        UrlCase{"other_scheme", "ftp", "10.0.0.5:21", std::nullopt},
        UrlCase{"port_zero", "http", "10.0.0.5:0", std::nullopt},
        UrlCase{"port_too_large", "http", "10.0.0.5:65536", std::nullopt},
        UrlCase{"signed_port", "http", "10.0.0.5:+80", std::nullopt},
        UrlCase{"empty_port", "http", "10.0.0.5:", std::nullopt},
        UrlCase{"port_with_path", "http", "10.0.0.5:80/admin", std::nullopt},
        UrlCase{"port_with_query", "http", "10.0.0.5:80?x=1", std::nullopt},
        UrlCase{"user_info", "http", "admin:secret@10.0.0.5:80", std::nullopt},
        UrlCase{"leading_dash", "https", "-evil.example:443", std::nullopt},
        UrlCase{"unbracketed_ipv6", "http", "2001:db8::5:80", std::nullopt},
        UrlCase{"unclosed_bracket", "http", "[2001:db8::5:80", std::nullopt},
        UrlCase{"bracketed_ipv4", "http", "[10.0.0.5]:80", std::nullopt},
        UrlCase{"text_after_bracket", "http", "[2001:db8::5]x80", std::nullopt},
        UrlCase{"empty", "https", "", std::nullopt}),
    [](const testing::TestParamInfo<UrlCase>& param_info) {
        return std::string(param_info.param.name);
    });

} // namespace
} // namespace norva::ui
