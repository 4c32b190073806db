/*
 * Checks which addresses service_browser_url turns into a URL for the browser and which it
 * refuses. The accepted cases have an http or https scheme, a host and an explicit port; the
 * refused ones each differ from that in one way or are empty.
 */
#include "ui/inventory/service_links.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace norva::ui {
namespace {

struct LinkCase {
    const char* name;
    QString address;
    // The exact URL expected, or nullopt when the address must be refused.
    std::optional<QString> opened;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class ServiceBrowserUrl : public testing::TestWithParam<LinkCase> {};

TEST_P(ServiceBrowserUrl, RebuildsOnlyPlainWebAddresses) {
    const std::optional<QUrl> url = service_browser_url(GetParam().address);
    // Stops the test on a mismatch, so that below a URL in hand means there is also an expected
    // text to dereference.
    ASSERT_EQ(url.has_value(), GetParam().opened.has_value());
    if (url) {
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), *GetParam().opened);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ServiceBrowserUrl,
    testing::Values(LinkCase{"https_name", "https://app.example.org:8443",
                             "https://app.example.org:8443"},
                    LinkCase{"http_ipv6", "http://[2001:db8::1]:80", "http://[2001:db8::1]:80"},
                    LinkCase{"other_scheme", "ftp://files.example.org:21", std::nullopt},
                    LinkCase{"script", "javascript:alert(1)", std::nullopt},
                    LinkCase{"option_like_host", "https://-oProxyCommand:443", std::nullopt},
                    LinkCase{"user_name", "https://admin@app.example.org:443", std::nullopt},
                    LinkCase{"no_port", "https://app.example.org", std::nullopt},
                    LinkCase{"port_zero", "https://app.example.org:0", std::nullopt},
                    LinkCase{"port_too_large", "https://app.example.org:65536", std::nullopt},
                    LinkCase{"path", "https://app.example.org:443/admin", std::nullopt},
                    LinkCase{"query", "https://app.example.org:443?x=1", std::nullopt},
                    LinkCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<LinkCase>& param_info) {
        // GoogleTest accepts only letters, digits and underscores here, which is why the case
        // names have no spaces.
        return std::string(param_info.param.name);
    });

} // namespace
} // namespace norva::ui
