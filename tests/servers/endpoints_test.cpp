/*
 * Exercises port parsing and the saving, deleting, listing and recomputing of a server's
 * endpoints, with a fresh in-memory database for each fixture test. A server goes in by plain SQL
 * with a ports text, and its first endpoints come from a database trigger with transport
 * "Unspecified". The tests then change endpoints through the functions under test and read back
 * the two sides that must agree: the endpoint rows and the ports text on the server row.
 */
#include "servers/endpoints.hpp"

#include "db/store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

constexpr const char* kPortMessage = "Port must be a number from 1 to 65535.";
// Transport, protocol and purpose share this one message, so the text alone does not tell which
// value was refused; the bad-input table compares the marked field too.
constexpr const char* kFieldsMessage =
    "Choose a transport; protocol is limited to 40 characters and purpose to 240.";
constexpr const char* kDuplicateMessage =
    "This port and transport already exist. Edit that entry or choose another transport.";

class EndpointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = open_memory_store();
        // A fatal failure here keeps the test body from running, so m_store is filled whenever a
        // test calls store(). The streamed message is built only on failure, when there is an
        // error to read.
        ASSERT_TRUE(store) << error_message(store.error());
        m_store.emplace(std::move(*store));
    }

    Store& store() { return *m_store; }

    std::int64_t add_server(const std::string& ports) {
        auto inserted =
            store().db().run("INSERT INTO server_records (name, purpose, ip_address, ports, tags) "
                             "VALUES ('web', 'web front', '10.0.0.1', ?1, '')",
                             ports);
        EXPECT_TRUE(inserted) << error_message(inserted.error());
        // SQLite puts this value back once a trigger has finished, so it is the server's id and
        // not that of an endpoint row the trigger inserted.
        return store().db().last_insert_rowid();
    }

    std::string ports_of(std::int64_t server_id) {
        auto ports =
            store().db().query_text("SELECT ports FROM server_records WHERE id = ?1", server_id);
        EXPECT_TRUE(ports);
        return ports.value_or("");
    }

    std::vector<Endpoint> endpoints_of(std::int64_t server_id) {
        auto list = list_endpoints(store(), server_id);
        EXPECT_TRUE(list) << error_message(list.error());
        // A failed read is already recorded as a test failure; the empty list lets the caller go
        // on without touching a missing value.
        return list.value_or(std::vector<Endpoint>{});
    }

    /// The id of the server's endpoint on `port` with `transport`, or 0.
    std::int64_t endpoint_id(std::int64_t server_id, std::uint16_t port,
                             const std::string& transport) {
        for (const Endpoint& e : endpoints_of(server_id))
            if (e.port == port && e.transport == transport)
                return e.id;
        // save_endpoint takes 0 as "add a new endpoint", so a lookup that misses would turn a
        // meant edit into an add.
        return 0;
    }

    // Folds a status into one string, so a single EXPECT_EQ covers every outcome. The bracketed
    // texts match no expected message, so an accepted call or another kind of error shows up as a
    // mismatch that says which it was.
    static std::string refusal(const Status& status) {
        if (status)
            return "(accepted)";
        if (!status.error().is<errors::InvalidImport>())
            return "(other error) " + error_message(status.error());
        return status.error().as<errors::InvalidImport>().text;
    }
    // The form field a refusal marks.
    static std::string refused_field(const Status& status) {
        return !status && status.error().is<errors::InvalidImport>()
                   ? status.error().as<errors::InvalidImport>().field
                   : "(none)";
    }

  private:
    std::optional<Store> m_store;
};

TEST(EndpointPortText, ReadsPortsAsUsersWriteThem) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> port;
    };
    // The two long entries belong together: the nines must be refused without wrapping round into
    // the valid range, while the zeros before 443 must pass, so the length of the text cannot
    // decide.
    const std::vector<Case> cases = {
        {"22", 22},
        {"0080", 80},
        {"+443", 443},
        {" 8080\t", 8080},
        {"65535", 65535},
        {"1", 1},
        {"0", {}},
        {"00000", {}},
        {"65536", {}},
        {"-1", {}},
        {"+", {}},
        {"", {}},
        {"++22", {}},
        {"22a", {}},
        {"2 2", {}},
        {"99999999999999999999", {}},
        {"000000000000000000000443", 443},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty optional stands for refused text, so one comparison checks both the value and
        // the refusal.
        EXPECT_EQ(parse_port_text(c.text), c.port);
    }
}

TEST_F(EndpointsTest, RefusesBadInputBeforeWriting) {
    const std::int64_t server = add_server("22");
    struct Case {
        const char* name;
        std::string port;
        std::string transport;
        std::string protocol;
        std::string purpose;
        const char* message;
        const char* field;
    };
    // Each row has one bad value among good ones, which leaves no doubt about the expected field.
    // The lengths 41 and 241 sit one past the limits, and 65536 one past the highest port. The
    // bytes C2 85 are the UTF-8 form of the control character U+0085, which a check for bytes
    // below 0x20 would let through.
    const std::vector<Case> cases = {
        {"zero port", "0", "TCP", "", "", kPortMessage, "port"},
        {"port too large", "65536", "TCP", "", "", kPortMessage, "port"},
        {"negative port", "-1", "TCP", "", "", kPortMessage, "port"},
        {"letter in port", "8o", "TCP", "", "", kPortMessage, "port"},
        {"lone plus", "+", "TCP", "", "", kPortMessage, "port"},
        {"lower-case transport", "80", "tcp", "", "", kFieldsMessage, "transport"},
        {"blank before transport", "80", " TCP", "", "", kFieldsMessage, "transport"},
        {"empty transport", "80", "", "", "", kFieldsMessage, "transport"},
        {"protocol of 41", "80", "TCP", std::string(41, 'p'), "", kFieldsMessage, "protocol"},
        {"purpose of 241", "80", "TCP", "", std::string(241, 'p'), kFieldsMessage, "purpose"},
        {"tab in protocol", "80", "TCP", "HT\tTP", "", kFieldsMessage, "protocol"},
        {"line break in purpose", "80", "TCP", "", "web\nfront", kFieldsMessage, "purpose"},
        {"C1 control in purpose", "80", "TCP", "", "web\xC2\x85", kFieldsMessage, "purpose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status saved =
            save_endpoint(store(), server, 0, c.port, c.transport, c.protocol, c.purpose);
        EXPECT_EQ(refusal(saved), c.message);
        EXPECT_EQ(refused_field(saved), c.field);
    }
    // Checked after the whole table: a row written in spite of its refusal would leave a second
    // endpoint or a longer ports text.
    EXPECT_EQ(endpoints_of(server).size(), 1u);
    EXPECT_EQ(ports_of(server), "22");
}

TEST_F(EndpointsTest, LimitsCountCharactersOfTheTextAsTyped) {
    const std::int64_t server = add_server("22");
    // 240 characters of two bytes each pass: characters are counted, not bytes.
    std::string purpose;
    for (int i = 0; i < 240; ++i)
        purpose += "\xC3\xA9";
    // Both texts sit exactly on their limits, 40 and 240 characters, although the purpose is 480
    // bytes long.
    ASSERT_TRUE(save_endpoint(store(), server, 0, "80", "TCP", std::string(40, 'h'), purpose));
    // Blanks count before trimming: 240 letters plus a blank are refused.
    EXPECT_EQ(
        refusal(save_endpoint(store(), server, 0, "81", "TCP", "", std::string(240, 'x') + " ")),
        kFieldsMessage);
}

TEST_F(EndpointsTest, StoresTrimmedTextsAndRewritesPortsInOrder) {
    const std::int64_t server = add_server("22");
    // The trigger-made plain endpoint for 22 becomes TCP; then UDP 22 and TCP 443 are added.
    ASSERT_TRUE(save_endpoint(store(), server, endpoint_id(server, 22, "Unspecified"), "22", "TCP",
                              " ssh ", "  admin shell "));
    // "+443" here and "022" below are stored as the numbers 443 and 22, so signs and zeros do not
    // reach the ports text.
    ASSERT_TRUE(save_endpoint(store(), server, 0, "+443", "TCP", "HTTPS", ""));
    ASSERT_TRUE(save_endpoint(store(), server, 0, "022", "UDP", "", ""));

    // Three endpoints give two numbers, because TCP and UDP share 22 and it is listed once.
    EXPECT_EQ(ports_of(server), "22, 443");
    const std::vector<Endpoint> list = endpoints_of(server);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].port, 22);
    EXPECT_EQ(list[0].transport, "TCP");
    EXPECT_EQ(list[0].protocol, "ssh");
    EXPECT_EQ(list[0].purpose, "admin shell");
    EXPECT_EQ(list[1].port, 22);
    EXPECT_EQ(list[1].transport, "UDP");
    EXPECT_EQ(list[2].port, 443);
    EXPECT_EQ(list[2].transport, "TCP");
}

TEST_F(EndpointsTest, ListOrdersTransportsByBytes) {
    const std::int64_t server = add_server("53");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "53", "UDP", "", ""));
    ASSERT_TRUE(save_endpoint(store(), server, 0, "53", "TCP", "", ""));
    std::vector<std::string> transports;
    for (const Endpoint& e : endpoints_of(server))
        transports.push_back(e.transport);
    // The rows were made in the order Unspecified, UDP, TCP, the reverse of this result, so
    // ordering by id would fail. By bytes "T" comes before "U", and "UD" before "Un".
    EXPECT_EQ(transports, (std::vector<std::string>{"TCP", "UDP", "Unspecified"}));
}

TEST_F(EndpointsTest, DuplicatePortAndTransportIsRefusedButOwnRowIsNot) {
    const std::int64_t server = add_server("22");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "22", "UDP", "", ""));
    ASSERT_TRUE(save_endpoint(store(), server, 0, "22", "TCP", "", ""));
    EXPECT_EQ(refusal(save_endpoint(store(), server, 0, "22", "TCP", "", "")), kDuplicateMessage);

    const std::int64_t tcp = endpoint_id(server, 22, "TCP");
    // Port and transport stay the same here. The duplicate check has to leave out the row being
    // edited, or its protocol and purpose could not be changed alone.
    EXPECT_TRUE(save_endpoint(store(), server, tcp, "22", "TCP", "SSH", "kept"));
    // Moving the TCP endpoint onto the UDP one's transport collides with that other row.
    EXPECT_EQ(refusal(save_endpoint(store(), server, tcp, "22", "UDP", "", "")), kDuplicateMessage);
    // Another server's endpoints do not count.
    const std::int64_t other = add_server("22");
    EXPECT_TRUE(save_endpoint(store(), other, 0, "22", "TCP", "", ""));
}

TEST_F(EndpointsTest, EditingMovesThePortAndDropsTheOldOne) {
    const std::int64_t server = add_server("22, 8080");
    const std::int64_t id = endpoint_id(server, 8080, "Unspecified");
    ASSERT_TRUE(save_endpoint(store(), server, id, "8443", "TCP", "HTTPS", "admin"));
    EXPECT_EQ(ports_of(server), "22, 8443");
    const std::vector<Endpoint> list = endpoints_of(server);
    ASSERT_EQ(list.size(), 2u);
    // The endpoint keeps its id when its port changes, so an id held by a caller still names the
    // same row after an edit.
    EXPECT_EQ(list[1], (Endpoint{id, 8443, "TCP", "HTTPS", "admin"}));
}

TEST_F(EndpointsTest, EditingAGoneOrForeignEndpointIsRefused) {
    const std::int64_t server = add_server("22");
    const std::int64_t other = add_server("80");
    // This id exists but belongs to the other server, so the lookup must match server and id
    // together. It gets the same message as an id that matches nothing.
    const std::int64_t foreign = endpoint_id(other, 80, "Unspecified");
    const char* gone = "Endpoint no longer exists. Reopen Ports and try again.";
    EXPECT_EQ(refusal(save_endpoint(store(), server, foreign, "81", "TCP", "", "")), gone);
    EXPECT_EQ(refusal(save_endpoint(store(), server, 999999, "81", "TCP", "", "")), gone);
    EXPECT_EQ(endpoints_of(other), (std::vector<Endpoint>{{foreign, 80, "Unspecified", "", ""}}));
}

TEST_F(EndpointsTest, AtMostThirtyTwoEndpoints) {
    // The server starts with the endpoint for port 1 and the loop adds 31 more, which reaches the
    // limit of 32 exactly.
    const std::int64_t server = add_server("1");
    for (int port = 2; port <= 32; ++port)
        ASSERT_TRUE(save_endpoint(store(), server, 0, std::to_string(port), "TCP", "", ""));
    EXPECT_EQ(refusal(save_endpoint(store(), server, 0, "33", "TCP", "", "")),
              "Use at most 32 endpoints per server.");
    EXPECT_EQ(endpoints_of(server).size(), 32u);
    // Editing one of the 32 is still allowed.
    EXPECT_TRUE(
        save_endpoint(store(), server, endpoint_id(server, 32, "TCP"), "40", "TCP", "", ""));
}

TEST_F(EndpointsTest, SavingForAMissingServerIsADatabaseFailure) {
    // The input itself is valid, so the failure comes from the server id and arrives as a database
    // error rather than a refusal that marks a form field.
    const Status saved = save_endpoint(store(), 424242, 0, "80", "TCP", "", "");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Database>());
}

TEST_F(EndpointsTest, EndpointsOfAHiddenServerCanBeEdited) {
    const std::int64_t server = add_server("22");
    ASSERT_TRUE(store().db().run(
        "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", server));
    EXPECT_TRUE(save_endpoint(store(), server, 0, "80", "TCP", "", ""));
    EXPECT_EQ(ports_of(server), "22, 80");
}

TEST_F(EndpointsTest, DeleteKeepsTheLastEndpointAndTheSharedPort) {
    const std::int64_t server = add_server("22, 443");
    ASSERT_TRUE(save_endpoint(store(), server, 0, "22", "UDP", "", ""));

    // Two endpoints on 22: either can go and 22 stays listed.
    ASSERT_TRUE(delete_endpoint(store(), server, endpoint_id(server, 22, "UDP")));
    EXPECT_EQ(ports_of(server), "22, 443");
    // 443 has a single endpoint, so deleting it takes the number out of the ports text, unlike the
    // shared 22 above.
    ASSERT_TRUE(delete_endpoint(store(), server, endpoint_id(server, 443, "Unspecified")));
    EXPECT_EQ(ports_of(server), "22");

    const std::int64_t last = endpoint_id(server, 22, "Unspecified");
    EXPECT_EQ(refusal(delete_endpoint(store(), server, last)),
              "Keep at least one port for this server.");
    EXPECT_EQ(endpoints_of(server).size(), 1u);
}

TEST_F(EndpointsTest, DeletingAnotherServersEndpointIsRefused) {
    // Two endpoints of its own mean the refusal below cannot come from the rule that keeps a
    // server's last endpoint.
    const std::int64_t server = add_server("22, 80");
    const std::int64_t other = add_server("443, 8443");
    EXPECT_EQ(refusal(delete_endpoint(store(), server, endpoint_id(other, 443, "Unspecified"))),
              "Endpoint no longer exists.");
    EXPECT_EQ(endpoints_of(other).size(), 2u);
    EXPECT_EQ(ports_of(other), "443, 8443");
}

TEST_F(EndpointsTest, RecomputeOrdersNumericallyAndTouchesTheServer) {
    const std::int64_t server = add_server("9000");
    // An old fixed stamp makes the later comparison certain: CURRENT_TIMESTAMP moves in whole
    // seconds, so a stamp from a moment ago could come out equal.
    ASSERT_TRUE(store().db().run("UPDATE server_records SET updated_at = '2000-01-01 00:00:00' "
                                 "WHERE id = ?1",
                                 server));
    // Written directly, so the ports text is out of step until the recompute.
    ASSERT_TRUE(store().db().run("INSERT INTO server_endpoints (server_id, port) VALUES "
                                 "(?1, 100), (?1, 25)",
                                 server));
    ASSERT_TRUE(store().db().run(
        "INSERT INTO server_endpoints (server_id, port, transport) VALUES (?1, 25, 'TCP')",
        server));
    ASSERT_TRUE(recompute_server_ports(store().db(), server));
    // Sorted as text, "100" would come before "25". The two rows on 25 are merged into one number.
    EXPECT_EQ(ports_of(server), "25, 100, 9000");
    auto touched = store().db().query_bool(
        "SELECT updated_at > '2000-01-01 00:00:00' FROM server_records WHERE id = ?1", server);
    ASSERT_TRUE(touched);
    EXPECT_TRUE(*touched);
}

} // namespace
} // namespace norva
