// Behaviour of the operational schema: the data moves of its steps on older databases, and
// the triggers that keep endpoints, links, history and verification in step on a current one.

#include "db/schema_steps.hpp"
#include "db/store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace norva {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A Database error carries a nested message of its own, which is appended after the general text
// so that a failed statement can be told from its output. Any other kind of error gives the
// general text alone.
std::string describe(const AppError& error) {
    if (error.is<errors::Database>())
        return error_message(error) + ": " + error.as<errors::Database>().error.message;
    return error_message(error);
}

// Test-only unwrapping: a failed call ends the test with the error's text.
template <typename T> T ok(Result<T> result) {
    // Throwing, where an ASSERT macro would return, lets the call stand inside an expression and
    // in helpers that return a value, as GoogleTest's fatal assertions work only in functions
    // returning void. GoogleTest reports the escaped exception as a failure of the running test.
    if (!result)
        throw std::runtime_error(describe(result.error()));
    // The parameter is the function's own copy, so its value can be moved out; this also lets a
    // move-only type pass through.
    return std::move(*result);
}
// The overload for calls that give no value back. It throws too, so a setup statement that fails
// ends the test there and the later checks don't run on half-made data.
void ok(Status status) {
    if (!status)
        throw std::runtime_error(describe(status.error()));
}

// Bind `ids` to as many parameters as the statement has, so one list of ids serves texts
// that use only some of them.
void run_with_ids(sql::Db& db, const std::string& text, const std::vector<std::int64_t>& ids) {
    auto stmt = ok(db.prepare(text));
    // SQL parameters count from 1 and the vector from 0. With ids {server, column}, a text using
    // ?1 alone binds the server and leaves the column unused, while a text asking for more ids
    // than were given throws from at().
    for (int i = 1; i <= stmt.parameter_count(); ++i)
        stmt.bind(i, ids.at(static_cast<std::size_t>(i - 1)));
    ok(stmt.run());
}

// Collects the first column of the result, one string per row, in the order the query sets. The id
// is bound to ?1 if the text has a parameter; otherwise it is ignored, which is why it may be left
// out.
std::vector<std::string> texts(sql::Db& db, std::string_view query, std::int64_t id = 0) {
    auto stmt = ok(db.prepare(query));
    if (stmt.parameter_count() > 0)
        stmt.bind(1, id);
    std::vector<std::string> rows;
    // A step yields true while there is a row to read. Passing it through ok makes an error during
    // the read throw, where it could otherwise pass for the end of the rows and give a short list.
    while (ok(stmt.step()))
        rows.push_back(stmt.text(0));
    return rows;
}

// Each call writes the same name and address, so tests tell servers apart by the returned id. A
// time in archived_at makes the server hidden from the start; without one it is an active server.
std::int64_t add_server(sql::Db& db, std::string_view ports,
                        std::optional<std::string> archived_at = std::nullopt) {
    ok(db.run("INSERT INTO server_records (name, purpose, ip_address, ports, archived_at) "
              "VALUES ('app-01', 'web', '10.0.0.1', ?1, ?2)",
              ports, archived_at));
    // The insert may fire triggers that insert rows of their own, such as the history entry.
    // SQLite restores the last rowid when a trigger ends, so this is still the id of the server.
    return db.last_insert_rowid();
}

// Kind 0 is filed as a service and kind 1 as a domain. Both live in one table and share its ids,
// so a service and a domain made in the same test have different ids.
std::int64_t add_entry(sql::Db& db, int kind, std::string_view data = R"({"name":"entry"})") {
    ok(db.run("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)", kind, data));
    return db.last_insert_rowid();
}

std::int64_t add_business(sql::Db& db, std::string_view name) {
    ok(db.run("INSERT INTO businesses (name) VALUES (?1)", name));
    return db.last_insert_rowid();
}

/// The resource's history as "action: summary", oldest first.
std::vector<std::string> history(sql::Db& db, std::string_view type, std::int64_t id) {
    // Sorted by id, the order of writing, and not by occurred_at: a hidden entry takes its time
    // from archived_at, which tests set years back, so sorting by time would move it ahead of the
    // creation.
    auto stmt = ok(db.prepare("SELECT action || ': ' || summary FROM resource_history "
                              "WHERE resource_type = ?1 AND resource_id = ?2 ORDER BY id"));
    stmt.bind_all(type, id);
    std::vector<std::string> rows;
    while (ok(stmt.step()))
        rows.push_back(stmt.text(0));
    return rows;
}

// Counts the entries of all resources, so a test that expects no history also notices one filed
// under another type or id.
std::int64_t history_count(sql::Db& db) {
    return ok(db.query_int("SELECT count(*) FROM resource_history"));
}

/// A server's endpoints as "port transport protocol purpose".
std::vector<std::string> endpoints(sql::Db& db, std::int64_t server_id) {
    // An empty protocol and purpose still leave their separators, so a bare endpoint reads "22
    // Unspecified" followed by two blanks. Sorting by transport settles ports with several rows:
    // UDP comes before Unspecified, as capital letters sort before small ones.
    return texts(db,
                 "SELECT port || ' ' || transport || ' ' || protocol || ' ' || purpose "
                 "FROM server_endpoints WHERE server_id = ?1 ORDER BY port, transport",
                 server_id);
}

/// Every link as "type:id relation type:id [notes]", in a stable order.
std::vector<std::string> links(sql::Db& db) {
    // Reads the whole table with no filter, so an expected list also proves that no other link
    // exists. Types sort as text, which puts domain before service; ids then decide within a type.
    return texts(db, "SELECT source_type || ':' || source_id || ' ' || relation_type || ' ' || "
                     "target_type || ':' || target_id || ' [' || notes || ']' "
                     "FROM resource_links ORDER BY source_type, source_id, relation_type, "
                     "target_type, target_id");
}

// Builds the line links() gives for a link between two services, and must keep to the same format,
// down to the " []" of empty notes. Links with a domain or a server at one end are spelled out in
// the tests.
std::string link_key(std::int64_t source, std::string_view relation, std::int64_t target,
                     std::string_view notes = "") {
    return "service:" + std::to_string(source) + " " + std::string(relation) +
           " service:" + std::to_string(target) + " [" + std::string(notes) + "]";
}

bool has_table(sql::Db& db, std::string_view name) {
    return ok(db.query_bool("SELECT EXISTS (SELECT 1 FROM sqlite_master "
                            "WHERE type = 'table' AND name = ?1)",
                            name));
}

// A current store, as a new workspace file gets it.
class OperationsTriggers : public ::testing::Test {
  protected:
    void SetUp() override { m_store.emplace(ok(open_memory_store())); }
    sql::Db& db() { return m_store->db(); }

  private:
    // Filled in SetUp, since opening can fail and ok must be able to throw. GoogleTest makes a new
    // fixture for each test, so each starts with its own store in memory and sees no rows of
    // another test.
    std::optional<Store> m_store;
};

// Changing "22, 443" to "443, 8080" must drop both rows of port 22, the TCP one included, keep
// both rows of 443 with their protocol and purpose, and add one bare Unspecified row for 8080.
TEST_F(OperationsTriggers, EndpointsFollowThePortsText) {
    const std::int64_t server = add_server(db(), "22, 443");
    ASSERT_THAT(endpoints(db(), server), ElementsAre("22 Unspecified  ", "443 Unspecified  "));

    ok(db().run("INSERT INTO server_endpoints (server_id, port, transport) VALUES (?1, 22, 'TCP')",
                server));
    ok(db().run("INSERT INTO server_endpoints (server_id, port, transport, protocol, purpose) "
                "VALUES (?1, 443, 'UDP', 'QUIC', 'h3')",
                server));
    // Gives the Unspecified row of 443 some content first. If the change of ports deleted and
    // rebuilt that row, it would come back with an empty protocol and purpose and the check below
    // would fail.
    ok(db().run("UPDATE server_endpoints SET protocol = 'HTTPS', purpose = 'web' "
                "WHERE server_id = ?1 AND port = 443 AND transport = 'Unspecified'",
                server));

    ok(db().run("UPDATE server_records SET ports = '443, 8080' WHERE id = ?1", server));
    const std::vector<std::string> after = endpoints(db(), server);
    EXPECT_THAT(after,
                ElementsAre("443 UDP QUIC h3", "443 Unspecified HTTPS web", "8080 Unspecified  "));

    // The same list again, written the other way, leaves every endpoint row as it is.
    const auto ids_before = texts(db(),
                                  "SELECT id FROM server_endpoints WHERE server_id = ?1 "
                                  "ORDER BY id",
                                  server);
    ok(db().run("UPDATE server_records SET ports = '8080,443' WHERE id = ?1", server));
    // Ids are compared, not the printed lines, because a row deleted and written again with the
    // same content would look unchanged in endpoints().
    EXPECT_EQ(
        texts(db(), "SELECT id FROM server_endpoints WHERE server_id = ?1 ORDER BY id", server),
        ids_before);
}

// A repeated port is refused here, as are a wrong separator, a word and a number above 65535. Step
// 18 is more lenient with text already stored: it reads "22, 443, 022" as two ports.
TEST_F(OperationsTriggers, UnreadablePortsTextIsRefused) {
    const std::int64_t server = add_server(db(), "22");
    // Every list names only ports the server does not have yet, so the update must insert.
    for (const char* ports : {"80, 80", "80;443", "ssh", "80, 70000"}) {
        SCOPED_TRACE(ports);
        EXPECT_FALSE(db().run("INSERT INTO server_records (purpose, ip_address, ports) "
                              "VALUES ('web', '10.0.0.2', ?1)",
                              ports));
        EXPECT_FALSE(db().run("UPDATE server_records SET ports = ?1 WHERE id = ?2", ports, server));
        // A refusal must undo the whole statement. The count of 1 shows that the rejected insert
        // left no server behind, and the endpoint list shows that the rejected update removed
        // nothing, even where the first port, as in "80, 70000", was readable.
        EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM server_records")), 1);
        EXPECT_THAT(endpoints(db(), server), ElementsAre("22 Unspecified  "));
    }
}

// Takes a relation of each kind through insert, change of notes and delete, and expects its link
// to follow each time. The delete at the end of a round empties the link table, so the next round
// can again compare all of links() with one line.
TEST_F(OperationsTriggers, RelationsMirrorIntoLinksWithHistory) {
    const std::vector<std::pair<int, std::string>> kinds = {
        {0, "depends_on"}, {1, "replicates_to"}, {2, "fails_over_to"}, {3, "balances_to"}};
    for (const auto& [kind, word] : kinds) {
        SCOPED_TRACE(word);
        const std::int64_t a = add_entry(db(), 0);
        const std::int64_t b = add_entry(db(), 0);

        ok(db().run("INSERT INTO operational_relations (source_id, target_id, kind, notes) "
                    "VALUES (?1, ?2, ?3, 'primary pair')",
                    a, b, kind));
        EXPECT_THAT(links(db()), ElementsAre(link_key(a, word, b, "primary pair")));

        // Sets an old time by hand so that the stamp made by the next update can be seen; with
        // clock times, two writes within one second would look equal. This write itself must leave
        // no history, as one "updated" entry is expected below.
        ok(db().run("UPDATE resource_links SET updated_at = '2000-01-01 00:00:00'"));
        ok(db().run("UPDATE operational_relations SET notes = 'swapped' WHERE source_id = ?1", a));
        EXPECT_THAT(links(db()), ElementsAre(link_key(a, word, b, "swapped")));
        EXPECT_NE(ok(db().query_text("SELECT updated_at FROM resource_links")),
                  "2000-01-01 00:00:00");

        ok(db().run("DELETE FROM operational_relations WHERE source_id = ?1", a));
        EXPECT_THAT(links(db()), IsEmpty());

        // Both ends of the relation get the same entries, the source and the target alike,
        // although the link is stored once.
        for (std::int64_t end : {a, b})
            EXPECT_THAT(history(db(), "service", end),
                        ElementsAre("created: Service added", "linked: Relationship added: " + word,
                                    "linked: Relationship updated: " + word,
                                    "unlinked: Relationship removed: " + word));
    }
}

// The link exists before the relation is added. The mirror must neither fail on it nor make a
// second one: links() shows the whole table, so the single line proves that one row is left and
// that its notes went from "old" to "new".
TEST_F(OperationsTriggers, RelationOverAnExistingLinkTakesItsNotes) {
    const std::int64_t a = add_entry(db(), 0);
    const std::int64_t b = add_entry(db(), 0);
    ok(db().run("INSERT INTO resource_links (source_type, source_id, target_type, target_id, "
                "relation_type, notes) VALUES ('service', ?1, 'service', ?2, 'depends_on', 'old')",
                a, b));
    ok(db().run("INSERT INTO operational_relations (source_id, target_id, kind, notes) "
                "VALUES (?1, ?2, 0, 'new')",
                a, b));
    EXPECT_THAT(links(db()), ElementsAre(link_key(a, "depends_on", b, "new")));
}

TEST_F(OperationsTriggers, HostRowsMirrorIntoLinks) {
    const std::int64_t server = add_server(db(), "443");
    const std::int64_t service = add_entry(db(), 0);
    const std::int64_t domain = add_entry(db(), 1);
    // One statement adds both host rows, with ?3 as the server of each. The kind of the entry
    // picks the word of the link: a service is hosted_on the server and a domain has its origin_on
    // it.
    ok(db().run("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?3), (?2, ?3)",
                service, domain, server));
    const std::string s = std::to_string(server);
    EXPECT_THAT(
        links(db()),
        ElementsAre("domain:" + std::to_string(domain) + " origin_on server:" + s + " []",
                    "service:" + std::to_string(service) + " hosted_on server:" + s + " []"));

    ok(db().run("DELETE FROM operational_hosts WHERE inventory_id = ?1", service));
    // Deleting the entry takes its host row, and with it the link.
    ok(db().run("DELETE FROM operational_inventory WHERE id = ?1", domain));
    EXPECT_THAT(links(db()), IsEmpty());
    // The entries follow the order of the writes, so hosted_on comes first here although links()
    // sorts the domain's line first. The last entry also shows that removing a host row by way of
    // its deleted entry leaves the same trace as a direct delete.
    EXPECT_THAT(history(db(), "server", server),
                ElementsAre("created: Server added", "linked: Relationship added: hosted_on",
                            "linked: Relationship added: origin_on",
                            "unlinked: Relationship removed: hosted_on",
                            "unlinked: Relationship removed: origin_on"));
}

// Seven changes follow the creation, but five more entries are expected: moving the server with a
// new updated_at, and writing a custom value equal to the stored one, leave no trace.
TEST_F(OperationsTriggers, ServerHistory) {
    const std::int64_t server = add_server(db(), "22");
    ok(db().run("INSERT INTO server_custom_columns (name) VALUES ('Rack')"));
    const std::int64_t column = db().last_insert_rowid();

    run_with_ids(db(),
                 "UPDATE server_records SET position = 4, updated_at = '2001-01-01' "
                 "WHERE id = ?1",
                 {server});
    run_with_ids(db(), "UPDATE server_records SET status = 'Maintenance' WHERE id = ?1", {server});
    run_with_ids(db(),
                 "INSERT INTO server_custom_values (server_id, column_id, value) "
                 "VALUES (?1, ?2, 'A1')",
                 {server, column});
    run_with_ids(db(), "UPDATE server_custom_values SET value = 'A1' WHERE server_id = ?1",
                 {server});
    run_with_ids(db(), "UPDATE server_custom_values SET value = 'B2' WHERE server_id = ?1",
                 {server});
    // Going from NULL to a time counts as hiding, and going back to NULL as restoring; neither
    // adds a "details updated" entry beside its own.
    run_with_ids(db(),
                 "UPDATE server_records SET archived_at = '2024-05-06 07:08:09' "
                 "WHERE id = ?1",
                 {server});
    run_with_ids(db(), "UPDATE server_records SET archived_at = NULL WHERE id = ?1", {server});

    EXPECT_THAT(history(db(), "server", server),
                ElementsAre("created: Server added", "updated: Server details updated",
                            "updated: Server custom field added",
                            "updated: Server custom field updated", "hidden: Server hidden",
                            "restored: Server restored"));
    // The hidden entry is dated with the archived_at that was written, not with the time of the
    // write, so a hiding recorded with a past date keeps that date in the history.
    EXPECT_EQ(ok(db().query_text("SELECT occurred_at FROM resource_history "
                                 "WHERE resource_type = 'server' AND action = 'hidden'")),
              "2024-05-06 07:08:09");
}

// The same rules as for servers: a new updated_at alone leaves no entry, a changed tag leaves one,
// and hiding takes its time from archived_at.
TEST_F(OperationsTriggers, BusinessHistory) {
    const std::int64_t business = add_business(db(), "Retail");
    run_with_ids(db(), "UPDATE businesses SET updated_at = '2001-01-01' WHERE id = ?1", {business});
    run_with_ids(db(), "UPDATE businesses SET tags = 'core' WHERE id = ?1", {business});
    run_with_ids(db(), "UPDATE businesses SET archived_at = '2023-01-02 03:04:05' WHERE id = ?1",
                 {business});
    run_with_ids(db(), "UPDATE businesses SET archived_at = NULL WHERE id = ?1", {business});

    EXPECT_THAT(history(db(), "business", business),
                ElementsAre("created: Business added", "updated: Business details updated",
                            "hidden: Business hidden", "restored: Business restored"));
    EXPECT_EQ(ok(db().query_text("SELECT occurred_at FROM resource_history "
                                 "WHERE resource_type = 'business' AND action = 'hidden'")),
              "2023-01-02 03:04:05");
}

TEST_F(OperationsTriggers, InventoryHistoryAndStamps) {
    struct Case {
        int kind;
        std::string type;
        std::string word;
    };
    for (const Case& c : std::vector<Case>{{0, "service", "Service"}, {1, "domain", "Domain"}}) {
        SCOPED_TRACE(c.type);
        const std::int64_t id = add_entry(db(), c.kind);
        // add_entry gives neither time, so both must be filled in on insert, and with the same
        // value.
        EXPECT_TRUE(ok(db().query_bool("SELECT created_at <> '' AND created_at = updated_at "
                                       "FROM operational_inventory WHERE id = ?1",
                                       id)));

        // Puts an old time in updated_at so that the stamp made by the change of data shows up
        // below. Neither updated_at nor verified_at counts as a change of details, so this write
        // leaves no history entry.
        run_with_ids(db(),
                     "UPDATE operational_inventory SET updated_at = '2000-01-01 00:00:00', "
                     "verified_at = '2024-01-01' WHERE id = ?1",
                     {id});
        run_with_ids(db(),
                     "UPDATE operational_inventory SET data = '{\"name\":\"x\"}' "
                     "WHERE id = ?1",
                     {id});
        EXPECT_NE(
            ok(db().query_text("SELECT updated_at FROM operational_inventory WHERE id = ?1", id)),
            "2000-01-01 00:00:00");

        // Hiding is done twice on purpose: the second write changes nothing, and a single "Record
        // hidden" is expected. After the restore both times must be set, so restoring does not
        // wipe last_hidden_at.
        run_with_ids(db(), "UPDATE operational_inventory SET hidden = 1 WHERE id = ?1", {id});
        run_with_ids(db(), "UPDATE operational_inventory SET hidden = 1 WHERE id = ?1", {id});
        run_with_ids(db(), "UPDATE operational_inventory SET hidden = 0 WHERE id = ?1", {id});
        EXPECT_TRUE(ok(db().query_bool("SELECT last_hidden_at IS NOT NULL AND "
                                       "last_restored_at IS NOT NULL "
                                       "FROM operational_inventory WHERE id = ?1",
                                       id)));

        EXPECT_THAT(history(db(), c.type, id),
                    ElementsAre("created: " + c.word + " added",
                                "updated: " + c.word + " details updated", "hidden: Record hidden",
                                "restored: Record restored"));
    }
}

TEST_F(OperationsTriggers, CredentialChangeIsFiledUnderTheEntrysOwnType) {
    struct Case {
        int kind;
        std::string type;
        std::string other_type;
    };
    const std::string changed =
        "credential_updated: Access account changed; secret values are not recorded";
    for (const Case& c : std::vector<Case>{{0, "service", "domain"}, {1, "domain", "service"}}) {
        SCOPED_TRACE(c.type);
        const std::int64_t id = add_entry(db(), c.kind);
        // From NULL to two bytes is a change, the same two bytes again are not, and back to NULL
        // is a change, hence two entries for three writes. Their text tells that something changed
        // and holds no value.
        run_with_ids(db(), "UPDATE operational_inventory SET credentials = X'0102' WHERE id = ?1",
                     {id});
        run_with_ids(db(), "UPDATE operational_inventory SET credentials = X'0102' WHERE id = ?1",
                     {id});
        run_with_ids(db(), "UPDATE operational_inventory SET credentials = NULL WHERE id = ?1",
                     {id});
        const std::string created =
            c.kind == 0 ? "created: Service added" : "created: Domain added";
        EXPECT_THAT(history(db(), c.type, id), ElementsAre(created, changed, changed));
        // An entry under the wrong type would not show in the list above, because history()
        // filters by type; it is looked for under the same id here.
        EXPECT_THAT(history(db(), c.other_type, id), IsEmpty());
    }
}

TEST_F(OperationsTriggers, VerifiedAtAloneWritesNoHistoryAndKeepsContext) {
    const std::int64_t id = add_entry(db(), 0);
    ok(db().run("INSERT INTO asset_context (resource_type, resource_id, verified_at, verified_by) "
                "VALUES ('service', ?1, '2024-01-01 00:00:00', 'ana')",
                id));
    const std::int64_t before = history_count(db());
    // Verifying an entry must not count as changing it. Otherwise the write would clear the very
    // verification it belongs to, and "ana" would be gone from the context row.
    ok(db().run("UPDATE operational_inventory SET verified_at = date('now') WHERE id = ?1", id));
    EXPECT_EQ(history_count(db()), before);
    EXPECT_EQ(
        ok(db().query_text("SELECT verified_by FROM asset_context WHERE resource_id = ?1", id)),
        "ana");
}

// Each case makes a resource, verifies it, applies one change and says whether the change
// must clear the verification. Ids: ?1 the resource, ?2 a server.
struct ContextCase {
    const char* name;
    const char* type;
    int make; // 0 server, 1 business, 2 service, 3 service hosted on the server
    // May use ?1 alone or both ids; run_with_ids binds as many as the text has.
    const char* change;
    bool cleared;
};

TEST_F(OperationsTriggers, ContextVerificationFollowsTheResource) {
    const std::vector<ContextCase> cases = {
        {"server address", "server", 0,
         "UPDATE server_records SET ip_address = '10.9.9.9' "
         "WHERE id = ?1",
         true},
        {"server ports", "server", 0, "UPDATE server_records SET ports = '22, 80' WHERE id = ?1",
         true},
        {"server same name", "server", 0, "UPDATE server_records SET name = name WHERE id = ?1",
         false},
        {"server position", "server", 0, "UPDATE server_records SET position = 9 WHERE id = ?1",
         false},
        {"business notes", "business", 1, "UPDATE businesses SET notes = 'n' WHERE id = ?1", true},
        {"business hidden", "business", 1,
         "UPDATE businesses SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", false},
        {"entry data", "service", 2,
         "UPDATE operational_inventory SET data = '{\"name\":\"y\"}' WHERE id = ?1", true},
        {"entry hidden", "service", 2, "UPDATE operational_inventory SET hidden = 1 WHERE id = ?1",
         false},
        {"host added", "service", 2,
         "INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)", true},
        {"host removed", "service", 3,
         "DELETE FROM operational_hosts WHERE inventory_id = ?1 AND server_id = ?2", true},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t server = add_server(db(), "22");
        // A server is made in each round, as the host cases need one. It is the resource itself
        // when make is 0; otherwise a business or an entry takes its place here and the server
        // serves as ?2.
        std::int64_t id = server;
        if (c.make == 1)
            id = add_business(db(), std::string("Business ") + c.name);
        if (c.make >= 2)
            id = add_entry(db(), 0);
        // The host row must be there before the resource is verified. Adding a host clears the
        // verification, as the "host added" case shows, so done later it would hide whether
        // removing the host clears it too.
        if (c.make == 3)
            run_with_ids(db(),
                         "INSERT INTO operational_hosts (inventory_id, server_id) "
                         "VALUES (?1, ?2)",
                         {id, server});
        ok(db().run("INSERT INTO asset_context (resource_type, resource_id, verified_at, "
                    "verified_by) VALUES (?1, ?2, '2024-01-01 00:00:00', 'ana')",
                    c.type, id));
        // Entries keep a verification time of their own beside the context row, so both are set.
        // In the server and business cases this matches no row, as those come before the first
        // entry is made.
        ok(db().run("UPDATE operational_inventory SET verified_at = '2024-01-01' WHERE id = ?1",
                    id));

        run_with_ids(db(), c.change, {id, server});

        // The time and the name must go together: when cleared, verified_at is NULL and
        // verified_by empty. When kept, the time is still there and the expression is false.
        EXPECT_EQ(ok(db().query_bool("SELECT verified_at IS NULL AND verified_by = '' "
                                     "FROM asset_context WHERE resource_type = ?1 "
                                     "AND resource_id = ?2",
                                     c.type, id)),
                  c.cleared);
        // The entry's own time must agree with the context row, cleared or kept with it.
        if (c.make >= 2) {
            EXPECT_EQ(ok(db().query_bool("SELECT verified_at IS NULL FROM operational_inventory "
                                         "WHERE id = ?1",
                                         id)),
                      c.cleared);
        }
    }
}

TEST_F(OperationsTriggers, ContextRowGoesWithItsResource) {
    struct Case {
        const char* type;
        const char* table;
    };
    for (const Case& c : std::vector<Case>{{"server", "server_records"},
                                           {"business", "businesses"},
                                           {"domain", "operational_inventory"}}) {
        SCOPED_TRACE(c.type);
        std::int64_t id = 0;
        if (std::string(c.type) == "server")
            id = add_server(db(), "22");
        else if (std::string(c.type) == "business")
            id = add_business(db(), std::string("Business of ") + c.type);
        else
            id = add_entry(db(), 1);
        // A row of another type under the same id must survive.
        const char* other = std::string(c.type) == "server" ? "business" : "server";
        ok(db().run("INSERT INTO asset_context (resource_type, resource_id) VALUES (?1, ?3), "
                    "(?2, ?3)",
                    c.type, other, id));
        // A table name cannot be bound as a parameter, so it is joined to the text; the names come
        // from the fixed list above.
        ok(db().run(std::string("DELETE FROM ") + c.table + " WHERE id = ?1", id));
        EXPECT_THAT(
            texts(db(), "SELECT resource_type FROM asset_context WHERE resource_id = ?1", id),
            ElementsAre(other));
        // Ids start at 1 in each table, so they meet between rounds. The row that survives the
        // server round belongs to business 1, which is also the type and id the business round is
        // about to insert.
        ok(db().run("DELETE FROM asset_context"));
    }
}

// Databases of older versions, built step by step, with data added before the later steps.
class OperationsMigration : public ::testing::Test {
  protected:
    void SetUp() override {
        m_db.emplace(ok(sql::Db::open(":memory:", kStoreOpenFlags)));
        ok(db().exec("PRAGMA foreign_keys = ON"));
    }
    sql::Db& db() { return *m_db; }
    Status migrate(std::int64_t version) { return migrate_to(db(), std::nullopt, version); }
    std::int64_t version() { return ok(read_schema_version(db())); }

  private:
    std::optional<sql::Db> m_db;
};

TEST_F(OperationsMigration, Step18ReadsThePortsText) {
    struct Case {
        const char* ports;
        std::vector<std::string> endpoints;
    };
    const std::vector<Case> cases = {
        {"22, 443", {"22 Unspecified  ", "443 Unspecified  "}},
        {" 8080 ,  53", {"53 Unspecified  ", "8080 Unspecified  "}},
        {"443", {"443 Unspecified  "}},
        {"0080", {"80 Unspecified  "}},
        {"80,", {"80 Unspecified  "}},
        {",22,, 443 ,", {"22 Unspecified  ", "443 Unspecified  "}},
        {"22, 443, 022", {"22 Unspecified  ", "443 Unspecified  "}},
        {"+22", {"22 Unspecified  "}},
        // Not a list of ports: the server keeps its text and gets no endpoints.
        {"22;443", {}},
        {"ssh", {}},
        {"80, 70000", {}},
        {"0", {}},
        {"80, -1", {}},
    };
    // The servers are added at version 17, before endpoints exist, because text such as "ssh" is
    // refused on a current store. This is how such text can be present when step 18 reads it.
    ok(migrate(17));
    std::vector<std::int64_t> servers;
    for (const Case& c : cases)
        servers.push_back(add_server(db(), c.ports));
    ok(migrate(18));
    EXPECT_EQ(version(), 18);
    EXPECT_TRUE(has_table(db(), "server_endpoints"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].ports);
        // Reading is all or nothing: "80, 70000" gives no endpoint, not even for 80. Blank items
        // are skipped and leading zeros dropped, so "22, 443, 022" ends with one row for 22. The
        // stored text stays as typed in each case.
        EXPECT_EQ(endpoints(db(), servers[i]), cases[i].endpoints);
        EXPECT_EQ(texts(db(), "SELECT ports FROM server_records WHERE id = ?1", servers[i]),
                  std::vector<std::string>{cases[i].ports});
    }
    // The file then opens as far as the current version.
    ok(migrate(kSchemaVersion));
    EXPECT_EQ(version(), kSchemaVersion);
}

TEST_F(OperationsMigration, Step19CreatesPendingServicesForExistingEndpoints) {
    ok(migrate(18));
    // The active server has no port 22 and the other is already hidden, which covers both results:
    // services made for a hidden server start hidden.
    const std::int64_t active = add_server(db(), "443");
    const std::int64_t hidden = add_server(db(), "80, 22", "2023-01-01 00:00:00");
    ok(migrate(19));

    const char* services = "SELECT json_extract(i.data, '$.ports') || ' hidden=' || i.hidden "
                           "FROM operational_inventory AS i JOIN operational_hosts AS h "
                           "ON h.inventory_id = i.id WHERE h.server_id = ?1 AND i.kind = 0 "
                           "ORDER BY i.id";
    // No SSH default here: a server without port 22 gets no port-22 service.
    EXPECT_THAT(texts(db(), services, active), ElementsAre("443 hidden=0"));
    // Ids follow the order of the ports text "80, 22", not the port numbers, so 80 comes first.
    EXPECT_THAT(texts(db(), services, hidden), ElementsAre("80 hidden=1", "22 hidden=1"));
}

TEST_F(OperationsMigration, Step19FailureRollsTheStepBack) {
    ok(migrate(18));
    add_server(db(), "22");
    // The recursion starts at 1 and adds a row while i is below 5000, so it makes exactly 5000
    // entries. Together with the service due for port 22, they make step 19 fail.
    ok(db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                 "INSERT INTO operational_inventory (kind, data) SELECT 1, '{}' FROM n"));
    // Not passed through ok, as the failure is what is tested. The version still at 18 and the
    // count still at 5000 show that the step left neither its number nor a part of its rows.
    const Status step = migrate(19);
    ASSERT_FALSE(step);
    EXPECT_TRUE(step.error().is<errors::InvalidImport>());
    EXPECT_EQ(version(), 18);
    EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM operational_inventory")), 5000);
}

// Parents were kept as names inside the entries' data; the step turns them into ids and "contains"
// links. Names match whatever their case: "EXAMPLE.com" finds "Example.com", and "shop.io" finds
// "SHOP.io". A blank name or one no domain carries gives no parent.
TEST_F(OperationsMigration, Step20MovesRelationsHostsAndParentsIntoLinks) {
    ok(migrate(19));
    const std::int64_t server = add_server(db(), "443");
    const std::int64_t hidden_server = add_server(db(), "80", "2023-03-04 05:06:07");
    // Names itself as parent: another domain of that name wins although its id is larger.
    const std::int64_t twin = add_entry(db(), 1, R"({"name":"shop.io","parent":"shop.io"})");
    const std::int64_t shop = add_entry(db(), 1, R"({"name":"SHOP.io","parent":""})");
    const std::int64_t root = add_entry(db(), 1, R"({"name":"Example.com","parent":""})");
    const std::int64_t child = add_entry(db(), 1, R"({"name":"api","parent":"EXAMPLE.com"})");
    const std::int64_t orphan = add_entry(db(), 1, R"({"name":"x","parent":"other.org"})");
    const std::int64_t blank = add_entry(db(), 1, R"({"name":"blank.org","parent":"   "})");
    // Only a service carries the orphan's parent name; services are never parents.
    const std::int64_t api = add_entry(db(), 0, R"({"name":"other.org"})");
    const std::int64_t worker = add_entry(db(), 0);
    ok(db().run("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?3), (?2, ?3)",
                api, root, server));
    ok(db().run("INSERT INTO operational_relations (source_id, target_id, kind, notes) "
                "VALUES (?1, ?2, 3, 'lb')",
                api, worker));

    ok(migrate(20));

    // Ids start at 1, so 0 can stand for "no parent".
    auto parent = [&](std::int64_t id) {
        return ok(db().query_int("SELECT coalesce(parent_domain_id, 0) FROM operational_inventory "
                                 "WHERE id = ?1",
                                 id));
    };
    EXPECT_EQ(parent(root), 0);
    EXPECT_EQ(parent(child), root);
    EXPECT_EQ(parent(orphan), 0);
    EXPECT_EQ(parent(blank), 0);
    EXPECT_EQ(parent(twin), shop);
    EXPECT_EQ(parent(shop), 0);

    const auto d = [](std::int64_t id) { return "domain:" + std::to_string(id); };
    const std::string s = "server:" + std::to_string(server);
    // A parent is stored on the child, but its link runs from the parent: the root contains the
    // child. Within one source the relation words sort as text, so contains precedes origin_on and
    // balances_to precedes hosted_on.
    EXPECT_THAT(links(db()),
                ElementsAre(d(shop) + " contains " + d(twin) + " []",
                            d(root) + " contains " + d(child) + " []",
                            d(root) + " origin_on " + s + " []",
                            link_key(api, "balances_to", worker, "lb"),
                            "service:" + std::to_string(api) + " hosted_on " + s + " []"));

    // Existing records start with a baseline, in the order servers, domains, services, then
    // the servers that were already hidden; the moved links write no history of their own.
    std::vector<std::string> expected;
    for (std::int64_t id : {server, hidden_server})
        expected.push_back("server:" + std::to_string(id) + " baseline");
    for (std::int64_t id : {twin, shop, root, child, orphan, blank})
        expected.push_back(d(id) + " baseline");
    for (std::int64_t id : {api, worker})
        expected.push_back("service:" + std::to_string(id) + " baseline");
    expected.push_back("server:" + std::to_string(hidden_server) + " hidden 2023-03-04 05:06:07");
    // The time is added for hidden entries alone, since theirs comes from archived_at and is
    // known. A baseline is expected without its time, which the test does not fix.
    EXPECT_EQ(texts(db(), "SELECT resource_type || ':' || resource_id || ' ' || action || "
                          "CASE action WHEN 'hidden' THEN ' ' || occurred_at ELSE '' END "
                          "FROM resource_history ORDER BY id"),
              expected);
    EXPECT_THAT(history(db(), "server", hidden_server),
                ElementsAre("baseline: History tracking started for an existing server",
                            "hidden: Server was hidden before detailed history tracking began"));
    // The dates at which old entries were made are not known, so the step must leave both stamps
    // empty and not fill in the time of the upgrade.
    EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM operational_inventory "
                                "WHERE created_at <> '' OR updated_at <> ''")),
              0);
}

// The indexes SQLite makes by itself have no sql text. Without coalesce the NULL would turn their
// whole line into NULL and lose their type and name.
const char* const kSchemaText = "SELECT type || ' ' || name || ' ' || coalesce(sql, '') "
                                "FROM sqlite_master ORDER BY type, name";

TEST_F(OperationsMigration, Step20SkipsADatabaseThatAlreadyHasItsChanges) {
    ok(migrate(20));
    add_entry(db(), 0);
    // Sets back the number alone, so step 20 runs again over tables that already have its changes.
    // The entry added before would gain a baseline if the data moves ran twice, which the count of
    // history rows would show.
    ok(db().exec("PRAGMA user_version = 19"));
    const auto before = texts(db(), kSchemaText);
    const auto history_rows = ok(db().query_int("SELECT count(*) FROM resource_history"));

    ok(migrate(20));
    EXPECT_EQ(version(), 20);
    EXPECT_EQ(texts(db(), kSchemaText), before);
    EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM resource_history")), history_rows);
}

// A file that carries the new inventory columns but not the rest of step 20: the guard adds
// no column and moves no data, yet creates what is missing, and step 21 then runs.
class Step20Partial : public OperationsMigration, public ::testing::WithParamInterface<int> {};

TEST_P(Step20Partial, LaterStepsStillRun) {
    ok(migrate(19));
    // One column of step 20 is enough to stand for a database that was partly changed; business_id
    // is left out so the test can see that it is not added.
    ok(db().exec("ALTER TABLE operational_inventory ADD COLUMN created_at TEXT NOT NULL "
                 "DEFAULT ''"));
    const std::int64_t entry = add_entry(db(), 0);
    // 20: what this build's guard does; 19 -> 20 marked done: what an earlier guard left.
    if (GetParam() == 20)
        ok(db().exec("PRAGMA user_version = 20"));

    ok(migrate(21));
    EXPECT_EQ(version(), 21);
    for (const char* table : {"businesses", "resource_links", "resource_history", "asset_context"})
        EXPECT_TRUE(has_table(db(), table)) << table;
    EXPECT_THAT(texts(db(), "SELECT name FROM pragma_table_info('operational_inventory') "
                            "WHERE name = 'business_id'"),
                IsEmpty());
    EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM operational_inventory")), 1);
    // A full step 20 writes a baseline for each existing entry; none here shows that the data
    // moves were left out. The entry still gets its context row, which is the work of step 21.
    EXPECT_EQ(ok(db().query_int("SELECT count(*) FROM resource_history WHERE action = 'baseline'")),
              0);
    EXPECT_EQ(
        ok(db().query_int("SELECT count(*) FROM asset_context WHERE resource_id = ?1", entry)), 1);

    // The business triggers of both steps work on the created table.
    const std::int64_t business = add_business(db(), "Shop");
    ok(db().run("INSERT INTO asset_context (resource_type, resource_id, verified_at, verified_by) "
                "VALUES ('business', ?1, '2024-01-01 00:00:00', 'ann')",
                business));
    ok(db().run("UPDATE businesses SET notes = 'n' WHERE id = ?1", business));
    EXPECT_THAT(history(db(), "business", business),
                ElementsAre("created: Business added", "updated: Business details updated"));
    // NULL is turned into a word so that it can be compared as text. It shows that the change of
    // notes cleared the verification added just before.
    EXPECT_THAT(texts(db(), "SELECT coalesce(verified_at, 'null') FROM asset_context "
                            "WHERE resource_type = 'business'"),
                ElementsAre("null"));
}

// The two cases are named by the state they start from: 19 leaves the version number alone so step
// 20 runs, and 20 marks it done so that step 21 is the first to run.
INSTANTIATE_TEST_SUITE_P(, Step20Partial, ::testing::Values(19, 20), [](const auto& case_info) {
    return case_info.param == 19 ? std::string("GuardedStep20") : std::string("AlreadyMarkedAt20");
});

TEST_F(OperationsMigration, Step21StartsContextFromTheEntriesVerification) {
    ok(migrate(20));
    const std::int64_t service = add_entry(db(), 0);
    const std::int64_t domain = add_entry(db(), 1);
    ok(db().run("UPDATE operational_inventory SET verified_at = '2024-02-03' WHERE id = ?1",
                service));
    ok(migrate(21));
    // The service's own date moves into its context row with no name beside it, and the unverified
    // domain gets a row with a NULL time. Services and domains share one table's ids, so sorting
    // by resource_id gives a fixed order.
    EXPECT_THAT(texts(db(), "SELECT resource_type || ':' || resource_id || ' ' || data || ' ' || "
                            "coalesce(verified_at, 'null') || ' [' || verified_by || ']' "
                            "FROM asset_context ORDER BY resource_id"),
                ElementsAre("service:" + std::to_string(service) + " {} 2024-02-03 []",
                            "domain:" + std::to_string(domain) + " {} null []"));
}

} // namespace
} // namespace norva
