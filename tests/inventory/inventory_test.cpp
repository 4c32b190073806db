/*
 * Exercises saving, listing, hiding, checking and reading the accounts of inventory records, and
 * the names shown for pending services. Tests save through the fixture's helpers, then read back
 * through the public functions or count rows with SQL to see side effects such as links, history
 * and businesses. Some states, such as a full table, a hidden business or unreadable details, are
 * written straight to the tables. Refusals are compared by their message or error type, and
 * several tests also check that a refused save left nothing behind.
 */
#include "inventory/inventory.hpp"

#include "platform/credential_protection.hpp"
#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::outcome;

class InventoryTest : public test::InventoryFixture {
  protected:
    /// Rows of the table written straight, for the limits.
    void fill_inventory(int rows) {
        // One transaction covers the whole fill, so 5000 rows are committed once. A failed ASSERT
        // leaves only this helper, not the test that called it.
        auto tx = sql::Transaction::begin(db());
        ASSERT_TRUE(tx);
        // The numbering restarts at svc0 on each call, so a second fill repeats names already in
        // the table.
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(db().run("INSERT INTO operational_inventory (kind, data) VALUES (0, ?1)",
                                 serialize_details(named("svc" + std::to_string(i)))));
        ASSERT_TRUE(tx->commit());
    }

    // Seals any text as it stands, so tests can make blobs that open correctly but hold the wrong
    // shape, such as a list of one or three texts.
    static std::vector<std::uint8_t> protect(const std::string& plain) {
        auto blob = platform::protect_credentials(
            std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
        EXPECT_TRUE(blob);
        return std::vector<std::uint8_t>(blob->bytes().begin(), blob->bytes().end());
    }

    // The pointer leads into the caller's vector, so it must be looked up again after that vector
    // is assigned anew. Null means the id is not listed.
    const InventoryEntry* listed(const std::vector<InventoryEntry>& entries, std::int64_t id) {
        for (const auto& e : entries)
            if (e.id == id)
                return &e;
        return nullptr;
    }
};

TEST_F(InventoryTest, ListingStopsAboveTheLimit) {
    // Exactly 5000 records can still be listed, newest id first, but no further one can be saved.
    // The extra row written by SQL then makes 5001, and the listing itself is refused.
    fill_inventory(5000);
    auto full = list_inventory(store());
    ASSERT_TRUE(full) << outcome(full);
    EXPECT_EQ(full->size(), 5000u);
    EXPECT_GT(full->front().id, full->back().id);

    EXPECT_EQ(outcome(save(0, 0, named("one more"))), "Inventory is limited to 5000 records");
    fill_inventory(1);
    EXPECT_EQ(outcome(list_inventory(store())), "Inventory exceeds the 5000-record limit");
    // An unreadable record among them does not hide the limit.
    ASSERT_TRUE(db().exec("UPDATE operational_inventory SET data = '{}' WHERE id = 10"));
    EXPECT_EQ(outcome(list_inventory(store())), "Inventory exceeds the 5000-record limit");
}

TEST_F(InventoryTest, RefusedNewEntryLeavesNoBusinessBehind) {
    fill_inventory(5000);
    Details d = named("billing");
    d.business = "Acme";
    EXPECT_EQ(outcome(save(0, 0, d)), "Inventory is limited to 5000 records");
    // This save would have been the one to create Acme, so no trace of it may remain.
    EXPECT_EQ(count("SELECT count(*) FROM businesses"), 0);
}

TEST_F(InventoryTest, AcceptsAtMostOneHundredHosts) {
    // Starts with 101 servers, one too many; dropping the last leaves exactly 100, which is
    // accepted.
    std::vector<std::int64_t> hosts;
    for (int i = 0; i < 101; ++i)
        hosts.push_back(add_server("s" + std::to_string(i), "10.0.1." + std::to_string(i)));
    EXPECT_EQ(outcome(save(0, 0, named("wide"), hosts)), "Choose at most 100 hosting servers");
    hosts.pop_back();
    auto id = save(0, 0, named("wide"), hosts);
    ASSERT_TRUE(id) << outcome(id);
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 100);
}

TEST_F(InventoryTest, ListsHostsAscendingAndKeepsStateFields) {
    const std::int64_t b = add_server("beta", "10.0.0.2");
    const std::int64_t a = add_server("alpha", "10.0.0.1");
    // beta was added first and has the lower id. The hosts go in as alpha, beta, alpha and must
    // come back as beta, alpha: sorted by id, not by name, and without the repeat.
    const std::int64_t id = add_service("api", {a, b, a});
    auto entries = list_inventory(store());
    ASSERT_TRUE(entries);
    const InventoryEntry* e = listed(*entries, id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->host_server_ids, (std::vector<std::int64_t>{b, a}));
    // The record has never been checked, so it is due for review.
    EXPECT_TRUE(e->review_due);
    EXPECT_FALSE(e->hidden);
    EXPECT_FALSE(e->updated_at.empty());
}

TEST_F(InventoryTest, PendingServicesShowTheirServerName) {
    const std::int64_t server = add_server("alpha", "10.0.0.7");
    // Both stored names are generated ones, the first from an import label and the second from the
    // server's address. While the record is pending, the listing puts the server's name in that
    // place.
    Details imported = named("IMPORTED - SSH");
    imported.protocol = "ssh";
    imported.pending_confirmation = true;
    const std::int64_t first = add(0, imported, {server});
    Details by_address = named("10.0.0.7 - Port 8080");
    by_address.ports = "8080";
    by_address.pending_confirmation = true;
    const std::int64_t second = add(0, by_address, {server});

    auto entries = list_inventory(store());
    ASSERT_TRUE(entries);
    EXPECT_EQ(listed(*entries, first)->details.name, "alpha - SSH");
    EXPECT_EQ(listed(*entries, second)->details.name, "alpha - Port 8080");

    // Checking ends the pending state, and the stored name appears again unchanged. So the listing
    // only computes the other name and does not write it to the record.
    ASSERT_TRUE(mark_inventory_checked(store(), first));
    entries = list_inventory(store());
    ASSERT_TRUE(entries);
    EXPECT_EQ(listed(*entries, first)->details.name, "IMPORTED - SSH");
    EXPECT_FALSE(listed(*entries, first)->review_due);
}

TEST_F(InventoryTest, HostServersWithPlaceholderNamesTakeABetterOne) {
    // The blanks and the capital letter do not keep this from counting as a note column, and the
    // value's own outer blanks are trimmed before it is used as a name.
    ASSERT_TRUE(save_custom_column(store(), std::nullopt, " Notes ", "text", ""));
    const std::int64_t noted = add_server("Imported", "10.0.0.1");
    ASSERT_TRUE(db().run("INSERT INTO server_custom_values (server_id, column_id, value) "
                         "SELECT ?1, id, ' edge router ' FROM server_custom_columns",
                         noted));
    const std::int64_t bare = add_server("10.0.0.2", "10.0.0.2");
    // This server has no note, and its purpose is itself a placeholder. Nothing better is left, so
    // its address stays as the name.
    ASSERT_TRUE(db().run("UPDATE server_records SET purpose = 'IMPORTED' WHERE id = ?1", bare));
    add_server("kept", "10.0.0.3");

    auto servers = list_host_servers(store(), false);
    ASSERT_TRUE(servers);
    ASSERT_EQ(servers->size(), 3u);
    EXPECT_EQ((*servers)[0].name, "edge router");
    EXPECT_EQ((*servers)[1].name, "10.0.0.2");
    EXPECT_EQ((*servers)[2].name, "kept");
}

TEST_F(InventoryTest, HostServerNamesComeFromTheFirstNoteColumnWithAValueInTheirOwnState) {
    const auto column = [&](const char* name) {
        auto id = save_custom_column(store(), std::nullopt, name, "text", "");
        // The lambda returns a value, so it cannot use ASSERT; value_or keeps a failed save from
        // being dereferenced.
        EXPECT_TRUE(id);
        return id.value_or(0);
    };
    // The order of creation matters: notes is added before remark, which makes it the first note
    // column in the checks below. Rack is an ordinary column whose values must never become a
    // name.
    const std::int64_t other = column("Rack");
    const std::int64_t notes = column("notes");
    const std::int64_t remark = column("\xE5\xA4\x87\xE6\xB3\xA8");
    const std::int64_t shelved = column("Note");
    // Hidden after it was created, so the column and its values still exist but no longer count.
    ASSERT_TRUE(db().run("UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP "
                         "WHERE id = ?1",
                         shelved));
    const auto value = [&](std::int64_t server, std::int64_t col, const char* text) {
        ASSERT_TRUE(db().run("INSERT INTO server_custom_values (server_id, column_id, value) "
                             "VALUES (?1, ?2, ?3)",
                             server, col, text));
    };
    // A blank first note column leaves the name to the second; other columns never name.
    const std::int64_t second = add_server("imported", "10.0.0.1");
    value(second, other, "rack 4");
    value(second, notes, "  ");
    value(second, remark, "billing");
    // The first note column wins over the second.
    const std::int64_t first = add_server("", "10.0.0.2");
    value(first, notes, "mail");
    value(first, remark, "not this");
    // A hidden column's value is not shown, so it names nothing: the purpose does.
    const std::int64_t shelf = add_server("10.0.0.3", "10.0.0.3");
    value(shelf, shelved, "shelf");
    // A usable stored name is kept whatever the columns hold.
    const std::int64_t named_server = add_server("db01", "10.0.0.4");
    value(named_server, notes, "ignored");
    // A hidden server's value names it in the hidden list only.
    const std::int64_t gone = add_server("Imported", "10.0.0.9", true);
    value(gone, notes, "retired");

    auto active = list_host_servers(store(), false);
    ASSERT_TRUE(active);
    // The servers come back in the order they were added. The third shows "web", its purpose,
    // because its only note sits in the hidden column.
    EXPECT_EQ(*active, (std::vector<HostServer>{{second, "billing", "10.0.0.1"},
                                                {first, "mail", "10.0.0.2"},
                                                {shelf, "web", "10.0.0.3"},
                                                {named_server, "db01", "10.0.0.4"}}));
    auto hidden = list_host_servers(store(), true);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(*hidden, (std::vector<HostServer>{{gone, "retired", "10.0.0.9"}}));
}

TEST_F(InventoryTest, ParentDomainIsResolvedByName) {
    const std::int64_t alpha = add_domain("alpha.com");
    Details child = named("www.alpha.com");
    // Written in capitals on purpose: the parent is still found, and its text is stored in lower
    // case.
    child.parent = "ALPHA.COM";
    const std::int64_t www = add(1, child);

    EXPECT_EQ(stored_details(www).parent, "alpha.com");
    auto parent_id = db().query_int("SELECT parent_domain_id FROM operational_inventory "
                                    "WHERE id = ?1",
                                    www);
    ASSERT_TRUE(parent_id);
    EXPECT_EQ(*parent_id, alpha);
    // The relation is kept in two places, the parent id in the row and a link of type contains, so
    // both are checked.
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'contains'"), 1);

    // A parent text that names no domain is kept, without a link.
    Details orphan = named("api.beta.com");
    orphan.parent = "beta.com";
    const std::int64_t api = add(1, orphan);
    EXPECT_EQ(stored_details(api).parent, "beta.com");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'contains'"), 1);
}

TEST_F(InventoryTest, RenamingADomainRewritesItsChildren) {
    const std::int64_t alpha = add_domain("alpha.com");
    const std::int64_t www = add_domain("www.alpha.com", "alpha.com");
    ASSERT_TRUE(save(alpha, 1, named("alpha.com.au")));
    // The child is not saved in this test; renaming the parent alone has to update the text stored
    // in it.
    EXPECT_EQ(stored_details(www).parent, "alpha.com.au");
}

TEST_F(InventoryTest, ADomainCannotContainItsAncestor) {
    // Names alone cannot form a loop (a parent is a suffix of its child), so the loop is made
    // the way only stored data can: the top domain already points at its child.
    const std::int64_t top = add_domain("example.com");
    const std::int64_t child = add_domain("a.example.com", "example.com");
    // Points example.com at a.example.com as its parent. Saving the child under example.com would
    // then close the loop from child to top and back to the child.
    ASSERT_TRUE(db().run("UPDATE operational_inventory SET parent_domain_id = ?1 WHERE id = ?2",
                         child, top));
    Details d = named("a.example.com");
    d.parent = "example.com";
    EXPECT_EQ(outcome(save(child, 1, d)), "A domain cannot contain its own ancestor");
}

TEST_F(InventoryTest, UnchangedSaveKeepsTheVerification) {
    const std::int64_t a = add_server("alpha", "10.0.0.1");
    const std::int64_t b = add_server("beta", "10.0.0.2");
    const std::int64_t id = add_service("api", {a, b});
    ASSERT_TRUE(mark_inventory_checked(store(), id));
    // The hosts arrive in another order and with a repeat, but they are the same two servers. The
    // save counts as unchanged, and the date of the last check stays.
    ASSERT_TRUE(save(id, 0, named("api"), {b, a, b}));
    EXPECT_NE(
        text_of("SELECT coalesce(verified_at, '') FROM operational_inventory WHERE id = ?1", id),
        "");
    // A new name is a real change, so the earlier check no longer holds and its date is cleared.
    ASSERT_TRUE(save(id, 0, named("api v2"), {a, b}));
    EXPECT_EQ(
        text_of("SELECT coalesce(verified_at, '') FROM operational_inventory WHERE id = ?1", id),
        "");
}

TEST_F(InventoryTest, HiddenServerMayStayButNotBeAdded) {
    const std::int64_t server = add_server("alpha");
    const std::int64_t id = add_service("api", {server});
    // Needs no WHERE clause, as alpha is the only server in the table.
    ASSERT_TRUE(db().run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP"));
    // The server was linked before it was hidden, so the record may keep it. The same server is
    // refused for the new record below.
    EXPECT_TRUE(save(id, 0, named("api"), {server}));
    EXPECT_EQ(outcome(save(0, 0, named("web"), {server})),
              "A hosting server is hidden or no longer exists");
    // An id that was never added gets the same message as a hidden server.
    EXPECT_EQ(outcome(save(id, 0, named("api"), {server + 100})),
              "A hosting server is hidden or no longer exists");
}

TEST_F(InventoryTest, SavingRefusesHiddenMissingOrOtherKindRecords) {
    const std::int64_t id = add_service("api");
    const char* gone = "Record is hidden, missing, or has a different type";
    // The new name is a valid domain name, so the refusal comes from the kind: the id belongs to a
    // service, and saving it as kind 1 finds no match.
    EXPECT_EQ(outcome(save(id, 1, named("api.example.com"))), gone);
    EXPECT_EQ(outcome(save(id + 50, 0, named("api"))), gone);
    ASSERT_TRUE(set_inventory_hidden(store(), id, true));
    EXPECT_EQ(outcome(save(id, 0, named("api"))), gone);
}

TEST_F(InventoryTest, AccountsAreStoredProtectedAndReadBack) {
    const std::int64_t id = add_service("db");
    const auto blob = test::sealed_account("admin", "s3cret");
    ASSERT_TRUE(save(id, 0, named("db"), {}, ReplaceCredentials{blob}));

    const std::string stored = text_of("SELECT hex(credentials) FROM operational_inventory "
                                       "WHERE id = ?1",
                                       id);
    // hex() writes two digits for each byte, and 73336372 spells "s3cr", the start of the secret.
    // Finding it would mean that the blob holds the plain text.
    EXPECT_EQ(stored.find("73336372"), std::string::npos) << "secret stored in the clear";
    auto account = load_credentials(store(), id);
    ASSERT_TRUE(account) << outcome(account);
    EXPECT_EQ(account->user_name, "admin");
    EXPECT_EQ(account->secret.view(), "s3cret");
    // The history summaries must not repeat the secret either.
    EXPECT_EQ(count("SELECT count(*) FROM resource_history WHERE summary LIKE '%s3cret%'"), 0);

    // Clearing does not make the account unreadable: loading it afterwards succeeds and gives
    // empty texts.
    ASSERT_TRUE(save(id, 0, named("db"), {}, ClearCredentials{}));
    account = load_credentials(store(), id);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->user_name, "");
    EXPECT_TRUE(account->secret.empty());
}

TEST_F(InventoryTest, BadAccountsAreRefusedAndRollBackTheSave) {
    const std::int64_t service = add_service("db");
    const std::int64_t domain = add_domain("example.com");
    // Sealed before fail_next is set further down, so making this blob does not use up the
    // failure.
    const auto good = test::sealed_account("admin", "pw");

    // The save also carries a new name. The old name found afterwards shows that the whole save
    // was undone, not just the account.
    EXPECT_EQ(outcome(save(domain, 1, named("example.org"), {}, ReplaceCredentials{good})),
              "Credentials belong to service records");
    EXPECT_EQ(stored_details(domain).name, "example.com");
    // Only storing an account is refused for a domain; a request to clear one passes.
    EXPECT_TRUE(save(domain, 1, named("example.com"), {}, ClearCredentials{}));

    // The blob opens correctly but holds one text instead of two, so the save must look inside it
    // before storing it.
    EXPECT_EQ(outcome(save(service, 0, named("db"), {}, ReplaceCredentials{protect("[\"one\"]")})),
              "Invalid protected account data");
    // Set just before the save, so the refusal meets the save's own use of the protector, and its
    // text comes through unchanged.
    m_credentials.fake.fail_next = true;
    EXPECT_EQ(outcome(save(service, 0, named("db"), {}, ReplaceCredentials{good})),
              std::string(test::FakeCredentialProtector::kLockedText));
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE credentials IS NOT NULL"), 0);
}

TEST_F(InventoryTest, ReadingAnAccountNeedsAVisibleEntry) {
    const std::int64_t id = add_service("db");
    // Hiding is enough to stop the account from being read; the record itself still exists.
    ASSERT_TRUE(set_inventory_hidden(store(), id, true));
    auto account = load_credentials(store(), id);
    ASSERT_FALSE(account);
    EXPECT_TRUE(account.error().is<errors::Database>());
}

TEST_F(InventoryTest, MarkCheckedConfirmsAndRecords) {
    Details pending = named("web - SSH");
    pending.pending_confirmation = true;
    const std::int64_t id = add(0, pending);
    // One call has several effects, checked in turn below: the pending flag goes, the record and
    // its context get a check date, and a history entry is written.
    ASSERT_TRUE(mark_inventory_checked(store(), id));
    EXPECT_FALSE(stored_details(id).pending_confirmation);
    // SQLite's date('now') is a day without a time, so verified_at must hold a bare date.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE verified_at = date('now')"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM asset_context WHERE resource_type = 'service' AND "
                    "verified_at IS NOT NULL"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM resource_history WHERE summary = 'Information checked'"),
              1);

    ASSERT_TRUE(set_inventory_hidden(store(), id, true));
    EXPECT_EQ(outcome(mark_inventory_checked(store(), id)),
              "Inventory record is hidden or no longer exists");
}

TEST_F(InventoryTest, HidingNeedsAnExistingEntry) {
    const std::int64_t id = add_service("db");
    EXPECT_TRUE(set_inventory_hidden(store(), id, true));
    // Hiding a hidden record again is not an error; only a missing record is, even when the call
    // asks to show it.
    EXPECT_TRUE(set_inventory_hidden(store(), id, true));
    EXPECT_EQ(outcome(set_inventory_hidden(store(), id + 9, false)),
              "Inventory record no longer exists");
}

TEST_F(InventoryTest, BusinessIsAddedOnceAndLinked) {
    Details d = named("shop");
    // The first save trims the name and creates Acme. The second finds it although the case
    // differs, takes over the stored spelling and adds only a link, so there is one business with
    // two owns links.
    d.business = "  Acme ";
    const std::int64_t first = add(0, d);
    d.business = "ACME";
    const std::int64_t second = add(0, d);
    EXPECT_EQ(count("SELECT count(*) FROM businesses"), 1);
    EXPECT_EQ(stored_details(first).business, "Acme");
    EXPECT_EQ(stored_details(second).business, "Acme");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'owns'"), 2);
}

TEST_F(InventoryTest, HiddenBusinessNameIsAConflict) {
    ASSERT_TRUE(db().run("INSERT INTO businesses (name, archived_at) VALUES ('Acme', "
                         "CURRENT_TIMESTAMP)"));
    Details d = named("shop");
    // The name matches the hidden Acme although the case differs. The save neither brings that
    // business back nor adds a second one, and the record itself is not stored.
    d.business = "acme";
    auto saved = save(0, 0, d);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Conflict>());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 0);
}

TEST_F(InventoryTest, ResavingKeepsOwnerAndParentLinksUntouched) {
    add_domain("example.com");
    Details d = named("www.example.com");
    d.parent = "example.com";
    d.business = "Acme";
    const std::int64_t id = add(1, d);
    // Marks both links that lead to this record, the one from its owner and the one from its
    // parent. A link that was deleted and made again would lose the mark.
    ASSERT_TRUE(db().run("UPDATE resource_links SET notes = 'kept' WHERE target_id = ?1", id));
    // The sum of the ids changes when a link is replaced by one with another id, which a plain
    // count would miss.
    const std::int64_t links_before = count("SELECT sum(id) FROM resource_links");
    const std::int64_t history_before = count("SELECT count(*) FROM resource_history");

    d.notes = "edited";
    ASSERT_TRUE(save(id, 1, d));
    EXPECT_EQ(count("SELECT sum(id) FROM resource_links"), links_before);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE notes = 'kept'"), 2);
    // The details update is the only history the save writes.
    EXPECT_EQ(count("SELECT count(*) FROM resource_history") - history_before, 1);

    // Dropping the business removes only its owner link.
    d.business = "";
    // The parent link has to survive this, so the two kinds of link are counted separately.
    ASSERT_TRUE(save(id, 1, d));
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'owns'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'contains'"), 1);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

struct DisplayCase {
    const char* name;
    const char* stored;
    const char* protocol;
    const char* ports;
    bool pending;
    // Ids of the record's hosts; the test knows only server 4, so 5 stands for a host that is not
    // in the list.
    std::vector<std::int64_t> hosts;
    // The name expected for kind 0; for kind 1 the stored name is expected instead.
    const char* shown;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayName, ReplacesOnlyGeneratedNamesOfPendingServices) {
    const DisplayCase& c = GetParam();
    const std::vector<HostServer> servers = {HostServer{4, "alpha", "10.0.0.7"}};
    Details d;
    d.name = c.stored;
    d.protocol = c.protocol;
    d.ports = c.ports;
    d.pending_confirmation = c.pending;
    EXPECT_EQ(display_inventory_name(d, 0, c.hosts, servers), c.shown);
    // The same details as a domain keep their stored name, even in the rows where a service gets a
    // new one.
    EXPECT_EQ(display_inventory_name(d, 1, c.hosts, servers), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, DisplayName,
    ::testing::Values(
        DisplayCase{"imported_label", "Imported - ssh", " ssh ", "22", true, {4}, "alpha - SSH"},
        DisplayCase{
            "address_label", "10.0.0.7 - Port 8080", "", "8080", true, {4}, "alpha - Port 8080"},
        DisplayCase{
            "address_case_matters", "10.0.0.7 - ssh", "SSH", "22", true, {4}, "10.0.0.7 - ssh"},
        DisplayCase{"confirmed", "imported - SSH", "SSH", "22", false, {4}, "imported - SSH"},
        DisplayCase{"two_hosts", "imported - SSH", "SSH", "22", true, {4, 5}, "imported - SSH"},
        DisplayCase{"unknown_host", "imported - SSH", "SSH", "22", true, {5}, "imported - SSH"},
        DisplayCase{"own_name", "Bastion", "SSH", "22", true, {4}, "Bastion"}),
    [](const testing::TestParamInfo<DisplayCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(InventoryTest, UnreadableStoredDataFailsAsJson) {
    add_service("fine");
    // An empty object is valid JSON but lacks what a record needs. One such row fails the whole
    // listing, although the other record is readable.
    ASSERT_TRUE(db().run("INSERT INTO operational_inventory (kind, data) VALUES (0, '{}')"));
    auto entries = list_inventory(store());
    ASSERT_FALSE(entries);
    EXPECT_TRUE(entries.error().is<errors::Json>());
}

TEST_F(InventoryTest, StoredAccountOfTheWrongShapeFailsAsJson) {
    const std::int64_t id = add_service("db");
    // Written with SQL because a save refuses a wrong shape. The vector from protect() is a
    // temporary that lives until this statement ends, long enough for the span handed to run().
    ASSERT_TRUE(db().run("UPDATE operational_inventory SET credentials = ?1 WHERE id = ?2",
                         std::span<const std::uint8_t>(protect("[\"a\",\"b\",\"c\"]")), id));
    auto account = load_credentials(store(), id);
    ASSERT_FALSE(account);
    EXPECT_TRUE(account.error().is<errors::Json>());
}

} // namespace
} // namespace norva
