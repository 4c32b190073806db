/*
 * Drives the servers page by setting editor properties and calling the save, hide, restore and
 * list handlers on servers_area, then compares the page, the window's status line and the stored
 * data. Tests seed servers through the fixture's helpers and call refresh() where the rows have to
 * be listed before the action. Several handlers are tried in three outcomes: success, a refusal by
 * the store, and a store write that succeeds while the rebuild of the page after it fails. The
 * page, window and store live for a whole test, so looped cases inherit what earlier passes left
 * and either reset it or count on it.
 */
#include "db/options.hpp"
#include "servers_test_fixture.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

// Also serves as the text that must not appear when the rebuild after an add fails.
const QString kAdded = QStringLiteral("Server added. Review the pending SSH service in Services.");
// One message covers both a hidden id and an id that was never stored, so a refused save does not
// tell them apart.
const QString kGone = QStringLiteral("Server is hidden or no longer exists");

// Base for the save, restore and list tests; the hide tests derive from it to reuse edit() as the
// draft that must be emptied or left alone.
class ServerActions : public test::ServersShell {
  protected:
    /// The editor as the page leaves it after Edit on a row.
    void edit(std::int64_t id, const QString& name) {
        // Only properties are set here and nothing is saved. The values differ from what
        // save_new() sends and from the choices expected after a hide (Test and Offline against
        // Staging and Maintenance, for example), so a check can tell a surviving draft from a
        // reset editor.
        servers_area.set_editing_server_id(id);
        servers_area.set_server_name(name);
        servers_area.set_server_ip_address(QStringLiteral("10.9.9.9"));
        servers_area.set_server_ports(QStringLiteral("22"));
        servers_area.set_server_tags(QStringLiteral("core"));
        servers_area.set_server_purpose(QStringLiteral("draft purpose"));
        servers_area.set_server_environment(QStringLiteral("Test"));
        servers_area.set_server_status(QStringLiteral("Offline"));
        // Only the owner is filled in; the property takes the whole record at once, so the
        // remaining fields go in with their defaults.
        ui::ResponsibilityRecord responsibility;
        responsibility.owner = QStringLiteral("Ann");
        servers_area.set_server_responsibility(responsibility);
    }

    void save_new(const QString& name, const QString& ports = QStringLiteral("22"),
                  const QString& tags = QStringLiteral("core")) {
        // Id 0 makes the save an add; a positive id updates that server instead.
        test::save_server_form(servers_area, 0, name, QStringLiteral("10.0.0.5"), ports,
                               QStringLiteral("Production"), QStringLiteral("Active"),
                               QStringLiteral("front end"), tags);
    }

    // Returned by value, so a check made after an action has to call this again rather than hold
    // on to an earlier result.
    ServerListState list_state() { return shell.servers().list_state(); }
};

TEST_F(ServerActions, ANewServerIsStoredWithSshOnlyThenBecomesTheEditedOne) {
    // Switched on first, so that finding it off later can only be the work of the successful add.
    window.set_show_guide(true);
    ui::ResponsibilityRecord responsibility;
    responsibility.owner = QStringLiteral("Alice Jones");
    // The form helper takes no responsibility argument; a save picks the record up from this
    // property, so it has to be set before the call.
    servers_area.set_server_responsibility(responsibility);

    // Both lists are deliberately untidy: the ports 80 and 443 must not reach the store on an add,
    // and " web ,,eu" has padding and an empty entry between its commas.
    save_new(QStringLiteral("web-1"), QStringLiteral("80, 443"), QStringLiteral(" web ,,eu"));
    EXPECT_EQ(window.status_text(), kAdded);
    EXPECT_FALSE(window.status_is_error());
    EXPECT_FALSE(window.show_guide());
    // Fatal on failure, because row 0 is read next.
    ASSERT_EQ(row_names(), QStringList{"web-1"});
    const std::int64_t id = servers_area.server_rows()->row<ui::ServerRow>(0).id;
    EXPECT_EQ(servers_area.editing_server_id(), id);
    const std::optional<ServerRecord> server = stored(id);
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->ports, "22");
    // The tag text is split at commas, the parts are trimmed and empty ones dropped: " web ,,eu"
    // gives " web ", "" and "eu", and then "web" and "eu".
    EXPECT_EQ(server->tags, (std::vector<std::string>{"web", "eu"}));
    // Reloaded from the store for the saved server.
    EXPECT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Alice Jones"));
    EXPECT_EQ(servers_area.server_responsibility().verification, QStringLiteral("Not checked"));

    // The same form with the id now set is an update. Here the ports are stored as entered, unlike
    // on the add, which replaced them with 22.
    test::save_server_form(servers_area, id, QStringLiteral("web-1"), QStringLiteral("10.0.0.5"),
                           QStringLiteral("22, 8080"), QStringLiteral("Production"),
                           QStringLiteral("Active"), QStringLiteral("front end"),
                           QStringLiteral("web"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Server saved"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(servers_area.editing_server_id(), id);
    EXPECT_EQ(stored(id)->ports, "22, 8080");
}

// The new-server form leaves the ports empty; Save changes right after the add sends what the
// editor then holds, which must be the stored server (an empty ports field would be refused).
TEST_F(ServerActions, SaveChangesRightAfterAnAddSavesTheStoredServer) {
    save_new(QStringLiteral("web-1"), QString(), QStringLiteral("web"));
    ASSERT_EQ(window.status_text(), kAdded);
    const std::int64_t id = servers_area.editing_server_id();
    // An id of 0 would turn the second save below into another add, so the test stops here unless
    // the editor has moved on to the stored server.
    ASSERT_GE(id, 1);
    EXPECT_EQ(servers_area.server_name(), QStringLiteral("web-1"));
    EXPECT_EQ(servers_area.server_ip_address(), QStringLiteral("10.0.0.5"));
    // The form sent no ports at all; the 22 shows that the editor was filled from the stored
    // server and not left with what was typed.
    EXPECT_EQ(servers_area.server_ports(), QStringLiteral("22"));
    EXPECT_EQ(servers_area.server_tags(), QStringLiteral("web"));
    EXPECT_EQ(servers_area.server_environment(), QStringLiteral("Production"));
    EXPECT_EQ(servers_area.server_status(), QStringLiteral("Active"));
    EXPECT_EQ(servers_area.server_purpose(), QStringLiteral("front end"));

    // Save changes, as the editor's button sends it.
    test::save_server_form(servers_area, servers_area.editing_server_id(),
                           servers_area.server_name(), servers_area.server_ip_address(),
                           servers_area.server_ports(), servers_area.server_environment(),
                           servers_area.server_status(), servers_area.server_purpose(),
                           servers_area.server_tags());
    EXPECT_EQ(window.status_text(), QStringLiteral("Server saved"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(servers_area.editing_server_id(), id);
    // A single row shows that the second save updated the server and did not add a twin.
    EXPECT_EQ(row_names(), QStringList{"web-1"});
    const std::optional<ServerRecord> server = stored(id);
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ(server->ports, "22");
    EXPECT_EQ(server->tags, std::vector<std::string>{"web"});
}

TEST_F(ServerActions, ARefusedSaveShowsTheStoreMessageAndChangesNothingElse) {
    // Hidden before the loop so that its id is real but no longer open to saving, in contrast to
    // 999, which was never given out.
    const std::int64_t hidden = add_server("old");
    hide(hidden);
    add_server("kept");
    refresh();
    struct Case {
        const char* name;
        qint64 id;
        QString server_name;
        QString message;
    };
    // A name of two spaces counts as no name, so the text is trimmed before it is checked. The
    // other two cases have valid fields and fail on the id alone.
    for (const Case& c :
         std::vector<Case>{{"a new server without a name", 0, QStringLiteral("  "),
                            QStringLiteral("Server name is required")},
                           {"a server hidden meanwhile", hidden, QStringLiteral("old"), kGone},
                           {"a server that never existed", 999, QStringLiteral("ghost"), kGone}}) {
        SCOPED_TRACE(c.name);
        // Set again on each pass because a refused save must leave the guide open, whereas a
        // successful add closes it.
        window.set_show_guide(true);
        // Put in place by hand so the check below can show that a refusal neither resets the
        // editor to 0 nor moves it to another server.
        servers_area.set_editing_server_id(c.id);
        test::save_server_form(servers_area, c.id, c.server_name, QStringLiteral("10.0.0.5"),
                               QStringLiteral("22"), QStringLiteral("Production"),
                               QStringLiteral("Active"), QString(), QStringLiteral("core"));
        EXPECT_EQ(window.status_text(), c.message);
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(servers_area.editing_server_id(), c.id);
        EXPECT_TRUE(window.show_guide());
        // Neither the refused add nor the refused update of the hidden server may bring a row into
        // the list.
        EXPECT_EQ(row_names(), QStringList{"kept"});
    }
}

TEST_F(ServerActions, AFailedRebuildAfterASaveIsShownWhileTheServerStaysSaved) {
    window.set_show_guide(true);
    // Broken before the save: the server itself can still be written, but the rebuild that follows
    // cannot complete.
    break_responsibility_data();
    save_new(QStringLiteral("web-1"));
    EXPECT_TRUE(window.status_is_error());
    // The error's wording is left open; what matters is that the success text does not cover it
    // up.
    EXPECT_NE(window.status_text(), kAdded);
    // The editor moves to the new id and the guide closes only when the rebuild works too, so both
    // stay as they were.
    EXPECT_EQ(servers_area.editing_server_id(), 0);
    EXPECT_TRUE(window.show_guide());
    // Asks the store directly, since the page's rows say nothing reliable after a failed rebuild.
    const auto servers = with_store([](Store& store) { return list_servers(store, false); });
    ASSERT_EQ(servers.value().size(), 1u);
}

class HideServer : public ServerActions {
  protected:
    /// The confirmation as the page opens it, then its Hide button.
    void confirm_hide(std::int64_t id) {
        // The pending id is what keeps the confirmation open. A hide that goes through resets it
        // to 0 and a failed one leaves it, which is how the tests tell the two apart.
        servers_area.set_pending_hide_server_id(id);
        servers_area.hide_server(servers_area.pending_hide_server_id());
    }
};

// The editor restarts on the choice a new server gets everywhere else, which is always one
// of the labels the editor offers (never a lower-case "production" that matches none).
TEST_F(HideServer, HidingTheEditedServerEmptiesTheEditorOnTheNewServerChoices) {
    struct Case {
        const char* name;
        const char* setup;
        QString environment;
        QString status;
    };
    // Both cases run on one database, so each setup first clears the default marks; without that
    // the second would still see Staging and Maintenance marked by the first. Moving Production to
    // position 9 puts Staging at the head of the environments, while the statuses keep their order
    // and start with Active.
    const std::vector<Case> cases = {
        {"choices marked default",
         "UPDATE resource_options SET is_default = 0;"
         "UPDATE resource_options SET is_default = 1 WHERE label IN ('Staging', 'Maintenance');",
         QStringLiteral("Staging"), QStringLiteral("Maintenance")},
        {"no default: the first listed",
         "UPDATE resource_options SET is_default = 0;"
         "UPDATE resource_options SET position = 9 WHERE label = 'Production';",
         QStringLiteral("Staging"), QStringLiteral("Active")},
    };
    // Servers hidden in earlier passes stay hidden, so the expected count grows with the loop.
    int hidden = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_sql(c.setup);
        const std::int64_t id = add_server(std::string("server-") + c.name);
        refresh();
        // Fills the fields the hide is expected to clear; left empty beforehand, they would pass
        // the checks below without any reset.
        edit(id, QStringLiteral("edited"));
        confirm_hide(id);

        EXPECT_EQ(servers_area.pending_hide_server_id(), 0);
        EXPECT_EQ(servers_area.editing_server_id(), 0);
        EXPECT_EQ(servers_area.server_name(), QString());
        EXPECT_EQ(servers_area.server_ip_address(), QString());
        EXPECT_EQ(servers_area.server_ports(), QString());
        EXPECT_EQ(servers_area.server_tags(), QString());
        EXPECT_EQ(servers_area.server_purpose(), QString());
        // Compared with a default record as a whole, so a leftover in any compared field fails,
        // not just the owner.
        EXPECT_EQ(servers_area.server_responsibility(), ui::ResponsibilityRecord{});
        EXPECT_EQ(servers_area.server_environment(), c.environment);
        EXPECT_EQ(servers_area.server_status(), c.status);
        EXPECT_EQ(window.status_text(), QStringLiteral("Server hidden"));
        EXPECT_FALSE(window.status_is_error());
        EXPECT_EQ(servers_area.server_rows()->count(), 0);
        // Incremented before the comparison: 1 is expected after the first pass and 2 after the
        // second.
        EXPECT_EQ(servers_area.hidden_server_count(), ++hidden);
    }
}

TEST_F(HideServer, HidingAnotherServerLeavesTheEditorsDraftAlone) {
    const std::int64_t edited = add_server("edited");
    const std::int64_t other = add_server("other");
    refresh();
    // Draft 0 is a new server not yet saved; its text must survive a hide just like that of a
    // stored one. The second pass hides a server that is already hidden, which still reports
    // success.
    for (std::int64_t draft : {edited, std::int64_t{0}}) {
        SCOPED_TRACE(draft);
        edit(draft, QStringLiteral("draft"));
        confirm_hide(other);
        EXPECT_EQ(servers_area.editing_server_id(), draft);
        EXPECT_EQ(servers_area.server_name(), QStringLiteral("draft"));
        EXPECT_EQ(servers_area.server_environment(), QStringLiteral("Test"));
        EXPECT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Ann"));
        EXPECT_EQ(window.status_text(), QStringLiteral("Server hidden"));
    }
    EXPECT_EQ(row_names(), QStringList{"edited"});
}

TEST_F(HideServer, AFailedHideKeepsTheConfirmationOpenAndTheServerListed) {
    const std::int64_t id = add_server("web");
    refresh();
    // Comes after the server is added and listed, so that the hide is the step that fails.
    refuse_server_updates();
    confirm_hide(id);
    // With the id still pending, the user can try again or cancel from the open confirmation.
    EXPECT_EQ(servers_area.pending_hide_server_id(), id);
    EXPECT_EQ(window.status_text(), QStringLiteral("database operation failed"));
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(row_names(), QStringList{"web"});
}

TEST_F(HideServer, HidingAServerAlreadyHiddenOrGoneStillSucceeds) {
    const std::int64_t id = add_server("web");
    hide(id);
    // The second id was never given out. Both targets end in the state the user asked for, not
    // being listed, so neither is treated as an error.
    for (std::int64_t target : {id, std::int64_t{424242}}) {
        SCOPED_TRACE(target);
        // Both passes expect the same text; clearing it first proves that this hide wrote it.
        window.set_status_text(QString());
        confirm_hide(target);
        EXPECT_EQ(servers_area.pending_hide_server_id(), 0);
        EXPECT_EQ(window.status_text(), QStringLiteral("Server hidden"));
        // Stays at 1 throughout: hiding again does not count the server twice, and the unknown id
        // adds nothing.
        EXPECT_EQ(servers_area.hidden_server_count(), 1);
    }
}

TEST_F(HideServer, AFailedRebuildAfterTheHideClosesTheConfirmationAndShowsTheError) {
    const std::int64_t id = add_server("web");
    break_responsibility_data();
    confirm_hide(id);
    // Unlike a failed hide, this one has already taken effect in the store, so the confirmation
    // closes and only the error from the rebuild remains.
    EXPECT_EQ(servers_area.pending_hide_server_id(), 0);
    EXPECT_TRUE(window.status_is_error());
    // stored() yields nothing for a hidden server, so an empty result here means the hide was
    // kept.
    EXPECT_FALSE(stored(id).has_value());
}

TEST_F(ServerActions, ARestoreLeavesTheEditorAndTheLastOneListedTakesTheGridBackToItsRow) {
    // The hidden servers and the search they are listed under; the first one is restored.
    // Each case has names of its own, which its search lists alone.
    struct Case {
        const char* name;
        std::vector<std::string> hidden;
        QString search;
        QStringList hidden_rows_after;
        bool back_to_active;
    };
    // In the second case two-gone is still listed after two-old is restored, so the grid stays on
    // hidden servers. In the third, three-gone is hidden too, but the search "three-old" does not
    // match it, so the list runs empty and the grid goes back.
    const std::vector<Case> cases = {
        {"the only hidden server", {"one-old"}, QStringLiteral("one-"), {}, true},
        {"one of two", {"two-old", "two-gone"}, QStringLiteral("two-"), {"two-gone"}, false},
        // The search leaves no other hidden server in the list: nothing more to do in it.
        {"the last one the search lists",
         {"three-old", "three-gone"},
         QStringLiteral("three-old"),
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended on the hidden list, so each pass starts again from the
        // active one.
        servers_area.choose_hidden_servers(false);
        // This name begins with the search text, so the server is listed next to the restored one
        // once the grid is back on active servers.
        const std::int64_t active = add_server(c.search.toStdString() + "live");
        std::vector<std::int64_t> ids;
        for (const std::string& name : c.hidden) {
            ids.push_back(add_server(name));
            hide(ids.back());
        }
        servers_area.server_search_changed(c.search);
        servers_area.choose_hidden_servers(true);
        // The draft belongs to the active server and not to the one being restored, so loading the
        // restored server into the editor would show up below.
        edit(active, QStringLiteral("draft"));
        // Created after the setup, so it counts only signals sent by the restore.
        QSignalSpy listed(&servers_area, &ServersArea::restored_server_listed);

        servers_area.restore_server(ids.front());
        EXPECT_EQ(window.status_text(), QStringLiteral("Server restored"));
        EXPECT_FALSE(window.status_is_error());
        EXPECT_TRUE(stored(ids.front()).has_value());
        EXPECT_EQ(servers_area.show_hidden_servers(), !c.back_to_active);
        EXPECT_EQ(list_state().show_hidden, !c.back_to_active);
        if (c.back_to_active) {
            // Checks for containment because the live server matches the search as well.
            EXPECT_TRUE(row_names().contains(QString::fromStdString(c.hidden.front())));
            // Must stop the test when it fails, as the next line reads the first recorded signal
            // and its first argument, the restored id.
            ASSERT_EQ(listed.count(), 1);
            EXPECT_EQ(listed.at(0).at(0).toLongLong(), ids.front());
        } else {
            EXPECT_EQ(row_names(), c.hidden_rows_after);
            EXPECT_EQ(listed.count(), 0);
        }
        EXPECT_EQ(servers_area.editing_server_id(), active);
        EXPECT_EQ(servers_area.server_name(), QStringLiteral("draft"));
    }
}

TEST_F(ServerActions, ARestoreFromTheActiveListDoesNotSwitchLists) {
    // A restore that reaches the store while the active list is shown (a screen reader's
    // action on a row still listed): nothing to go back to.
    const std::int64_t id = add_server("old");
    // The page is never switched to hidden servers here, so the restore runs with the active list
    // showing.
    hide(id);
    QSignalSpy listed(&servers_area, &ServersArea::restored_server_listed);
    servers_area.restore_server(id);
    EXPECT_FALSE(servers_area.show_hidden_servers());
    EXPECT_EQ(row_names(), QStringList{"old"});
    // The signal accompanies the switch back to the active list, and no switch took place.
    EXPECT_EQ(listed.count(), 0);
}

TEST_F(ServerActions, AFailedRestoreShowsTheError) {
    const std::int64_t id = add_server("old");
    hide(id);
    // Has to follow the hide, which is itself refused once updates are blocked.
    refuse_server_updates();
    servers_area.restore_server(id);
    EXPECT_EQ(window.status_text(), QStringLiteral("database operation failed"));
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(stored(id).has_value());
}

TEST_F(ServerActions, TheSearchIsKeptAsTypedAndRebuildsWithoutAStatusText) {
    add_server("web-1");
    add_server("db-1");
    // A marker text: if the search wrote any status of its own, this would be gone at the end.
    window.set_status_text(QStringLiteral("earlier"));
    servers_area.server_search_changed(QStringLiteral("  WEB"));
    // Spaces and capitals are kept in the state so that the field shows what was typed; only the
    // matching ignores them, which is how "  WEB" finds web-1.
    EXPECT_EQ(list_state().search, "  WEB");
    EXPECT_EQ(row_names(), QStringList{"web-1"});
    EXPECT_EQ(window.status_text(), QStringLiteral("earlier"));
}

TEST_F(ServerActions, TheTagFilterIsKeptAndMirrored) {
    add_server(ServerFields{.name = "a", .tags = {"web"}});
    add_server(ServerFields{.name = "b", .tags = {"db"}});
    // Matching trims and ignores case here too, so "DB " selects the tag db while the state and
    // the page keep the text as given.
    servers_area.choose_server_tag_filter(QStringLiteral("DB "));
    EXPECT_EQ(list_state().tag_filter, "DB ");
    EXPECT_EQ(servers_area.server_tag_filter(), QStringLiteral("DB "));
    EXPECT_EQ(row_names(), QStringList{"b"});
    // An empty filter means no filtering, so both servers return.
    servers_area.choose_server_tag_filter(QString());
    EXPECT_EQ(row_names(), (QStringList{"a", "b"}));
}

TEST_F(ServerActions, ANegativeSortKeyCountsAsZero) {
    add_server("b");
    add_server("a");
    struct Case {
        int key;
        int stored;
        QStringList names;
    };
    // The case with -3 follows one that lists b first, so its order has to change to pass, and the
    // plain 0 after it confirms that both give the same result. The largest int checks that big
    // keys are kept whole.
    for (const Case& c : std::vector<Case>{{1, 1, {"b", "a"}},
                                           {-3, 0, {"a", "b"}},
                                           {0, 0, {"a", "b"}},
                                           {2147483647, 2147483647, {"b", "a"}}}) {
        SCOPED_TRACE(c.key);
        servers_area.sort_server_grid(c.key);
        // The state holds the key unsigned, while the page's property is a signed int. Converted
        // without the floor at zero, -3 would become 4294967293.
        EXPECT_EQ(list_state().sort, static_cast<std::uint32_t>(c.stored));
        EXPECT_EQ(servers_area.server_sort(), c.stored);
        EXPECT_EQ(row_names(), c.names);
    }
}

TEST_F(ServerActions, SwitchingListsDropsTheTagFilterAndKeepsTheSearchAndTheEditorAsTyped) {
    const std::int64_t edited = add_server(ServerFields{.name = "web-live", .tags = {"web"}});
    // No hidden server has the tag web, so the hidden list would come out empty if the tag filter
    // survived the switch. The server db-old does the same for the search: it would appear if the
    // search were lost.
    hide(add_server(ServerFields{.name = "web-old", .tags = {"legacy"}}));
    hide(add_server(ServerFields{.name = "db-old", .tags = {"legacy"}}));
    servers_area.server_search_changed(QStringLiteral("web"));
    servers_area.choose_server_tag_filter(QStringLiteral("web"));
    servers_area.set_show_server_editor(true);
    // Unsaved edits of the open server.
    edit(edited, QStringLiteral("web-live-2"));

    // The second pass starts from the hidden list left by the first, so both directions are
    // covered with one draft.
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "to the hidden list" : "back to the active list");
        servers_area.choose_hidden_servers(hidden);
        EXPECT_EQ(list_state().show_hidden, hidden);
        EXPECT_EQ(servers_area.show_hidden_servers(), hidden);
        EXPECT_EQ(list_state().tag_filter, "");
        EXPECT_EQ(servers_area.server_tag_filter(), QString());
        EXPECT_EQ(list_state().search, "web");
        // One row on either side: the search "web" leaves out db-old, and the two lists never mix
        // hidden and active servers.
        EXPECT_EQ(row_names(), QStringList{hidden ? "web-old" : "web-live"});
        EXPECT_TRUE(servers_area.show_server_editor());
        EXPECT_EQ(servers_area.editing_server_id(), edited);
        EXPECT_EQ(servers_area.server_name(), QStringLiteral("web-live-2"));
        EXPECT_EQ(servers_area.server_status(), QStringLiteral("Offline"));
        EXPECT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Ann"));
    }
    // The server kept in the editor is still the one its save writes.
    servers_area.save_server();
    EXPECT_EQ(window.status_text(), QStringLiteral("Server saved"));
    // The stored name changes only now; until this save, web-live-2 existed just in the editor.
    EXPECT_EQ(stored(edited)->name, "web-live-2");
}

TEST_F(ServerActions, EveryListHandlerReportsAFailedRebuildAndKeepsTheNewState) {
    add_server("a");
    // From here on no rebuild can succeed, so all four handlers below meet the same failure.
    break_responsibility_data();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool(const ServerListState&)> kept;
    };
    // The state is not reset between cases, so each one looks only at the field its own handler
    // sets.
    const std::vector<Case> cases = {
        {"search", [&] { servers_area.server_search_changed(QStringLiteral("x")); },
         [](const ServerListState& s) { return s.search == "x"; }},
        {"tag filter", [&] { servers_area.choose_server_tag_filter(QStringLiteral("t")); },
         [](const ServerListState& s) { return s.tag_filter == "t"; }},
        {"sort", [&] { servers_area.sort_server_grid(7); },
         [](const ServerListState& s) { return s.sort == 7; }},
        {"hidden list", [&] { servers_area.choose_hidden_servers(true); },
         [](const ServerListState& s) { return s.show_hidden; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error from the previous case would satisfy the checks below, so both the text and
        // the flag are cleared first.
        window.set_status_text(QString());
        window.set_status_is_error(false);
        c.act();
        EXPECT_TRUE(window.status_is_error());
        EXPECT_FALSE(window.status_text().isEmpty());
        // The new value is in the list state even though the rebuild failed, so a later rebuild
        // works from the user's latest choice.
        EXPECT_TRUE(c.kept(list_state()));
    }
}

} // namespace
} // namespace norva::ui
