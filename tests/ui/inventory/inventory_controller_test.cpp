#include "ui/inventory/inventory_controller.hpp"

#include "inventory_test_fixture.hpp"
#include "support/environment_guard.hpp"
#include "support/temp_dir.hpp"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace norva::test {
namespace {

using namespace std::chrono_literals;

// Page numbers as window.navigate() takes them. They are not the record kinds: the Services page
// holds kind 0 and the Domains page kind 1, which is what add_entry and record_kind() use.
constexpr int kServicesPage = 4;
constexpr int kDomainsPage = 5;

// Adds nothing to InventoryShell; it only gives these tests a suite name of their own, apart from
// the suites below that use the same set-up.
class InventoryPageActions : public InventoryShell {};

// The search and the server filter are set before the first navigation, so the empty values read
// afterwards show that entering a page resets both. No server 12 was added, so a filter left in
// place would also empty the table.
TEST_F(InventoryPageActions, EachPageListsItsKindWithABlankRecordOfThatKind) {
    add_entry(0, service("billing"));
    add_entry(1, domain("example.org"));
    inventory.set_inventory_search("bill");
    inventory.set_inventory_server_filter(12);

    window.navigate(kServicesPage);
    EXPECT_EQ(first_cells(), QStringList{"billing"});
    // Id 0 is the mark of a record that is not stored yet; its kind already follows the page, so a
    // save from the blank panel creates the right kind.
    EXPECT_EQ(record_shown(inventory).kind, 0);
    EXPECT_EQ(record_shown(inventory).id, 0);
    EXPECT_EQ(inventory.inventory_search(), QString()) << "each page starts with no search";
    EXPECT_EQ(inventory.inventory_server_filter(), 0) << "and over every server";

    window.navigate(kDomainsPage);
    EXPECT_EQ(first_cells(), QStringList{"example.org"});
    EXPECT_EQ(record_shown(inventory).kind, 1);
    expect_no_error();
}

// Two servers exist but only db-1 hosts the entry, so the check of the picker can tell a selected
// host from one that is merely offered.
TEST_F(InventoryPageActions, OpeningAnEntryFillsThePanelWithItsHostsAndRelations) {
    const std::int64_t db = add_server("db-1", "10.0.0.9");
    add_server("web-1", "10.0.0.8");
    const std::int64_t api = add_entry(0, service("api"), {db});
    const std::int64_t cache = add_entry(0, service("cache"));
    // The relation runs from api to cache with kind 0, which the panel words as "depends on"; the
    // last argument is the note shown as the row's detail.
    ASSERT_TRUE(add_service_relation(workspace.store(), api, cache, 0, "hot path"));
    window.navigate(kServicesPage);

    inventory.open_inventory_entry(api);
    expect_no_error();
    EXPECT_EQ(record_shown(inventory).id, api);
    EXPECT_EQ(record_shown(inventory).name, QStringLiteral("api"));
    QStringList linked;
    for (const ui::InventoryChoice& choice : inventory.inventory_host_choices_list())
        if (choice.selected)
            linked.append(choice.label);
    EXPECT_EQ(linked, QStringList{"db-1 (10.0.0.9)"});
    ASSERT_EQ(inventory.inventory_relation_rows_list().size(), 1);
    EXPECT_EQ(inventory.inventory_relation_rows_list()[0].title,
              QStringLiteral("api \u2192 depends on \u2192 cache"));
    EXPECT_EQ(inventory.inventory_relation_rows_list()[0].detail, QStringLiteral("hot path"));
    EXPECT_EQ(inventory.inventory_responsibility().verification, QStringLiteral("Not checked"));
}

// A failed opening never mixes two entries: whatever fails, everything shown before stays as
// it was, the account typed or revealed and the relation form included.
TEST_F(InventoryPageActions, AFailedOpeningChangesNothing) {
    // One way for an opening to fail. The target function receives a stored entry's id, does the
    // damage where there is any, and returns the id to open; an empty message means that only the
    // error flag is checked, not its wording.
    struct Case {
        std::string name;
        std::function<std::int64_t(InventoryShell&, std::int64_t)> target;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"an id that is not listed", [](InventoryShell&, std::int64_t) { return 999; },
         "Inventory record no longer exists"},
        {"unreadable responsibility data",
         [](InventoryShell& t, std::int64_t other) {
             t.run_sql("INSERT INTO asset_context (resource_type, resource_id, data) VALUES "
                       "('service', " +
                       std::to_string(other) + ", '{\"unknown\":1}')");
             return other;
         },
         ""},
        // Last: the relations stay unreadable.
        {"unreadable relations",
         [](InventoryShell& t, std::int64_t other) {
             t.run_sql("ALTER TABLE operational_relations RENAME TO moved_relations");
             return other;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by all passes, so the responsibility row planted by one case is
        // removed before the next case builds its entries.
        run_sql("DELETE FROM asset_context");
        // The pass before ended with an error on the status line, and expect_no_error() below
        // would otherwise report that old one.
        window.set_status_is_error(false);
        const std::int64_t shown = add_entry(0, service("shown-" + c.name));
        const std::int64_t other = add_entry(0, service("other-" + c.name));
        ASSERT_TRUE(add_service_relation(workspace.store(), shown, other, 0, "link"));
        window.navigate(kServicesPage);
        inventory.set_inventory_panel_open(true);
        inventory.open_inventory_entry(shown);
        expect_no_error();
        // Everything a user could have typed, revealed or chosen is given a value that differs
        // from the blank form, so that any field reset by the failed opening shows up in the
        // comparison.
        inventory.set_account_user_name("admin");
        inventory.set_account_secret("hunter2");
        inventory.set_credentials_unlocked(true);
        // Takes the second choice in the list. QList::value gives a default row when there is
        // none, so a short list does not crash the test here.
        inventory.set_relation_target_id(inventory.relation_targets_list().value(1).id);
        inventory.set_relation_kind_index(2);
        inventory.set_relation_notes("typed");
        const QVariantMap before = area_state(inventory);
        // Without a relation row on screen the comparisons below could not notice that the rows
        // had been emptied.
        ASSERT_EQ(before.value("inventory_relation_rows").toList().size(), 1);

        // The damage is done only now, after the good entry is open and its state recorded; done
        // earlier, it could make the set-up itself fail.
        const std::int64_t target = c.target(*this, other);
        // Both ways in are tried on the same target: open_record reports the failure by its return
        // value, open_inventory_entry through the status line. The state is compared after each,
        // so a change made by the first is not blamed on the second.
        EXPECT_FALSE(inventory.open_record(kServicesPage, target));
        EXPECT_EQ(area_state(inventory), before) << "open_record";
        inventory.open_inventory_entry(target);
        EXPECT_TRUE(window.status_is_error());
        if (!c.message.empty()) {
            EXPECT_TRUE(window.status_text().contains(QString::fromStdString(c.message)))
                << window.status_text().toStdString();
        }
        EXPECT_EQ(area_state(inventory), before) << "open_inventory_entry";
    }
}

// A refresh that cannot read the relations behaves differently from a failed opening: the opening
// leaves the old rows alone, while the refresh clears them and reports the error.
TEST_F(InventoryPageActions, ARelationReadFailureEmptiesTheRelationRows) {
    const std::int64_t api = add_entry(0, service("api"));
    const std::int64_t cache = add_entry(0, service("cache"));
    ASSERT_TRUE(add_service_relation(workspace.store(), api, cache, 1, ""));
    inventory.open_inventory_entry(api);
    ASSERT_EQ(inventory.inventory_relation_rows_list().size(), 1);

    // Renaming the table makes each later read of relations fail while the entries themselves stay
    // readable.
    run_sql("ALTER TABLE operational_relations RENAME TO moved_relations");
    refresh_page();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(inventory.inventory_relation_rows_list().isEmpty())
        << "no relation stays under an entry it may not belong to";
}

// The page keeps what it loaded between refreshes; whoever writes to the store (another
// page's save, an import, a hide), the next refresh or opening shows the store as it is now.
TEST_F(InventoryPageActions, EveryWriteToTheStoreIsSeenByTheNextRefresh) {
    const std::int64_t host = add_server("db-1", "10.0.0.9");
    const std::int64_t api = add_entry(0, service("api"), {host});
    const std::int64_t cache = add_entry(0, service("cache"));
    window.navigate(kServicesPage);
    inventory.open_inventory_entry(api);
    // With no sort key chosen the newest entry comes first: cache was added after api.
    ASSERT_EQ(first_cells(), (QStringList{"cache", "api"}));

    // Finds an entry's hosting text, the second cell of its row. An id that is not listed gives an
    // empty string, so the comparison fails with a readable message.
    const auto hosting_cell = [this](std::int64_t id) {
        for (const ui::GridRow& row : inventory.inventory_rows_list())
            if (row.id == id)
                return row.cells.value(1);
        return QString();
    };
    // One write that goes round the page, and the check that the next refresh shows it.
    struct Case {
        const char* write;
        std::function<void()> change;
        std::function<void()> check;
    };
    // The cases build on each other in this order and share one store: billing stays listed, the
    // host stays renamed and cache stays hidden for the passes after. api is open in the panel
    // throughout.
    const std::vector<Case> cases = {
        {"an entry saved elsewhere", [this] { add_entry(0, service("billing")); },
         [this] { EXPECT_TRUE(first_cells().contains("billing")); }},
        {"its host renamed by the server editor",
         [&] {
             ServerInput renamed{"db-2", {"core"}, "10.0.0.9", "22", "Production", "Active", ""};
             ASSERT_TRUE(save_server(workspace.store(), host, renamed, std::nullopt));
             // The save adds a pending service for the server's port; only api stays on it.
             run_sql("DELETE FROM operational_inventory WHERE id <> " + std::to_string(api) +
                     " AND id IN (SELECT inventory_id FROM operational_hosts WHERE server_id = " +
                     std::to_string(host) + ")");
         },
         [&] { EXPECT_EQ(hosting_cell(api), QStringLiteral("db-2 (10.0.0.9)")); }},
        {"an entry hidden elsewhere",
         [&] { ASSERT_TRUE(set_inventory_hidden(workspace.store(), cache, true)); },
         [this] { EXPECT_FALSE(first_cells().contains("cache")); }},
        {"a written row outside every page",
         [&] {
             run_sql("UPDATE operational_inventory SET data = json_set(data, '$.name', "
                     "'api-renamed') WHERE id = " +
                     std::to_string(api));
         },
         [this] { EXPECT_TRUE(first_cells().contains("api-renamed")); }},
    };
    // The controller is told nothing between the change and the refresh, so the refresh must find
    // out by itself that what it holds is out of date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        c.change();
        refresh_page();
        expect_no_error();
        c.check();
    }

    // The open entry's relations and its record are read again too.
    const std::int64_t queue = add_entry(0, service("queue"));
    // The relation is added after api was opened, when api had none, so the single row expected
    // below can only come from the refresh.
    ASSERT_TRUE(add_service_relation(workspace.store(), api, queue, 0, "jobs"));
    refresh_page();
    ASSERT_EQ(inventory.inventory_relation_rows_list().size(), 1);
    EXPECT_EQ(inventory.inventory_relation_rows_list()[0].detail, QStringLiteral("jobs"));
    // Opening the entry again must give the name that the SQL update wrote, not the one loaded
    // when the entry was first opened.
    inventory.open_inventory_entry(api);
    EXPECT_EQ(record_shown(inventory).name, QStringLiteral("api-renamed"));
    EXPECT_TRUE(std::ranges::any_of(inventory.relation_targets_list(),
                                    [](const ui::ChoiceRow& row) { return row.text == "queue"; }))
        << "a new entry can be chosen as a relation target";
}

// Goes through two kinds of switch: one made by the shell's workspace controller, where the lists
// are right without a refresh, and one made directly on the workspace, where the test refreshes
// the page itself.
TEST_F(InventoryPageActions, ASwitchOfWorkspaceListsTheOtherStore) {
    const std::int64_t mine = add_entry(0, service("billing"));
    window.navigate(kServicesPage);
    inventory.open_inventory_entry(mine);
    ASSERT_EQ(first_cells(), QStringList{"billing"});

    shell.workspace_controller().open_demo();
    EXPECT_EQ(first_cells(), QStringList{}) << "this shell's demo holds no services";
    EXPECT_EQ(record_shown(inventory).id, 0) << "the open entry was the other store's";
    shell.workspace_controller().exit_demo();
    EXPECT_EQ(first_cells(), QStringList{"billing"});
    expect_no_error();

    // Even a switch no page was told of is never answered from the store used before: here
    // the other store holds an entry under the same id as the one open.
    Store other = open_memory_store().value();
    // Both stores hand out the same first id, and the assertion makes sure of it. With equal ids,
    // a lookup in the entries of the earlier store would succeed and show "billing", so the
    // mistake would be visible by name.
    ASSERT_EQ(save_inventory_record(other, 0, 0, service("elsewhere"), {}, KeepCredentials{},
                                    std::nullopt)
                  .value_or(0),
              mine);
    // The store is moved into the workspace, so `other` must not be used after this line.
    ASSERT_TRUE(workspace.open_demo(std::move(other)));
    refresh_page();
    EXPECT_EQ(first_cells(), QStringList{"elsewhere"});
    inventory.open_inventory_entry(mine);
    EXPECT_EQ(record_shown(inventory).name, QStringLiteral("elsewhere"));
    EXPECT_TRUE(inventory.relation_targets_list().isEmpty()) << "no other entry to relate to";
    // Leaves the demo again, so the fixture ends on the workspace it began with.
    ASSERT_TRUE(workspace.exit_demo());
}

// A sort key packs column and direction into one number: twice the column, plus one for
// descending. Key 4 is column 2 ascending, key 1 is column 0 descending, and key 14 would be
// column 7, one past the last. Keys out of range leave both the kept key and the rows alone, and
// -1 is what a table reports before it was ever sorted.
TEST_F(InventoryPageActions, SortingKeepsOneKeyPerTableAndIgnoresKeysPastTheColumns) {
    add_entry(0, service("b", "8080"));
    add_entry(0, service("a", "443"));
    add_entry(0, service("c", "22"));
    add_entry(1, domain("y.org"));
    add_entry(1, domain("x.org"));
    window.navigate(kServicesPage);

    struct Case {
        const char* name;
        int page;
        int key;
        int service_sort;
        int domain_sort;
        QStringList rows;
    };
    // The rows run in order and carry their state on: services keep key 1 from the second case
    // through to the last one, across the visit to the Domains page, whose own key goes from -1 to
    // 0.
    const std::vector<Case> cases = {
        {"services by port ascending", kServicesPage, 4, 4, -1, {"c", "a", "b"}},
        {"services by name descending", kServicesPage, 1, 1, -1, {"c", "b", "a"}},
        {"a key past the seventh column", kServicesPage, 14, 1, -1, {"c", "b", "a"}},
        {"a negative key", kServicesPage, -1, 1, -1, {"c", "b", "a"}},
        {"domains by name ascending", kDomainsPage, 0, 1, 0, {"x.org", "y.org"}},
        {"the services keep their key", kServicesPage, -1, 1, 0, {"c", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes page only when the case needs the other kind, so that consecutive cases on one
        // page test the sort alone. The last case does navigate, and its ignored key -1 shows that
        // the kept order came back with the page.
        if (inventory.record_kind() != (c.page == kDomainsPage ? 1 : 0))
            window.navigate(c.page);
        inventory.sort_inventory(c.key);
        EXPECT_EQ(inventory.service_sort(), c.service_sort);
        EXPECT_EQ(inventory.domain_sort(), c.domain_sort);
        EXPECT_EQ(first_cells(), c.rows);
    }
}

// The sort orders the rows shown (equal cells by id) and a later keystroke lists by the key
// kept, in the same order.
TEST_F(InventoryPageActions, SortingOrdersTheRowsShownAndTheKeyStays) {
    // Added in the order b, a, c, so the ids rise in that order and differ from the order by name;
    // a tie settled by id can be told from one settled otherwise only where names and ids disagree
    // or the direction is reversed.
    add_entry(0, service("b", "443"));
    add_entry(0, service("a", "22"));
    add_entry(0, service("c", "443"));
    window.navigate(kServicesPage);
    inventory.sort_inventory(0);
    ASSERT_EQ(first_cells(), (QStringList{"a", "b", "c"}));
    // Key 5 is the port column descending. b and c both have 443, and their tie is settled by
    // rising id even though the ports run downwards, so b stays before c and a with port 22 comes
    // last.
    inventory.sort_inventory(5);
    EXPECT_EQ(first_cells(), (QStringList{"b", "c", "a"})) << "ports descending, then by id";
    // The search matches the port as well as the name: a drops out and the two others keep their
    // places.
    inventory.search_inventory(QStringLiteral("443"));
    EXPECT_EQ(inventory.service_sort(), 5);
    EXPECT_EQ(first_cells(), (QStringList{"b", "c"}));
    expect_no_error();
}

// A keystroke lists from the entries in memory only while the store holds what was read: after
// a write by another part of the program, renamed, new and removed entries show as stored, and
// the rows a keystroke brings back carry their cells of now.
TEST_F(InventoryPageActions, AKeystrokeAfterAnotherWriteListsWhatTheStoreHolds) {
    const std::int64_t billing = add_entry(0, service("billing"));
    const std::int64_t mail = add_entry(0, service("mail"));
    window.navigate(kServicesPage);
    inventory.search_inventory(QStringLiteral("bil"));
    ASSERT_EQ(first_cells(), (QStringList{"billing"}));

    // Three writes that the controller is not told of: a new entry that matches the coming search,
    // a rename that still matches it, and the removal of an entry that the present search hides.
    add_entry(0, service("billing-eu"));
    run_sql("UPDATE operational_inventory SET data = json_set(data, '$.name', 'bills') "
            "WHERE id = " +
            std::to_string(billing));
    run_sql("DELETE FROM operational_inventory WHERE id = " + std::to_string(mail));
    inventory.search_inventory(QStringLiteral("bill"));
    EXPECT_EQ(first_cells(), (QStringList{"billing-eu", "bills"}));
    // Clearing the search widens the list again. An answer from the old entries in memory would
    // bring back the deleted mail here.
    inventory.search_inventory(QString());
    EXPECT_EQ(first_cells(), (QStringList{"billing-eu", "bills"}));
    expect_no_error();
}

TEST_F(InventoryPageActions, AnUnlockLastsThirtySecondsAfterTheLatestOne) {
    const std::int64_t db =
        add_entry(0, service("db"), {}, std::vector<std::string>{"admin", "s3cret"});
    inventory.open_inventory_entry(db);
    inventory.unlock_credentials();
    EXPECT_EQ(inventory.account_user_name(), QStringLiteral("admin"));
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("s3cret"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Credentials unlocked for 30 seconds"));
    // Showing the texts in clear is a flag of its own, set here by a separate call, so the end of
    // the test also covers that it is taken back.
    inventory.set_credentials_unlocked(true);

    platform.timers.advance(20s);
    inventory.unlock_credentials();
    platform.timers.advance(29'999ms);
    EXPECT_EQ(inventory.account_secret(), QStringLiteral("s3cret")) << "30 s after the second";
    platform.timers.advance(1ms);
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_FALSE(inventory.credentials_unlocked());
}

// The user name typed by hand must survive the failure, and the number of waiting timers must not
// grow: a timer started by a failed unlock would later wipe what the user typed.
TEST_F(InventoryPageActions, AFailedUnlockChangesNothingAndStartsNoTimer) {
    const std::int64_t db =
        add_entry(0, service("db"), {}, std::vector<std::string>{"admin", "pw"});
    inventory.open_inventory_entry(db);
    inventory.set_account_user_name("typed");
    const std::size_t timers = platform.timers.pending();
    // Ordered only after the entry is saved and opened, so that the failure falls on the unlock
    // itself.
    credentials.fake.fail_next = true;

    inventory.unlock_credentials();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(inventory.account_user_name(), QStringLiteral("typed"));
    EXPECT_EQ(platform.timers.pending(), timers);
}

// An entry with no saved account is not an error: the unlock reports success with the usual line
// and leaves the texts empty.
TEST_F(InventoryPageActions, AnEntryWithoutAnAccountUnlocksToEmptyTexts) {
    const std::int64_t web = add_entry(0, service("web"));
    inventory.open_inventory_entry(web);
    inventory.unlock_credentials();
    EXPECT_EQ(window.status_text(), QStringLiteral("Credentials unlocked for 30 seconds"));
    EXPECT_EQ(inventory.account_secret(), QString());
}

// Entry A's unlocked account never stays for entry B, nor beside a closed panel.
TEST_F(InventoryPageActions, TheRevealedAccountIsForgottenWheneverThePanelMovesOn) {
    // One way to leave the entry whose account is revealed; the second argument is the id of
    // another entry, used only by the case that opens it.
    struct Case {
        const char* name;
        std::function<void(InventoryShell&, std::int64_t other)> action;
    };
    const std::vector<Case> cases = {
        {"panel closed",
         [](InventoryShell& t, std::int64_t) { t.inventory.set_inventory_panel_open(false); }},
        {"another page", [](InventoryShell& t, std::int64_t) { t.window.navigate(0); }},
        {"new record",
         [](InventoryShell& t, std::int64_t) { t.inventory.inventory_panel_reset(); }},
        {"navigation", [](InventoryShell& t, std::int64_t) { t.window.navigate(5); }},
        {"another entry",
         [](InventoryShell& t, std::int64_t other) { t.inventory.open_inventory_entry(other); }},
    };
    // Both entries have a saved account with the same user name. After b is opened the texts must
    // be empty rather than "root", so opening an entry does not load its account either; that
    // takes an unlock.
    const std::int64_t a = add_entry(0, service("a"), {}, std::vector<std::string>{"root", "pw-a"});
    const std::int64_t b = add_entry(0, service("b"), {}, std::vector<std::string>{"root", "pw-b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass returns to the Services page and opens the entry afresh, because the action
        // before may have left another page, another entry or a closed panel.
        window.navigate(kServicesPage);
        inventory.open_inventory_entry(a);
        inventory.set_inventory_panel_open(true);
        inventory.unlock_credentials();
        inventory.set_credentials_unlocked(true);
        inventory.set_remove_saved_account(true);
        // Makes sure that something was revealed; on an empty form the checks after the action
        // would hold without proving anything.
        ASSERT_EQ(inventory.account_secret(), QStringLiteral("pw-a"));

        c.action(*this, b);
        EXPECT_EQ(inventory.account_user_name(), QString());
        EXPECT_EQ(inventory.account_secret(), QString());
        EXPECT_FALSE(inventory.credentials_unlocked());
        EXPECT_FALSE(inventory.remove_saved_account());
    }
}

// Two entries are hidden so that both outcomes can be seen: while another hidden entry remains,
// the table stays on the hidden list, and when the last one is restored it switches back to the
// active list.
TEST_F(InventoryPageActions, RestoringAHiddenEntryReturnsItToTheActiveList) {
    const std::int64_t old = add_entry(0, service("old"));
    const std::int64_t older = add_entry(0, service("older"));
    add_entry(0, service("live"));
    for (const std::int64_t id : {old, older})
        ASSERT_TRUE(set_inventory_hidden(workspace.store(), id, true));
    window.navigate(kServicesPage);
    inventory.set_show_hidden_inventory(true);
    refresh_page();
    EXPECT_EQ(first_cells(), (QStringList{"older", "old"}));
    // Counts the signal that names a restored entry now visible in the table. It must come only
    // when the table has gone back to the active list, with the entry's id as its first argument.
    QSignalSpy listed(&inventory, &ui::InventoryArea::restored_entry_listed);

    // Puts in place the line that an earlier hiding would have left, so that the check below
    // proves it was replaced.
    window.set_status_text(QStringLiteral("Service hidden"));
    inventory.hide_inventory_entry(old, false);
    expect_no_error();
    EXPECT_EQ(window.status_text(), QStringLiteral("Service restored"))
        << "the line no longer says it is hidden";
    EXPECT_EQ(first_cells(), QStringList{"older"}) << "it left the hidden list";
    EXPECT_TRUE(inventory.show_hidden_inventory());
    EXPECT_EQ(record_shown(inventory).id, 0);
    EXPECT_EQ(listed.count(), 0);

    // The last one listed: the table goes back to the active services, where it now is.
    inventory.hide_inventory_entry(older, false);
    expect_no_error();
    EXPECT_EQ(window.status_text(), QStringLiteral("Service restored"));
    EXPECT_FALSE(inventory.show_hidden_inventory());
    EXPECT_TRUE(first_cells().contains(QStringLiteral("older")));
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(listed.at(0).at(0).toLongLong(), older);

    // An id that is not stored gives the error text, and the signal count stays at 1 since nothing
    // was restored.
    inventory.hide_inventory_entry(12345, false);
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("Inventory record no longer exists")));
    EXPECT_EQ(listed.count(), 1);
}

// The export follows the table and not the store: of two services and a domain, only the service
// matching the search is written, hence the count of 1.
TEST_F(InventoryPageActions, ExportWritesTheListedKindToTheChosenFile) {
    add_entry(0, service("billing"));
    add_entry(0, service("mail"));
    add_entry(1, domain("example.org"));
    window.navigate(kServicesPage);
    inventory.search_inventory("bill");
    TempDir dir;

    inventory.export_inventory(QString());
    EXPECT_EQ(window.status_text(), QString()) << "no file chosen: nothing happens";

    // The chosen file may come as a plain path or as a file URL; both must end up as the same kind
    // of local file.
    for (const QString& chosen :
         {QString::fromStdString((dir / "a.csv").string()),
          QUrl::fromLocalFile(QString::fromStdString((dir / "b.csv").string())).toString()}) {
        SCOPED_TRACE(chosen.toStdString());
        inventory.export_inventory(chosen);
        EXPECT_EQ(window.status_text(), QStringLiteral("Exported 1 records without credentials"));
        expect_no_error();
    }
    EXPECT_NE(read_file(dir / "b.csv").find("billing"), std::string::npos);
    EXPECT_EQ(read_file(dir / "b.csv").find("mail"), std::string::npos);

    // The folder "missing" was never made, so the file cannot be written there and the failure
    // must reach the status line.
    inventory.export_inventory(QString::fromStdString((dir / "missing" / "c.csv").string()));
    EXPECT_TRUE(window.status_is_error());
}

// The save dialog opens in a folder that is there, so that accepting the proposed name writes
// the file: a plain account has no Documents folder, though the system still names one.
TEST_F(InventoryPageActions, TheExportProposesAFolderThatExists) {
    // One home folder layout and the folder the export should propose for it. In the fourth case
    // Documents exists but the settings name the absent Papers: the fallback is the home folder,
    // not Documents.
    struct Case {
        const char* name;
        /// Folders made under the home folder before the proposal.
        std::vector<std::string> made;
        /// The user's folder settings (user-dirs.dirs); empty: none.
        std::string user_dirs;
        /// A file stands where the Documents folder would be.
        bool documents_is_file = false;
        /// The proposed folder, under the home folder ("" = the home folder itself).
        std::string proposed;
    };
    const std::vector<Case> cases = {
        {"Documents present", {"Documents"}, "", false, "Documents"},
        {"Documents absent", {}, "", false, ""},
        {"the user's documents folder elsewhere, present",
         {"Papers", "Documents"},
         "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
         false,
         "Papers"},
        {"the user's documents folder elsewhere, absent",
         {"Documents"},
         "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
         false,
         ""},
        {"Documents is a file", {}, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass has a home folder of its own, so folders made for one case cannot satisfy the
        // next.
        TempDir home;
        const std::filesystem::path config = home / ".config";
        std::filesystem::create_directories(config);
        for (const std::string& folder : c.made)
            std::filesystem::create_directories(home / folder);
        if (c.documents_is_file)
            write_file(home / "Documents", "not a folder");
        if (!c.user_dirs.empty())
            write_file(config / "user-dirs.dirs", c.user_dirs);
        // Points the process at the temporary home. XDG_CONFIG_HOME is set too, since the user's
        // folder settings are looked up there first and the tester's own value would otherwise
        // win. Both guards are declared after `home` and therefore end before the folder does.
        const EnvironmentGuard home_variable("HOME",
                                             QByteArray::fromStdString(home.path().string()));
        const EnvironmentGuard config_variable("XDG_CONFIG_HOME",
                                               QByteArray::fromStdString(config.string()));

        inventory.propose_export_folder();
        const std::filesystem::path expected = c.proposed.empty() ? home.path() : home / c.proposed;
        const QUrl proposed(inventory.export_folder());
        EXPECT_TRUE(proposed.isLocalFile()) << proposed.toString().toStdString();
        EXPECT_EQ(std::filesystem::path(proposed.toLocalFile().toStdString()), expected);
        // Checks the case itself: an expected folder that does not exist would contradict what the
        // test is about.
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

// Web protocols open in the browser, SSH becomes a command on the clipboard, and other protocols
// are copied as host and port. Refused services open nothing and copy nothing, and say why on the
// status line.
TEST_F(InventoryPageActions, ConnectingOpensWebServicesAndCopiesTheOthers) {
    struct Case {
        const char* name;
        Details details;
        QStringList opened;
        std::optional<QString> copied;
        QString status;
    };
    // Complete and otherwise fit to open in the browser, so only the pending mark can be what
    // stops it.
    Details pending = service("pending", "443", "HTTPS");
    pending.pending_confirmation = true;
    const std::vector<Case> cases = {
        {"https",
         service("web", "8443", "HTTPS", "app.example.org"),
         {"https://app.example.org:8443"},
         std::nullopt,
         ""},
        {"http on IPv6",
         service("v6", "80", "http", "[2001:db8::1]"),
         {"http://[2001:db8::1]:80"},
         std::nullopt,
         ""},
        {"ssh", service("shell", "2222", "SSH", "10.0.0.5"), {}, "ssh -p 2222 10.0.0.5", ""},
        {"other protocol",
         service("pg", "5432", "PostgreSQL", "db.internal"),
         {},
         "db.internal:5432",
         ""},
        {"a host read as an option",
         service("evil", "22", "SSH", "-oProxyCommand=x"),
         {},
         std::nullopt,
         "Use a server IP address or hostname without a URL, username or password"},
        {"two ports",
         service("two", "80, 443", "HTTP"),
         {},
         std::nullopt,
         "Choose one port from 1 to 65535 for this service"},
        {"pending", pending, {}, std::nullopt, "Review and confirm this service before connecting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.browser.opened.clear();
        platform.clipboard.contents.reset();
        window.set_status_text({});
        window.set_status_is_error(false);
        const std::int64_t id = add_entry(0, c.details);
        inventory.open_inventory_entry(id);

        inventory.open_service();
        EXPECT_EQ(platform.browser.opened, c.opened);
        EXPECT_EQ(platform.clipboard.contents, c.copied);
        if (c.status.isEmpty()) {
            expect_no_error();
        } else {
            EXPECT_TRUE(window.status_text().contains(c.status))
                << window.status_text().toStdString();
        }
    }

    // With a blank record in the panel there is no stored service to connect to, and the user is
    // asked to save one first.
    inventory.inventory_panel_reset();
    inventory.open_service();
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("Save and select a service first")));
}

// A reference from another page opens the entry in its panel; one that cannot be opened
// leaves the panel as the page's entry left it.
TEST_F(InventoryPageActions, AReferenceOpensTheEntryInItsPanel) {
    const std::int64_t zone = add_entry(1, domain("example.org"));
    shell.relationships().open_resource(QStringLiteral("domain"), zone);
    EXPECT_EQ(window.current_page(), kDomainsPage);
    EXPECT_EQ(inventory.record_id(), zone);
    EXPECT_TRUE(inventory.inventory_panel_open());
    expect_no_error();

    inventory.set_inventory_panel_open(false);
    // The page changes to Services before the missing entry is noticed, so the user ends there
    // with an error, a blank record and the panel still closed.
    shell.relationships().open_resource(QStringLiteral("service"), 999);
    EXPECT_EQ(window.current_page(), kServicesPage);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(inventory.record_id(), 0);
    EXPECT_FALSE(inventory.inventory_panel_open());
}

TEST_F(InventoryPageActions, CopyingTheAccountPicksTheSecretOrTheUserName) {
    inventory.set_account_user_name("admin");
    inventory.set_account_secret("hunter2");
    inventory.copy_account_text(false);
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("admin"));
    inventory.copy_account_text(true);
    EXPECT_EQ(platform.clipboard.contents, QStringLiteral("hunter2"));
    // The user name is copied as a secret just like the password, so both copies count here.
    EXPECT_EQ(platform.clipboard.secret_writes, 2);

    // Asking for the secret when it is empty gives a hint to unlock or type it first.
    inventory.set_account_secret(QString());
    inventory.copy_account_text(true);
    EXPECT_EQ(window.status_text(), QStringLiteral("Unlock or enter credentials first"));
}

// Shown in clear, the texts are hidden again 30 seconds after the latest showing; typed
// texts stay in the form.
class ShownInClear : public InventoryShell {};

// Unlike the end of an unlock, the end of a showing only takes back the flag: the typed user name
// stays. No timer may remain waiting afterwards.
TEST_F(ShownInClear, ClearsTheShowingAfterThirtySecondsAndStops) {
    inventory.set_account_user_name("typed");
    inventory.set_credentials_unlocked(true);
    platform.timers.advance(29'999ms);
    EXPECT_TRUE(inventory.credentials_unlocked());
    platform.timers.advance(1ms);
    EXPECT_FALSE(inventory.credentials_unlocked());
    EXPECT_FALSE(inventory.editor().relock_pending());
    EXPECT_EQ(inventory.account_user_name(), QStringLiteral("typed"));
}

// The second write comes at 20 s and changes nothing, since the flag is already true; the showing
// still ends at 30 s from the first write.
TEST_F(ShownInClear, WritingTrueAgainDoesNotRestartThePeriod) {
    inventory.set_credentials_unlocked(true);
    platform.timers.advance(20s);
    inventory.set_credentials_unlocked(true);
    platform.timers.advance(10s);
    EXPECT_FALSE(inventory.credentials_unlocked());
}

// Turning the flag off and on at 20 s begins a new showing. It is still on at 40 s, where a timer
// left from the first one would have ended it at 30 s, and goes off at 50 s.
TEST_F(ShownInClear, ANewShowingStartsAFreshPeriod) {
    inventory.set_credentials_unlocked(true);
    platform.timers.advance(20s);
    inventory.set_credentials_unlocked(false);
    inventory.set_credentials_unlocked(true);
    platform.timers.advance(20s);
    EXPECT_TRUE(inventory.credentials_unlocked());
    platform.timers.advance(10s);
    EXPECT_FALSE(inventory.credentials_unlocked());
}

// Forgetting the account (here by a new record) empties the texts and both flags.
TEST_F(InventoryPageActions, ANewRecordForgetsTheAccountForm) {
    inventory.set_account_user_name("admin");
    inventory.set_account_secret("s3cret");
    inventory.set_credentials_unlocked(true);
    inventory.set_remove_saved_account(true);
    inventory.inventory_panel_reset();
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_FALSE(inventory.credentials_unlocked());
    EXPECT_FALSE(inventory.remove_saved_account());
    // The timer of the showing is stopped along with the flag, so it cannot run out later over an
    // account typed for the new record.
    EXPECT_FALSE(inventory.editor().relock_pending());
}

// Entering a page by plain navigation clears the server filter, so this route from the Servers
// page must leave the filter set once the Services page is shown.
TEST_F(InventoryPageActions, AServersServicesAreListedUnderItsName) {
    const std::int64_t db = add_server("db-1", "10.0.0.9");
    add_entry(0, service("on db"), {db});
    add_entry(0, service("elsewhere"));

    servers_area.show_server_services(db);
    EXPECT_EQ(window.current_page(), kServicesPage);
    EXPECT_EQ(first_cells(), QStringList{"on db"});
    EXPECT_EQ(inventory.inventory_server_filter_label(), QStringLiteral("db-1"));
}

// After the record editor's save the page reads only what the save wrote; what it then shows
// must be what a window reading the whole store shows.

/// What the Services or Domains page and its record panel show.
struct PageShown {
    QList<ui::GridRow> rows;
    QList<double> widths;
    RecordShown record;
    ui::ResponsibilityRecord responsibility;
    QList<ui::InventoryChoice> hosts;
    QList<ui::InventoryDetailRow> relations;
    QList<ui::ChoiceRow> targets;
};

// Takes a snapshot through the public getters. The values are given in the order of PageShown's
// members, so a member added or moved there must be added or moved here too.
PageShown page_shown(const ui::InventoryArea& inventory) {
    return {inventory.inventory_rows_list(),
            inventory.inventory_table_widths(),
            record_shown(inventory),
            inventory.inventory_responsibility(),
            inventory.inventory_host_choices_list(),
            inventory.inventory_relation_rows_list(),
            inventory.relation_targets_list()};
}

// Compares part by part instead of the whole struct, so a failure names what differs. The lists go
// through EXPECT_TRUE and carry a label in place of a printout of their rows.
void expect_same_page(const PageShown& shown, const PageShown& expected) {
    EXPECT_TRUE(shown.rows == expected.rows) << "table rows";
    EXPECT_EQ(shown.widths, expected.widths);
    EXPECT_EQ(shown.record, expected.record);
    EXPECT_EQ(shown.responsibility, expected.responsibility);
    EXPECT_TRUE(shown.hosts == expected.hosts) << "server picker";
    EXPECT_TRUE(shown.relations == expected.relations) << "relation rows";
    EXPECT_TRUE(shown.targets == expected.targets) << "relation targets";
}

// Declared ahead because EditorSaveCase holds a pointer to one of its members, while the class in
// turn needs the case type as its parameter.
class SavedFromTheEditor;

// One edit to make in the record editor: where it starts, what is searched for, which entry is
// open and what is changed before the save. `name` also becomes part of the test's name.
struct EditorSaveCase {
    const char* name;
    int page;
    QString search;
    /// The entry opened for editing; null for a new record of the page's kind.
    std::int64_t SavedFromTheEditor::*open;
    std::function<void(ui::InventoryController&)> edit;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the type.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const EditorSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SavedFromTheEditor : public InventoryShell,
                           public testing::WithParamInterface<EditorSaveCase> {
  protected:
    // Builds a store in which one save can reach other rows: api has a host and a relation to
    // cache, cache is the target whose name that relation shows, queue is a further choice of
    // target, and a second domain names the first as its parent.
    void SetUp() override {
        db_server = add_server("db-1", "10.0.0.9");
        add_server("web-1", "10.0.0.8");
        api = add_entry(0, service("api"), {db_server});
        cache = add_entry(0, service("cache"));
        add_entry(0, service("queue"));
        ASSERT_TRUE(add_service_relation(workspace.store(), api, cache, 0, "hot path"));
        zone = add_entry(1, domain("example.com"));
        Details shop = domain("shop.example.com");
        // The parent is given by name, not by id, which is why renaming example.com is a case of
        // its own below.
        shop.parent = "example.com";
        add_entry(1, shop);
    }

    /// The page as `c` leaves it in `on`: its search applied, the entry open.
    static void show(ui::AppWindowState& on, ui::InventoryController& page, const EditorSaveCase& c,
                     std::int64_t id) {
        // The order matters: navigating clears the search, so the search has to be set afterwards,
        // and the entry is opened last. With id 0 the panel keeps the blank record of the page's
        // kind.
        on.navigate(c.page);
        page.search_inventory(c.search);
        if (id != 0)
            page.open_inventory_entry(id);
    }

  public:
    // Public because the case table outside the class takes pointers to these members. The ids are
    // known only after SetUp has run, so a case names the member and the test reads its value
    // later.
    std::int64_t db_server = 0;
    std::int64_t api = 0;
    std::int64_t cache = 0;
    std::int64_t zone = 0;
};

void rename(ui::InventoryController& inventory, const QString& name) {
    inventory.set_record_name(name);
}

// Makes the edit and saves it in the fixture's window, brings a fresh window to the same page,
// search and entry, and expects both to show the same. A part that the save changed but the first
// window did not read again appears as a difference.
TEST_P(SavedFromTheEditor, ThePageShowsWhatAFullReadingShows) {
    const EditorSaveCase& c = GetParam();
    show(window, inventory, c, c.open ? this->*c.open : 0);
    c.edit(inventory);
    inventory.save_inventory_entry();
    ASSERT_EQ(window.status_text(), QStringLiteral("Inventory saved"));
    EXPECT_FALSE(window.status_is_error());
    // Taken from the panel after the save, since a new record has no id before it. It also shows
    // that the saved entry stays open, even when its new name no longer matches the search.
    const std::int64_t saved = record_shown(inventory).id;
    ASSERT_NE(saved, 0);

    // A second window over the same store has read nothing yet, so it reads everything.
    ui::AppWindowState reader{nullptr};
    // Shares the workspace and the platform services with the first shell but has its own window
    // state, so navigating in one window does not move the other.
    ui::Shell reading_shell{reader, workspace, platform.services()};
    show(reader, reading_shell.inventory(), c, saved);
    expect_same_page(page_shown(inventory), page_shown(reading_shell.inventory()));

    // The other page lists from the same loaded inventory.
    const int other = c.page == kServicesPage ? kDomainsPage : kServicesPage;
    // Both windows move on. The first one must not show an outdated row on the page that was not
    // in view during the save.
    window.navigate(other);
    reader.navigate(other);
    EXPECT_TRUE(inventory.inventory_rows_list() == reading_shell.inventory().inventory_rows_list())
        << "other page";
    expect_no_error();
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedFromTheEditor,
    testing::Values(
        EditorSaveCase{"RenamedService", kServicesPage, "", &SavedFromTheEditor::api,
                       [](ui::InventoryController& w) { rename(w, QStringLiteral("gateway")); }},
        EditorSaveCase{"RenamedOutOfTheSearch", kServicesPage, "api", &SavedFromTheEditor::api,
                       [](ui::InventoryController& w) { rename(w, QStringLiteral("gateway")); }},
        EditorSaveCase{"RenamedRelationTarget", kServicesPage, "", &SavedFromTheEditor::cache,
                       [](ui::InventoryController& w) { rename(w, QStringLiteral("memo")); }},
        EditorSaveCase{"HostsSwapped", kServicesPage, "", &SavedFromTheEditor::api,
                       [](ui::InventoryController& w) {
                           // Flips each choice: db-1, the present host, is dropped and web-1 is
                           // taken, so the save both removes and adds a link.
                           for (const ui::InventoryChoice& host : w.inventory_host_choices_list())
                               w.choose_host(host.id, !host.selected);
                       }},
        // Nothing the table shows changes: it is left as it is, the panel is not.
        EditorSaveCase{"AccountOnly", kServicesPage, "", &SavedFromTheEditor::api,
                       [](ui::InventoryController& w) {
                           w.set_account_user_name(QStringLiteral("ops"));
                           w.set_account_secret(QStringLiteral("s3cret"));
                       }},
        EditorSaveCase{"NewService", kServicesPage, "", nullptr,
                       [](ui::InventoryController& w) { rename(w, QStringLiteral("search")); }},
        EditorSaveCase{
            "RenamedParentDomain", kDomainsPage, "", &SavedFromTheEditor::zone,
            [](ui::InventoryController& w) { rename(w, QStringLiteral("example.net")); }}),
    [](const testing::TestParamInfo<EditorSaveCase>& param) { return param.param.name; });

} // namespace
} // namespace norva::test
