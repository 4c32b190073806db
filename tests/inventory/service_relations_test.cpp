/*
 * Runs the service relation calls against a fixture store and checks the operational_relations
 * rows together with the resource_links and resource_history rows written alongside them. Each
 * fixture test starts with two fresh services, and refusals are compared by their exact message
 * text. The last test needs no store: it builds entries and relations by hand and checks only the
 * display rows made from them.
 */
#include "inventory/service_relations.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::outcome;

// One message answers a service related to itself, a kind outside 0 to 3 and notes that are too
// long, so a caller can't tell from the text which rule was broken.
constexpr const char* kInput =
    "Choose another service and keep relation notes to at most 2048 characters";
constexpr const char* kActive = "Relations require two active service records";
constexpr const char* kLimit = "Relations are limited to 20000 records";

class ServiceRelationsTest : public test::InventoryFixture {
  protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // The order matters: the limit test selects services with an id above m_db to leave out
        // both of these, so db must get the higher id.
        m_web = add_service("web");
        m_db = add_service("db");
    }
    std::int64_t m_web = 0;
    std::int64_t m_db = 0;
};

TEST_F(ServiceRelationsTest, RefusesBadInputBeforeAnyQuery) {
    struct Case {
        std::int64_t source;
        std::int64_t target;
        std::int32_t kind;
        std::string notes;
        const char* message;
    };
    const std::string notes_2048(2048, 'n');
    // Each row breaks a single rule. Kinds 4 and -1 lie just outside the range. The last row is
    // 2050 characters long and is refused although its text without the outer blanks would be
    // exactly 2048, so the blanks count towards the limit.
    const std::vector<Case> cases = {
        {1, 1, 0, "", kInput},
        {1, 2, 4, "", kInput},
        {1, 2, -1, "", kInput},
        {1, 2, 0, notes_2048 + "x", kInput},
        {1, 2, 0, " " + notes_2048 + " ", kInput},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(add_service_relation(store(), c.source, c.target, c.kind, c.notes)),
                  c.message);
    // The upper edge of both ranges at once: kind 3 and exactly 2048 characters are accepted.
    EXPECT_TRUE(add_service_relation(store(), m_web, m_db, 3, notes_2048));
}

TEST_F(ServiceRelationsTest, RequiresTwoActiveServices) {
    const std::int64_t domain = add_domain("example.com");
    const std::int64_t hidden = add_service("old");
    ASSERT_TRUE(set_inventory_hidden(store(), hidden, true));
    // The source stays valid throughout and only the target changes: a record that isn't a
    // service, a hidden service, then an id far above those created here. All three get the same
    // message.
    EXPECT_EQ(outcome(add_service_relation(store(), m_web, domain, 0, "")), kActive);
    EXPECT_EQ(outcome(add_service_relation(store(), m_web, hidden, 0, "")), kActive);
    EXPECT_EQ(outcome(add_service_relation(store(), m_web, m_web + 1000, 0, "")), kActive);
}

TEST_F(ServiceRelationsTest, SameTripleUpdatesNotesAndMirrorsTheLink) {
    // Source, target and kind together identify a relation. The second call repeats the triple and
    // replaces the notes, while the third differs in kind and adds a row, so three calls leave two
    // relations.
    ASSERT_TRUE(add_service_relation(store(), m_web, m_db, 2, " first "));
    ASSERT_TRUE(add_service_relation(store(), m_web, m_db, 2, "second"));
    ASSERT_TRUE(add_service_relation(store(), m_web, m_db, 0, ""));

    // Listed from the target's side: m_db is the source of neither relation, yet both come back.
    auto relations = list_service_relations(store(), m_db);
    ASSERT_TRUE(relations);
    ASSERT_EQ(relations->size(), 2u);
    EXPECT_EQ((*relations)[0].notes, "second");
    EXPECT_EQ((*relations)[0].kind, 2u);
    EXPECT_EQ(text_of("SELECT notes FROM resource_links WHERE relation_type = 'fails_over_to' "
                      "AND source_id = ?1",
                      m_web),
              "second");
    // Updating the notes writes the same "added" history line again, hence two entries for one
    // relation.
    EXPECT_EQ(count("SELECT count(*) FROM resource_history WHERE "
                    "summary = 'Relationship added: fails_over_to'"),
              2);
    // An id of 0 gives a successful, empty list rather than an error.
    EXPECT_TRUE(list_service_relations(store(), 0)->empty());
}

TEST_F(ServiceRelationsTest, LimitAppliesToNewAndChangedRelations) {
    // This row counts towards the limit: 1 here plus 19999 inserted below makes exactly 20000.
    ASSERT_TRUE(add_service_relation(store(), m_web, m_db, 0, "a"));
    // Fill the table with relations among a hundred other services, without their links.
    ASSERT_TRUE(db().exec("DROP TRIGGER operational_relation_link_insert"));
    ASSERT_TRUE(db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 100) INSERT INTO operational_inventory (kind, data) "
                          "SELECT 0, '{}' FROM n"));
    // A hundred services paired with 99 others in 4 kinds offer 39600 combinations, more than
    // enough for the LIMIT of 19999. Taking only ids above m_db keeps these rows from repeating
    // the web to db relation.
    ASSERT_TRUE(db().run("INSERT INTO operational_relations (source_id, target_id, kind) "
                         "SELECT a.id, b.id, k.value FROM operational_inventory AS a, "
                         "operational_inventory AS b, json_each('[0,1,2,3]') AS k "
                         "WHERE a.id > ?1 AND b.id > ?1 AND a.id <> b.id LIMIT 19999",
                         m_db));
    ASSERT_EQ(count("SELECT count(*) FROM operational_relations"), 20000);
    EXPECT_EQ(outcome(add_service_relation(store(), m_db, m_web, 1, "")), kLimit);
    // The triple already exists, so no row would be added, yet changing its notes is refused at
    // the limit too.
    EXPECT_EQ(outcome(add_service_relation(store(), m_web, m_db, 0, "b")), kLimit);
}

TEST_F(ServiceRelationsTest, FailedLinkWriteLeavesNoRelation) {
    // Makes each update of a link row abort. The add is expected to fail on this, which means that
    // it updates resource_links as part of its work.
    ASSERT_TRUE(db().exec("CREATE TEMP TRIGGER refuse_link_update BEFORE UPDATE ON resource_links "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto added = add_service_relation(store(), m_web, m_db, 1, "notes");
    ASSERT_FALSE(added);
    EXPECT_TRUE(added.error().is<errors::Database>());
    // Both counts must be zero: the failed update takes the relation and its link back with it,
    // leaving no half-written pair.
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'replicates_to'"),
              0);
}

TEST_F(ServiceRelationsTest, DeleteIgnoresForeignAndMissingRelations) {
    ASSERT_TRUE(add_service_relation(store(), m_web, m_db, 0, ""));
    const std::int64_t other = add_service("other");
    const std::int64_t id = list_service_relations(store(), m_web)->front().id;
    // The last argument names the service from which the relation is deleted. A service at neither
    // end, or an unknown relation id, changes nothing but still reports success.
    EXPECT_TRUE(delete_service_relation(store(), id, other));
    EXPECT_TRUE(delete_service_relation(store(), id + 100, m_web));
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 1);
    // Either end may delete: the id was listed from web, the source, and is removed here through
    // db, the target. The mirrored link must go as well.
    EXPECT_TRUE(delete_service_relation(store(), id, m_db));
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE source_type = 'service' AND "
                    "target_type = 'service'"),
              0);
}

// Relation 8 points to service 3, which has no entry, so three relations give two rows. Relation 9
// has the unknown kind 9 and is kept with the general wording "related to". The hidden mark
// follows the service to whichever end it stands on.
TEST(ServiceRelationRows, MarkHiddenEndsAndSkipUnknownOnes) {
    std::vector<InventoryEntry> entries(2);
    entries[0].id = 1;
    entries[0].details.name = "web";
    entries[1].id = 2;
    entries[1].details.name = "db";
    entries[1].hidden = true;
    const std::vector<ServiceRelation> relations = {
        {7, 1, 2, 0, "via vpn"}, {8, 1, 3, 1, ""}, {9, 2, 1, 9, ""}};

    const auto rows = service_relation_rows(relations, entries);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "web \u2192 depends on \u2192 db [hidden]");
    EXPECT_EQ(rows[0].detail, "via vpn");
    EXPECT_EQ(rows[0].id, 7);
    EXPECT_FALSE(rows[0].servers.has_value());
    EXPECT_EQ(rows[1].title, "db [hidden] \u2192 related to \u2192 web");
}

} // namespace
} // namespace norva
