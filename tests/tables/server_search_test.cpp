/*
 * Pins down which servers a search text and a tag filter keep, and which tags are offered as
 * filter choices. Most tests put both texts in a list state, turn it into a query with
 * prepare_server_query and ask a matcher about hand-made records. Responsibility contacts reach
 * the search only through a ServerContextIndex, which is made from the context map after the map
 * is filled. The last test holds the texts made once per list against the record by record search,
 * so the earlier tests are what fixes the expected answers.
 */
#include "tables/server_search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The records are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

/// A server whose every field is distinct, so that a hit names the field that made it.
ServerRecord sample_server() {
    // Values such as "Edge" and "Production" keep their capitals so that lower-case searches prove
    // that the record's side is folded too. Two tags and two custom values show that a search goes
    // past the first entry.
    return ServerRecord{.id = 7,
                        .name = "Atlas",
                        .tags = {"web", "Edge"},
                        .ip_address = "10.1.2.3",
                        .ports = "22, 443",
                        .environment = "Production",
                        .status = "Active",
                        .purpose = "Reverse proxy",
                        .custom_values = {"eu-west", "rack 4"}};
}

struct FilterCase {
    const char* label;
    std::string search;
    std::string tag_filter;
    bool expected;
};

TEST(ServerSearch, FilterTestsTagsWholeThenEachFieldInLowerCase) {
    // The blank filter is a UTF-8 no-break space (C2 A0), so trimming has to know more than ASCII
    // blanks. "we" fails as a tag filter although "web" starts with it, while a search text may
    // match inside a value. "atlasweb" would hit if the name and the first tag were joined with
    // nothing between them.
    const std::vector<FilterCase> cases = {
        {"no search, no filter", "", "", true},
        {"blank search and filter count as empty", " \t", "\xC2\xA0", true},
        {"tag filter trimmed and ASCII case folded", "", " WEB ", true},
        {"tag filter matches whole tags only", "", "we", false},
        {"tag filter that no tag equals", "", "db", false},
        {"search in the name", "atl", "", true},
        {"search in a tag", "edg", "", true},
        {"search in the IP address", "10.1.2", "", true},
        {"search in the ports text", "443", "", true},
        {"ports are numbers, not protocol names", "ssh", "", false},
        {"search in the environment, trimmed and lower-cased", "  PROD ", "", true},
        {"search in the status", "activ", "", true},
        {"search in the purpose", "proxy", "", true},
        {"search in a custom value", "EU-WEST", "", true},
        {"search in the last custom value", "rack 4", "", true},
        {"search found nowhere", "mail", "", false},
        {"search across two fields does not match", "atlasweb", "", false},
        {"tag filter passes, search fails", "mail", "web", false},
        {"tag filter fails whatever the search", "atlas", "db", false},
        {"both pass", "proxy", "edge", true},
    };
    const ServerRecord server = sample_server();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One state feeds both overloads below: the one that takes the state itself and the one
        // that takes a prepared query must give the same verdict.
        ServerListState state{.search = c.search, .tag_filter = c.tag_filter};
        EXPECT_EQ(server_matches_filter(server, state), c.expected);
        EXPECT_EQ(server_matches_filter(server, prepare_server_query(state)), c.expected);
    }
}

TEST(ServerSearch, FilterLowerCasesNonAsciiLetters) {
    ServerRecord server = sample_server();
    // The capital is C3 84 and the small letter C3 A4, so lowering ASCII bytes alone would leave
    // them different. Both directions are tried because the record and the search text each need
    // folding. In such literals a hex escape swallows every hex digit after it; "r" is none, but a
    // following "a" to "f" would have to go into a separate literal.
    server.name = "\xC3\xA4rger-01"; // lower-case a with diaeresis
    EXPECT_TRUE(server_matches_filter(server, ServerListState{.search = "\xC3\x84RGER"}));
    server.name = "\xC3\x84RGER-01";
    EXPECT_TRUE(server_matches_filter(server, ServerListState{.search = "\xC3\xA4rger"}));
}

TEST(ServerSearch, FilterUsesFullLowerCase) {
    struct Case {
        const char* label;
        const char* name;
        const char* search;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"capital final sigma found by the small final sigma", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 1",
         "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", true},
        {"capital search finds the capital name", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",
         "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", true},
        {"dotted capital I found by itself", "\xC4\xB0zmir", "\xC4\xB0ZM", true},
        {"dotted capital I is not a plain i", "\xC4\xB0zmir", "izm", false},
    };
    ServerRecord server = sample_server();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.name = c.name;
        EXPECT_EQ(server_matches_filter(server, ServerListState{.search = c.search}), c.expected);
    }
}

TEST(ServerSearch, ServerWithoutTagsFailsAnyTagFilter) {
    ServerRecord server = sample_server();
    // Without tags nothing can equal the filter, so the first check fails whatever the other
    // fields hold. The second check shows that an empty filter asks for no tag at all.
    server.tags.clear();
    EXPECT_FALSE(server_matches_filter(server, ServerListState{.tag_filter = "web"}));
    EXPECT_TRUE(server_matches_filter(server, ServerListState{.search = "atlas"}));
}

/// Contexts for server 1 (Alice), service 2 (Bob) and server 3 (none stored).
class ServerContextSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetContextRecord alice;
        alice.context.owner = "Alice Jones";
        AssetContextRecord bob;
        bob.context.owner = "Bob Stone";
        m_contexts.emplace(AssetContextKey{"server", 1}, alice);
        // The service has the same id as the server 2 used below, so an index that looked at the
        // id alone would give Bob to that server.
        m_contexts.emplace(AssetContextKey{"service", 2}, bob);
        // Made last, because an index made before the two emplace calls would have been handed an
        // empty map.
        m_index = ServerContextIndex(m_contexts);
    }

    // The name is built from the id and holds no contact's name, so a hit on "alice" can come only
    // from the index.
    static ServerRecord server(std::int64_t id, std::vector<std::string> tags) {
        return ServerRecord{
            .id = id, .name = "host-" + std::to_string(id), .tags = std::move(tags)};
    }

    // Runs the search that also looks at the index, unlike server_matches_filter, which sees the
    // record alone. Leaving out the tag filter means an empty one, which lets every server
    // through.
    bool matches(const ServerRecord& s, std::string search, std::string tag_filter = "") const {
        ServerListState state{.search = std::move(search), .tag_filter = std::move(tag_filter)};
        return server_matches_search(s, prepare_server_query(state), m_index);
    }

    AssetContextMap m_contexts;
    ServerContextIndex m_index;
};

// A contact is one more place where the search text may be found; it does not get round the tag
// filter. Server 1 is found by "alice" when tagged "db" and lost under the same filter when tagged
// "web".
TEST_F(ServerContextSearch, FindsServersByTheirResponsibilityWithinTheTagFilter) {
    EXPECT_TRUE(matches(server(1, {"db"}), " ALICE ")) << "context contact, case folded";
    EXPECT_TRUE(matches(server(1, {"db"}), "alice", "DB")) << "tag filter passes";
    EXPECT_FALSE(matches(server(1, {"web"}), "alice", "db")) << "tag filter fails";
    EXPECT_FALSE(matches(server(2, {"db"}), "bob")) << "another resource type's context";
    EXPECT_FALSE(matches(server(3, {"db"}), "alice")) << "no context stored";
    EXPECT_TRUE(matches(server(3, {"db"}), "host-3")) << "direct match needs no context";
    EXPECT_TRUE(matches(server(3, {"db"}), "", "db")) << "empty search keeps the tag's servers";
    EXPECT_FALSE(matches(server(1, {"db"}), "carol"));
}

TEST(ServerContextSearchText, HoldsOnlyRecordedValues) {
    struct Case {
        const char* label;
        AssetContext context;
        const char* search;
        bool expected;
    };
    // The braces fill the fields in declaration order: owner, backup contact, environment,
    // documentation, a number and the source. Reordering the fields of AssetContext would quietly
    // move these texts.
    const AssetContext full{"Ann", "Ben", "Prod", "https://wiki/ops", 3, "CMDB"};
    const std::vector<Case> cases = {
        {"owner", full, "ann", true},
        {"backup contact", full, "BEN", true},
        {"environment", full, "prod", true},
        {"source", full, "cmdb", true},
        {"documentation", full, "wiki/ops", true},
        {"the contact label", full, "contact", false},
        {"the backup label", full, "backup", false},
        {"the stand-in for a missing owner", AssetContext{"", "Ben", "", "", 0, ""}, "recorded",
         false},
        {"across two values", full, "ann ben", false},
        {"an empty context matches nothing", AssetContext{}, "contact", false},
        {"full lower case", AssetContext{"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "", "", "", 0, ""},
         "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new map for each case, since emplace keeps an existing entry: with a shared map every
        // case would be tested against the first context. The server's only text is "host", which
        // contains none of the searches, so a hit must come from the context.
        AssetContextMap contexts;
        contexts.emplace(AssetContextKey{"server", 1}, AssetContextRecord{.context = c.context});
        const ServerContextIndex index(contexts);
        const ServerRecord server{.id = 1, .name = "host"};
        ServerListState state{.search = c.search};
        EXPECT_EQ(server_matches_search(server, prepare_server_query(state), index), c.expected);
    }
}

TEST_F(ServerContextSearch, IndexHoldsOnlyServerContexts) {
    // Stops the test on null, because the next line dereferences the pointer. Null is the answer
    // for an id without a server context, and also for an index made from nothing.
    ASSERT_NE(m_index.search_text(1), nullptr);
    EXPECT_NE(m_index.search_text(1)->find("alice jones"), std::string::npos);
    EXPECT_EQ(m_index.search_text(2), nullptr);
    EXPECT_EQ(ServerContextIndex().search_text(1), nullptr);
}

// One inner list of tags for each server, in list order. That order matters, as it decides which
// spelling of a tag is offered.
struct TagChoiceCase {
    const char* label;
    std::vector<std::vector<std::string>> tags_per_server;
    std::vector<std::string> expected;
};

TEST(ServerSearch, TagChoicesAreSortedWithAsciiCaseVariantsMerged) {
    // Spellings that differ only in ASCII case give one choice, the one met first: "DB" in the
    // third case, but "db" in the fourth, where the second server comes before the third one's
    // "DB". In the order Ä, ä, Ä the equal tags are not neighbours, so comparing each tag only
    // with the one before it would offer Ä twice.
    const std::vector<TagChoiceCase> cases = {
        {"no servers", {}, {}},
        {"servers without tags", {{}, {}}, {}},
        {"case variants give the first after sorting", {{"DB"}, {"db"}, {"Db"}}, {"DB"}},
        {"sorted by lower case, repeats dropped",
         {{"web", "Alpha"}, {"db", "web"}, {"DB", "Zeta"}},
         {"Alpha", "db", "web", "Zeta"}},
        {"non-ASCII case variants are different tags",
         {{"\xC3\x84rger"}, {"\xC3\xA4rger"}},
         {"\xC3\x84rger", "\xC3\xA4rger"}},
        {"a variant between two equal tags does not repeat them",
         {{"\xC3\x84"}, {"\xC3\xA4"}, {"\xC3\x84"}},
         {"\xC3\x84", "\xC3\xA4"}},
        {"non-ASCII sorts after ASCII letters",
         {{"\xC3\xA9t\xC3\xA9"}, {"zulu"}},
         {"zulu", "\xC3\xA9t\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ServerRecord> servers;
        for (const auto& tags : c.tags_per_server)
            servers.push_back(ServerRecord{.tags = tags});
        EXPECT_EQ(server_tag_choices(servers), c.expected);
    }
}

// The texts made once per list stand in for the field by field test on every keystroke, so
// they must agree with it everywhere: on each field, across field boundaries, on text whose
// lower case depends on its neighbours (a final sigma), on malformed bytes, on the
// responsibility text and under the tag filter.
TEST(ServerSearchTexts, AgreeWithTheFieldByFieldSearch) {
    // The second server's name ends in a capital sigma and its first tag starts with a letter.
    // Joined without a separator and lowered afterwards, the sigma would no longer end a word and
    // would become CF 83 instead of CF 82. The empty custom value and the server without tags
    // cover fields that add no text.
    const std::vector<ServerRecord> servers = {
        sample_server(),
        ServerRecord{.id = 8,
                     .name = "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", // ΟΔΟΣ
                     .tags = {"\xC3\x84rger"},                   // Ärger
                     .ip_address = "fe80::1",
                     .purpose = "\xCE\xA3igma", // Σigma
                     .custom_values = {"bad \xFF byte", ""}},
        ServerRecord{.id = 9, .name = "bare", .tags = {}, .custom_values = {}},
    };
    AssetContextMap contexts;
    contexts.emplace(AssetContextKey{"server", 9},
                     AssetContextRecord{.context = {.owner = "Alice Smith", .source = "CMDB"}});
    const ServerContextIndex index(contexts);
    const ServerSearchTexts texts(servers, index);
    // The queries with a line break probe the seams of a joined text: "atlas\nweb" would run from
    // the name into the first tag if a line break joined them. The two spellings of the sigma word
    // differ only in the last letter, so the two searches must treat each of them alike.
    const std::vector<std::pair<std::string, std::string>> queries = {
        {"", ""},
        {"", "web"},
        {"atl", ""},
        {"ATLAS", "edge"},
        {"atlasweb", ""},
        {"atlas\nweb", ""},
        {"web\nedge", ""},
        {"rack 4", ""},
        {"eu-west\nrack", ""},
        {"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", ""}, // οδος, the final sigma
        {"\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83", ""}, // οδοσ
        {"\xCF\x83igma", ""},                     // σigma
        {"\xC3\xA4rger", ""},
        {"\xEF\xBF\xBD", ""}, // U+FFFD, what a malformed byte lowers to
        {"fe80", "db"},
        {"alice", ""},
        {"smith\ncmdb", ""},
        {"cmdb", "web"},
        {"bare\nalice", ""},
        {"\n", ""},
        {"nowhere", ""},
    };
    for (const auto& [search, tag_filter] : queries) {
        const ServerQuery query =
            prepare_server_query(ServerListState{.search = search, .tag_filter = tag_filter});
        // The position in the list, not the server's id, picks the text, so matches gets the same
        // list and index that the texts were made from.
        for (std::size_t i = 0; i < servers.size(); ++i) {
            SCOPED_TRACE("search \"" + search + "\", tag filter \"" + tag_filter + "\", server " +
                         std::to_string(servers[i].id));
            EXPECT_EQ(texts.matches(servers, i, query, index),
                      server_matches_search(servers[i], query, index));
        }
    }
}

} // namespace
} // namespace norva
