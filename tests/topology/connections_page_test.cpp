/*
 * Tests how the connections page is built: rows are written to a store, read from there into
 * sources, and the sources are then turned into nodes, edges, labels and table rows. The refresh
 * helper runs both steps, so a test fills in an input of filter, selection, hidden and collapsed
 * keys or search text and checks the page that comes back. Resources are identified by text keys
 * of kind, colon and id, and expected maps are compared as sets of such keys. Many tests share one
 * small estate; those that need other rows add their own.
 */
#include "topology/connections_page.hpp"

#include "businesses/businesses.hpp"
#include "support/operations_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace norva {
namespace {

class ConnectionsPageTest : public test::OperationsFixture {
  protected:
    // Reads the store anew on each call, so a second refresh sees what was written since the
    // first. A failed read marks the test as failed and yields a default page instead of stopping,
    // because ASSERT macros cannot be used in a function that returns a value. The error text is
    // fetched only when the check fails.
    ConnectionsPage refresh(const ConnectionsPageInput& input = {}) {
        auto sources = read_connections_sources(store(), input.show_hidden_businesses);
        EXPECT_TRUE(sources) << error_message(sources.error());
        return sources ? build_connections_page(*sources, input) : ConnectionsPage{};
    }

    /// The keys of the drawn nodes.
    static std::set<std::string> drawn(const ConnectionsPage& page) {
        // A set makes the comparison independent of drawing order, but it also swallows a node
        // drawn twice; a test that cares about the number has to check nodes.size() as well.
        std::set<std::string> keys;
        for (const ConnectionNodeData& node : page.nodes)
            keys.insert(node.kind + ":" + std::to_string(node.id));
        return keys;
    }

    // Has to spell keys exactly as drawn() does, for example domain:3. The same text goes back in
    // as focus, hidden and collapsed keys.
    static std::string key(const char* type, std::int64_t id) {
        return std::string(type) + ":" + std::to_string(id);
    }
};

/// A small estate: business Acme owns the domain example.com (which contains
/// www.example.com, resolving to the shop service), the server web (hosting shop and api)
/// and the service mail on the server mx, which Acme does not own. example.com has its
/// origin on web. A second business, Other, owns nothing.
class EstateTest : public ConnectionsPageTest {
  protected:
    // Resources come before links, since a link needs the ids that the add calls return. The
    // branches that the tests rely on are Acme > example.com > web > shop and api, example.com >
    // www, and, apart from Acme, mx > mail.
    void SetUp() override {
        ConnectionsPageTest::SetUp();
        web = add_server("web", "10.0.0.1");
        mx = add_server("mx", "10.0.0.2");
        example = add_domain("example.com");
        www = add_domain("www.example.com", "example.com");
        shop = add_service("shop");
        api = add_service("api");
        mail = add_service("mail", "SMTP", "25");
        acme = add_business("Acme");
        other = add_business("Other");
        add_host(shop, web);
        add_host(api, web);
        add_host(mail, mx);
        // For a domain this helper records an origin_on link, where for a service it records
        // hosted_on; the edge test looks the links up under those names.
        add_host(example, web);
        add_link("business", acme, "owns", "domain", example);
        add_link("business", acme, "owns", "server", web);
        add_link("business", acme, "owns", "service", mail);
        add_link("domain", example, "contains", "domain", www);
        add_link("domain", www, "resolves_to", "service", shop);
        add_link("service", shop, "depends_on", "service", api);
    }

    std::int64_t web = 0, mx = 0, example = 0, www = 0, shop = 0, api = 0, mail = 0, acme = 0,
                 other = 0;
};

// The nine nodes are two businesses, two servers, two domains and three services. Without any
// choices nothing counts as hidden, and the filter stands on its first entry, All businesses.
TEST_F(EstateTest, DrawsEveryResourceWithoutChoices) {
    const ConnectionsPage page = refresh();
    EXPECT_EQ(page.nodes.size(), 9u);
    EXPECT_EQ(page.hidden_count, 0u);
    EXPECT_EQ(page.message, "9 resources. Services sit beside their host. Select a resource to "
                            "highlight its links; All links shows dependencies.");
    EXPECT_EQ(page.business_filter_choices,
              (std::vector<std::string>{"All businesses", "Acme", "Other"}));
    EXPECT_EQ(page.linkable_resource_labels.front(), "business: Acme");
    EXPECT_EQ(page.node_labels.size(), page.nodes.size());
    EXPECT_EQ(page.business_filter_index, 0);
    EXPECT_FALSE(page.business_filter_lost);
}

TEST_F(EstateTest, EdgesCarryLabelsKeysAndStructure) {
    const ConnectionsPage page = refresh();
    // A missing link is reported as a failure and answered with a default edge, so that the end
    // iterator is never dereferenced and the remaining checks still run.
    auto edge = [&](std::int64_t link) {
        const auto found = std::ranges::find(page.edges, link, &ConnectionEdgeData::link_id);
        EXPECT_NE(found, page.edges.end());
        return found == page.edges.end() ? ConnectionEdgeData{} : *found;
    };
    const auto owns_example = edge(link_id("business", acme, "owns", "domain", example));
    EXPECT_EQ(owns_example.description, "Acme -> owns -> example.com");
    EXPECT_EQ(owns_example.source_key, key("business", acme));
    EXPECT_EQ(owns_example.target_key, key("domain", example));
    EXPECT_TRUE(owns_example.structural);
    EXPECT_TRUE(owns_example.shown);

    const auto hosted = edge(link_id("service", shop, "hosted_on", "server", web));
    EXPECT_EQ(hosted.label, "hosted on");
    EXPECT_TRUE(hosted.structural);
    EXPECT_TRUE(edge(link_id("domain", example, "origin_on", "server", web)).structural);
    EXPECT_TRUE(edge(link_id("domain", example, "contains", "domain", www)).structural);
    // Ownership alone does not make an edge structural. Each of these three targets already hangs
    // below something else: web below example.com, mail below mx, and api below web.
    EXPECT_FALSE(edge(link_id("business", acme, "owns", "server", web)).structural);
    EXPECT_FALSE(edge(link_id("business", acme, "owns", "service", mail)).structural);
    EXPECT_FALSE(edge(link_id("service", shop, "depends_on", "service", api)).structural);
    EXPECT_EQ(edge(link_id("service", shop, "depends_on", "service", api)).label, "depends on");

    // An owned subdomain is drawn below its parent, not from the business.
    const auto owns_www = add_link("business", other, "owns", "domain", www);
    // A page does not follow the store, so the new link appears only after another refresh. The
    // edge lambda still searches the first page, hence the separate search below.
    const ConnectionsPage again = refresh();
    const auto found = std::ranges::find(again.edges, owns_www, &ConnectionEdgeData::link_id);
    ASSERT_NE(found, again.edges.end());
    EXPECT_FALSE(found->structural);
}

// A row of the link list puts two names beside the relation word: a right-to-left name is
// isolated, so it never turns the arrows and the other name around.
TEST_F(ConnectionsPageTest, LinkRowsIsolateRightToLeftNames) {
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    const std::string isolate = "\xE2\x81\xA8";
    const std::string end = "\xE2\x81\xA9";
    const std::int64_t business = add_business(hebrew);
    const std::int64_t domain = add_domain("third.net");
    const std::int64_t link = add_link("business", business, "owns", "domain", domain);
    const ConnectionsPage page = refresh();
    const auto row = std::ranges::find(page.edges, link, &ConnectionEdgeData::link_id);
    ASSERT_NE(row, page.edges.end());
    // The marks go around the one name that needs them: third.net, the arrows and the relation
    // word stay bare. Wrapping the whole row instead would leave the two names free to affect each
    // other.
    EXPECT_EQ(row->description, isolate + hebrew + end + " -> owns -> third.net");
    EXPECT_NE(std::ranges::find(page.node_labels, "business: " + isolate + hebrew + end),
              page.node_labels.end());
    EXPECT_NE(std::ranges::find(page.node_labels, "domain: third.net"), page.node_labels.end());
}

TEST_F(EstateTest, BusinessFilterFollowsLinksAndHostedServices) {
    ConnectionsPageInput input;
    // From Acme the filter reaches example.com, web and mail directly, www through example.com,
    // shop and api through web, and mx because mail runs on it, although Acme does not own mx.
    // Only Other stays out, and it is not counted in hidden_count: what a filter leaves out is not
    // hidden.
    input.business_filter_id = acme;
    const ConnectionsPage page = refresh(input);
    EXPECT_EQ(page.business_filter_index, 1);
    // The domain with its origin on web is reached through Acme's own link, not through web.
    EXPECT_EQ(drawn(page), (std::set<std::string>{key("business", acme), key("domain", example),
                                                  key("domain", www), key("server", web),
                                                  key("service", shop), key("service", api),
                                                  key("service", mail), key("server", mx)}));
    EXPECT_EQ(page.hidden_count, 0u);
}

// The counterpart of the estate test: here no link leads from Acme to the domain. The filter goes
// from an owned server to the services on it, but not back up to a domain that merely has its
// origin there.
TEST_F(ConnectionsPageTest, FilterByServerOwnerLeavesOutDomainsThatOnlyOriginThere) {
    const auto web = add_server("web", "10.0.0.1");
    const auto shop = add_service("shop");
    add_host(shop, web);
    const auto domain = add_domain("example.com");
    add_host(domain, web); // origin_on web
    const auto acme = add_business("Acme");
    add_link("business", acme, "owns", "server", web);

    ConnectionsPageInput input;
    input.business_filter_id = acme;
    EXPECT_EQ(
        drawn(refresh(input)),
        (std::set<std::string>{key("business", acme), key("server", web), key("service", shop)}));
}

TEST_F(EstateTest, AFilterOnABusinessNoLongerActiveShowsEverythingAndSaysSo) {
    // The call hides the business in spite of its false argument: 8 nodes are expected below
    // instead of the estate's 9.
    ASSERT_TRUE(set_business_hidden(store(), false, other).has_value());
    // Three ways to lose a filter: a business that has been hidden, an id that no business has,
    // and a negative id. The types are spelled out because a braced list in a range-for needs one
    // element type.
    for (const std::int64_t filter : {other, std::int64_t{9999}, std::int64_t{-1}}) {
        ConnectionsPageInput input;
        input.business_filter_id = filter;
        const ConnectionsPage page = refresh(input);
        EXPECT_TRUE(page.business_filter_lost) << filter;
        EXPECT_EQ(page.business_filter_index, 0) << filter;
        EXPECT_EQ(page.nodes.size(), 8u) << filter;
    }
}

TEST_F(EstateTest, TheFilterKeepsItsBusinessWhenOneListedBeforeItIsHidden) {
    // "Acme" stands before "Other"; hiding it moves Other to the first position, and the map
    // must still show Other, not whatever business now stands where Other stood.
    ConnectionsPageInput input;
    input.business_filter_id = other;
    // All businesses is position 0, Acme 1 and Other 2. Once Acme is hidden, Other moves up to 1,
    // while the id in the input stays the same; that is why the input holds an id and not a
    // position.
    EXPECT_EQ(refresh(input).business_filter_index, 2);
    ASSERT_TRUE(set_business_hidden(store(), false, acme).has_value());
    const ConnectionsPage page = refresh(input);
    EXPECT_FALSE(page.business_filter_lost);
    EXPECT_EQ(page.business_filter_index, 1);
    EXPECT_EQ(drawn(page), (std::set<std::string>{key("business", other)}));
}

TEST_F(EstateTest, SelectionShowsPartnersAndStructuralParents) {
    ConnectionsPageInput input;
    input.focus_key = key("service", shop);
    const ConnectionsPage page = refresh(input);
    // shop, its partners (web, www, api), web's owner and origin domain, www's parent domain
    // and that domain's owner; not mx, mail or the other business.
    EXPECT_EQ(drawn(page), (std::set<std::string>{key("service", shop), key("server", web),
                                                  key("domain", www), key("service", api),
                                                  key("domain", example), key("business", acme)}));
    // Unlike a filter, a selection counts what it leaves out: 9 resources less the 6 drawn gives
    // 3.
    EXPECT_EQ(page.hidden_count, 3u);
}

// From the service the selection climbs to its server and on to the domain with its origin there.
// The second service on that server is a sibling, not a parent, so it stays out.
TEST_F(ConnectionsPageTest, SelectionClimbsFromTheHostToTheDomainWithItsOrigin) {
    const auto server = add_server("web", "10.0.0.1");
    const auto domain = add_domain("example.com");
    add_host(domain, server); // origin_on
    const auto service = add_service("shop");
    add_host(service, server);
    const auto other = add_service("other");
    add_host(other, server);

    ConnectionsPageInput input;
    input.focus_key = key("service", service);
    EXPECT_EQ(drawn(refresh(input)),
              (std::set<std::string>{key("service", service), key("server", server),
                                     key("domain", domain)}));
    // Upwards only: the domain's selection does not bring in what its server hosts.
    input.focus_key = key("domain", domain);
    EXPECT_EQ(drawn(refresh(input)),
              (std::set<std::string>{key("domain", domain), key("server", server)}));
}

// A selection that matches no candidate gives an empty map, not the full one. The three keys are
// an id that does not exist, an id with a leading zero, and a real service that the business
// filter has already removed, so the filter applies before the selection.
TEST_F(EstateTest, SelectionOutsideTheCandidatesLeavesTheMapEmpty) {
    for (const std::string& selected :
         {key("service", 9999), std::string("service:0") + "1", key("service", mail)}) {
        ConnectionsPageInput input;
        input.focus_key = selected;
        if (selected == key("service", mail))
            input.business_filter_id = other; // Other reaches nothing but itself
        const ConnectionsPage page = refresh(input);
        EXPECT_TRUE(page.nodes.empty()) << selected;
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the message and leaves its remaining words open.
        EXPECT_EQ(page.message.rfind("0 resources.", 0), 0u) << selected;
    }
}

TEST_F(EstateTest, CollapsedBusinessHidesItsBranchButKeepsServicesOnOtherServers) {
    ConnectionsPageInput input;
    // Keys are separated by line breaks, and a break after the last one adds no further key.
    input.collapsed_keys = key("business", acme) + "\n";
    const ConnectionsPage page = refresh(input);
    // Gone: example.com, www below it, web and the services on web. mail is owned but runs on
    // mx, which is not below Acme.
    EXPECT_EQ(drawn(page), (std::set<std::string>{key("business", acme), key("business", other),
                                                  key("server", mx), key("service", mail)}));
    // example.com, www, web, shop and api make 5; with the 4 nodes still drawn that accounts for
    // all 9.
    EXPECT_EQ(page.hidden_count, 5u);
    // The search goes by id without the kind, so it relies on no earlier node in the list having
    // the same id as Acme.
    const auto node = std::ranges::find(page.nodes, acme, &ConnectionNodeData::id);
    ASSERT_NE(node, page.nodes.end());
    EXPECT_EQ(node->subtitle, " | Branch collapsed");
    // The collapsed business stays on the map, and its label and key stand at the same index of
    // the two restore lists.
    EXPECT_EQ(page.restore_labels, (std::vector<std::string>{"Expand business: Acme"}));
    EXPECT_EQ(page.restore_keys, (std::vector<std::string>{key("business", acme)}));
}

TEST_F(EstateTest, HiddenWinsOverCollapsedAndUnknownKeysDoNothing) {
    ConnectionsPageInput input;
    // The carriage return before the line break is not taken as part of the key: mx is still
    // recognised as hidden.
    input.hidden_keys = key("server", mx) + "\r\nserver:999\n";
    input.collapsed_keys = key("server", mx) + "\n" + key("domain", 999);
    input.business_filter_id = other; // mx is outside the filter, yet listed for restoring
    const ConnectionsPage page = refresh(input);
    // mx is in both lists but gets one entry, worded Show and not Expand. The keys server:999 and
    // domain:999 name no resource and get none.
    EXPECT_EQ(page.restore_labels, (std::vector<std::string>{"Show server: mx"}));
    EXPECT_EQ(page.restore_keys, (std::vector<std::string>{key("server", mx)}));

    // With the filter lifted, mx and the mail service on it are candidates again and make up the
    // hidden count of 2.
    input.business_filter_id = 0;
    const ConnectionsPage all = refresh(input);
    // mx stays collapsed underneath: the service on it goes too.
    EXPECT_FALSE(drawn(all).contains(key("server", mx)));
    EXPECT_FALSE(drawn(all).contains(key("service", mail)));
    EXPECT_EQ(all.hidden_count, 2u);
}

// One run of the limit test: how many businesses to insert and the exact message to expect.
// Everything else the test checks is the same for each case.
struct DrawLimitCase {
    int businesses;
    std::string message;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const DrawLimitCase& c, std::ostream* os) {
    *os << c.businesses << " businesses";
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class DrawLimitTest : public ConnectionsPageTest,
                      public ::testing::WithParamInterface<DrawLimitCase> {};

TEST_P(DrawLimitTest, DrawsAtMostTwoHundredInListOrder) {
    // The recursive query counts from 1 up to the wanted number and inserts one business for each.
    // The names are padded to three digits so that text order equals number order; unpadded, b10
    // would sort before b2.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(GetParam().businesses) +
        ") INSERT INTO businesses (name) SELECT printf('b%03d', i) FROM n");
    const ConnectionsPage page = refresh();
    EXPECT_EQ(page.message, GetParam().message);
    // Has to stop the test on failure, since back() on an empty list is undefined.
    ASSERT_EQ(page.nodes.size(), 200u);
    EXPECT_EQ(page.nodes.back().title, "b200");
    // The height follows the nodes drawn, not the resources found: 80 + 200 * 96 = 19280, with 201
    // businesses as well.
    EXPECT_FLOAT_EQ(page.canvas_height, 80.0f + 200 * 96.0f);
}

// 200 fills the limit exactly and still gets the ordinary message; 201 is the first count to be
// cut. The counts also serve as test names, so they must differ.
INSTANTIATE_TEST_SUITE_P(
    Limits, DrawLimitTest,
    ::testing::Values(DrawLimitCase{200, "200 resources. Services sit beside their host. Select "
                                         "a resource to highlight its links; All links shows "
                                         "dependencies."},
                      DrawLimitCase{201, "Showing 200 of 201 resources. Filter by business to "
                                         "narrow the map."}),
    [](const auto& param_info) { return std::to_string(param_info.param.businesses); });

TEST_F(ConnectionsPageTest, BusinessTableShowsResponsibilityAndSearchesIt) {
    const auto acme = add_business("Acme", "retail", "north office");
    const auto zeta = add_business("zeta", "", "");
    add_business("Hidden", "", "", true);
    // Written directly in SQL to set the owner, the source and the check of a single business.
    // Acme gets no such row and so shows the Not recorded and Not checked wording.
    ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data, "
                         "verified_at, verified_by) VALUES ('business', ?1, "
                         "'{\"owner\":\"Dana\",\"source\":\"Ticket 42\"}', "
                         "datetime('now'), 'Lee')",
                         zeta));

    const ConnectionsPage page = refresh();
    ASSERT_EQ(page.business_rows.size(), 2u);
    EXPECT_EQ(page.business_rows[0].id, acme);
    EXPECT_EQ(page.business_rows[0].cells,
              (std::vector<std::string>{"Acme", "retail", "Contact: Not recorded | Not checked"}));
    // The time of the check is the moment the test runs, so only the text before and after it is
    // compared.
    EXPECT_EQ(page.business_rows[1].cells[2].rfind("Contact: Dana | Checked ", 0), 0u);
    EXPECT_TRUE(page.business_rows[1].cells[2].ends_with(" by Lee"));

    // The search ignores case and outer spaces. It also covers text that the cells do not show:
    // north office belongs to Acme but is in none of its three cells.
    for (const auto& [search, expected] : std::vector<std::pair<std::string, std::int64_t>>{
             {"  RETAIL ", acme}, {"North", acme}, {"ticket 42", zeta}, {"dana", zeta}}) {
        ConnectionsPageInput input;
        input.business_search = search;
        const ConnectionsPage found = refresh(input);
        ASSERT_EQ(found.business_rows.size(), 1u) << search;
        EXPECT_EQ(found.business_rows[0].id, expected) << search;
    }

    ConnectionsPageInput hidden;
    // This switches the table to the hidden businesses alone; it does not add them to the active
    // ones.
    hidden.show_hidden_businesses = true;
    const ConnectionsPage hidden_page = refresh(hidden);
    ASSERT_EQ(hidden_page.business_rows.size(), 1u);
    EXPECT_EQ(hidden_page.business_rows[0].cells[0], "Hidden");
    // The filter lists active businesses whichever table is shown.
    EXPECT_EQ(hidden_page.business_filter_choices.size(), 3u);
}

// Percent and underscore are wildcards in an SQL LIKE pattern. Unescaped, a lone % would find all
// four businesses and b_o would find webXops besides web_ops.
TEST_F(ConnectionsPageTest, BusinessSearchTakesPercentAndUnderscoreLiterally) {
    const auto percent = add_business("100% uptime");
    const auto underscore = add_business("web_ops");
    add_business("webXops");
    add_business("plain");
    struct Case {
        const char* search;
        std::vector<std::int64_t> found;
    };
    for (const Case& c : std::vector<Case>{{"%", {percent}},
                                           {"0% u", {percent}},
                                           {"_", {underscore}},
                                           {"b_o", {underscore}},
                                           {"%%", {}}}) {
        ConnectionsPageInput input;
        input.business_search = c.search;
        std::vector<std::int64_t> ids;
        // The page is a temporary, but looping over one of its data members keeps the whole page
        // alive until the loop ends.
        for (const GridRowData& row : refresh(input).business_rows)
            ids.push_back(row.id);
        EXPECT_EQ(ids, c.found) << c.search;
    }
}

TEST_F(EstateTest, MalformedViewKeysAreIgnored) {
    // Keys come back from the window as text; none of these names a resource.
    ConnectionsPageInput input;
    // The broken keys include an id that is not a number, one too large for 64 bits, a missing
    // kind, a negative zero and the real id of mx followed by a space. The explicit length of 8
    // keeps the zero byte after the colon, which a plain literal would lose.
    input.hidden_keys =
        "server:abc\nserver:99999999999999999999\n\n\n:0\nserver:-0\nserver:" + std::to_string(mx) +
        " \n" + std::string("domain:\0", 8);
    // The second key has Acme's real id, but kinds are case-sensitive, so the branch stays open.
    input.collapsed_keys = "business:\nBusiness:" + std::to_string(acme);
    input.focus_key = "";
    const ConnectionsPage page = refresh(input);
    EXPECT_EQ(page.nodes.size(), 9u);
    EXPECT_EQ(page.hidden_count, 0u);
    EXPECT_TRUE(page.restore_keys.empty());
}

TEST_F(ConnectionsPageTest, ReviewDueCheckSaysSo) {
    const auto acme = add_business("Acme");
    // The date is fixed and long past, so the review is due whenever the test runs. The empty JSON
    // object has no owner, which gives Not recorded.
    ASSERT_TRUE(db().run("INSERT INTO asset_context (resource_type, resource_id, data, "
                         "verified_at) VALUES ('business', ?1, '{}', '2020-01-02 03:04:05')",
                         acme));
    EXPECT_EQ(refresh().business_rows[0].cells[2],
              "Contact: Not recorded | Review due; last checked 2020-01-02 03:04:05");
}

TEST_F(ConnectionsPageTest, FailedReadReturnsTheErrorAndNoPage) {
    add_business("Acme");
    // A single row that is not valid JSON makes the whole read fail, although the business beside
    // it is sound.
    run("INSERT INTO operational_inventory (kind, data) VALUES (0, 'not json')");
    // Calls the read directly, because refresh() would record the expected error as a test
    // failure.
    auto sources = read_connections_sources(store(), false);
    ASSERT_FALSE(sources);
    EXPECT_TRUE(sources.error().is<errors::Json>());
}

} // namespace
} // namespace norva
