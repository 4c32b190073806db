/*
 * Tests the list of resources offered for linking, which is made in two steps: one reads the
 * sources from the store and can fail, the other builds the list from them. The tests fill the
 * store, run both steps through the fixture's helper and compare titles, subtitles or labels in
 * list order, so a change of sorting shows up as a failure too. The last two tests call the
 * reading step on its own to look at its errors.
 */
#include "relationships/linkable_resources.hpp"

#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

class LinkableResourcesTest : public test::OperationsFixture {
  protected:
    /// The list built from the store as it is now.
    std::vector<LinkableResource> list() {
        auto sources = read_linkable_sources(store());
        // The message is put together only when the check fails, so error() is not called on a
        // good result.
        EXPECT_TRUE(sources) << error_message(sources.error());
        if (!sources)
            return {};
        return build_linkable_resources(std::move(*sources));
    }

    /// "type:title" of every resource, in list order.
    std::vector<std::string> order() {
        // The type prefix keeps resources of different kinds apart when they bear the same title.
        std::vector<std::string> names;
        for (const LinkableResource& r : list())
            names.push_back(r.type + ":" + r.title);
        return names;
    }
};

TEST_F(LinkableResourcesTest, EmptyStoreGivesEmptyList) {
    EXPECT_TRUE(list().empty());
}

// A service on several servers stands once, with the host that is listed first, not the one added
// first: "on third and first" got third first but stands in first's group. Services without a
// listed host come last, and a hidden host counts as none. There "no host" precedes "only hidden
// host" because it was added later.
TEST_F(LinkableResourcesTest, GroupsKindsAndKeepsServicesBesideTheirFirstListedHost) {
    const auto first = add_server("first", "10.0.0.1");
    const auto second = add_server("second", "10.0.0.2");
    const auto third = add_server("third", "10.0.0.3");
    const auto hidden = add_server("gone", "10.0.0.9", "web", true);

    const auto on_third_and_first = add_service("on third and first");
    add_host(on_third_and_first, third);
    add_host(on_third_and_first, first);
    const auto only_hidden_host = add_service("only hidden host");
    add_host(only_hidden_host, hidden);
    const auto on_second = add_service("on second");
    add_host(on_second, second);
    add_service("no host");
    const auto on_third = add_service("on third");
    add_host(on_third, third);

    add_domain("sub.example.com", "example.com");
    add_domain("example.com");
    add_business("beta");
    add_business("Alpha");

    // Services come in inventory order (newest first) inside each host group.
    EXPECT_EQ(order(), (std::vector<std::string>{
                           "business:Alpha", "business:beta", "domain:example.com",
                           "domain:sub.example.com", "server:first", "server:second",
                           "server:third", "service:on third and first", "service:on second",
                           "service:on third", "service:no host", "service:only hidden host"}));
}

// The list reads the servers once for both uses: an imported service waiting for review is
// named after its host, a hidden one too, while only the active servers are listed.
TEST_F(LinkableResourcesTest, PendingServicesAreNamedAfterTheirHostHiddenOrNot) {
    const auto web = add_server("web", "10.0.0.1");
    const auto old = add_server("old", "10.0.0.9", "web", true);
    for (const auto& [host, address] : {std::pair{web, "10.0.0.1"}, std::pair{old, "10.0.0.9"}}) {
        Details details;
        details.name = std::string(address) + " - SSH";
        details.protocol = "SSH";
        details.ports = "22";
        details.pending_confirmation = true;
        add_host(add_entry(0, details), host);
    }
    EXPECT_EQ(order(),
              (std::vector<std::string>{"server:web", "service:web - SSH", "service:old - SSH"}));
}

// A domain shows its parent before its CDN, so "ignored cdn" does not appear. The empty subtitle
// belongs to plain.org, which has neither and, being added later, stands ahead of example.com.
TEST_F(LinkableResourcesTest, SubtitlesDescribeEachKind) {
    add_business("Acme", "retail, eu");
    add_server("web", "10.0.0.1");
    add_domain("example.com", "", "Cloudflare");
    add_domain("plain.org");
    add_domain("www.example.com", "example.com", "ignored cdn");
    add_service("shop", "HTTPS", "443");

    std::vector<std::string> subtitles;
    for (const LinkableResource& r : list())
        subtitles.push_back(r.subtitle);
    EXPECT_EQ(subtitles,
              (std::vector<std::string>{"retail, eu", "", "Cloudflare", "Subdomain of example.com",
                                        "10.0.0.1", "HTTPS / 443"}));
}

// After an import two servers can bear one name, and so can the SSH services named after them:
// a choice list must still tell them apart, while a twin that is hidden is not offered at all.
TEST_F(LinkableResourcesTest, LabelsNameTwinsByTheirAddresses) {
    // Names that differ only in case count as twins, so both servers get their address. web-02
    // keeps its plain name because its twin is hidden. The two SSH services have no address of
    // their own and take that of their host.
    const auto first = add_server("web-01", "10.0.0.11");
    const auto second = add_server("WEB-01", "10.0.0.21");
    add_server("web-02", "10.0.0.12");
    add_server("web-02", "10.0.0.22", "web", true);
    add_host(add_service("web-01 - SSH", "SSH", "22"), first);
    add_host(add_service("web-01 - SSH", "SSH", "22"), second);
    add_service("db");

    std::vector<std::string> labels;
    for (const LinkableResource& r : list())
        labels.push_back(r.type + ":" + r.label);
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "server:web-01 \u00B7 10.0.0.11", "server:WEB-01 \u00B7 10.0.0.21",
                          "server:web-02", "service:web-01 - SSH \u00B7 10.0.0.11",
                          "service:web-01 - SSH \u00B7 10.0.0.21", "service:db"}));
}

TEST_F(LinkableResourcesTest, HiddenRecordsAreNotListed) {
    add_business("hidden business", "", "", true);
    add_server("hidden server", "10.0.0.9", "web", true);
    add_domain("hidden.example.com", "", "", true);
    add_service("hidden service", "SSH", "22", true);
    const auto kept = add_service("kept");
    const auto resources = list();
    // Stops the test here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].id, kept);
}

// A server's title comes from its Notes column when that has a value, with the blanks around the
// column name and the value ignored: "Imported" becomes "edge router". Pending services are titled
// after their host, while a confirmed one keeps its stored name.
TEST_F(LinkableResourcesTest, ServersAndPendingServicesShowTheirDisplayNames) {
    run("INSERT INTO server_custom_columns (name, position) VALUES (' Notes ', 0)");
    // Has to be read before the next insert, which would replace the id.
    const auto column = db().last_insert_rowid();
    const auto router = add_server("Imported", "10.0.0.1");
    ASSERT_TRUE(db().run("INSERT INTO server_custom_values (server_id, column_id, value) "
                         "VALUES (?1, ?2, ' edge router ')",
                         router, column));
    add_server("10.0.0.2", "10.0.0.2", "imported");
    const auto alpha = add_server("alpha", "10.0.0.3");

    Details pending;
    pending.name = "IMPORTED - SSH";
    pending.protocol = "ssh";
    pending.ports = "22";
    pending.pending_confirmation = true;
    add_host(add_entry(0, pending), alpha);
    pending.name = "10.0.0.3 - Port 8080";
    pending.protocol = "";
    pending.ports = "8080";
    add_host(add_entry(0, pending), alpha);
    // The same object is used again, so this entry keeps port 8080 from the one before. Being
    // confirmed, it stays "IMPORTED - SSH", and being the newest on alpha, it leads the three
    // services.
    pending.name = "IMPORTED - SSH";
    pending.protocol = "ssh";
    pending.pending_confirmation = false;
    add_host(add_entry(0, pending), alpha);

    EXPECT_EQ(order(),
              (std::vector<std::string>{"server:edge router", "server:10.0.0.2", "server:alpha",
                                        "service:IMPORTED - SSH", "service:alpha - Port 8080",
                                        "service:alpha - SSH"}));
}

// The limit itself is still accepted: 5000 records are listed and the next one makes the read
// fail, rather than the list being cut short.
TEST_F(LinkableResourcesTest, InventoryOverItsLimitIsRefused) {
    // The recursion stops after producing 5000. The JSON spells out its empty fields because
    // details with only a name cannot be read, as the last test shows.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO operational_inventory (kind, data) SELECT 0, '{\"name\":\"s\",\"address\":"
        "\"\",\"version\":\"\",\"ports\":\"\",\"parent\":\"\",\"registrar\":\"\",\"registered\":"
        "\"\",\"expires\":\"\",\"cdn\":\"\",\"tags\":\"\",\"notes\":\"\"}' FROM n");
    ASSERT_EQ(list().size(), 5000u);

    add_service("one too many");
    auto sources = read_linkable_sources(store());
    ASSERT_FALSE(sources);
    EXPECT_EQ(error_message(sources.error()), "Inventory exceeds the 5000-record limit");
}

// One unreadable entry fails the whole read instead of being left out. The text is valid JSON but
// lacks fields, and that too is reported as a Json error.
TEST_F(LinkableResourcesTest, UnreadableDetailsFailTheList) {
    run("INSERT INTO operational_inventory (kind, data) VALUES (0, '{\"name\":\"x\"}')");
    auto sources = read_linkable_sources(store());
    ASSERT_FALSE(sources);
    EXPECT_TRUE(sources.error().is<errors::Json>());
}

} // namespace
} // namespace norva
