/*
 * Checks the ways into the server editor and out of it: opening a server as a related resource,
 * loading its responsibility record, starting a new form, editing a grid row, moving on to its
 * services and closing. The form's texts and the editing id live in the servers area, while the
 * current page and the status line belong to the window, so the tests watch both for effects that
 * must or must not spread. Moves between pages are logged with the editing id of that moment,
 * which makes the order of the steps visible. Two closing tests cover the conversions of
 * responsibility records without any window.
 */
#include "ui/servers/server_editor.hpp"

#include "servers_test_fixture.hpp"
#include "support/recording_page.hpp"
#include "ui/common/responsibility_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

// Adds a call log to the shell. The log is filled by the window's page changes and by a recording
// page that is registered under three page numbers.
class ServerEditor : public test::ServersShell {
  protected:
    ServerEditor() {
        // Stand-ins for the controllers of other pages, noting the editor's state when called.
        for (int page : {4, 5, 6})
            shell.navigation().register_page(page, other_pages);
        // Starts elsewhere, so that every move to a page is seen.
        window.set_current_page(2);
        // Connected after the starting page is set, so that this first move is not logged and the
        // tests begin with an empty list.
        QObject::connect(&window, &ui::AppArea::current_page_changed, &window,
                         [this] { note("navigate " + std::to_string(window.current_page())); });
    }

    // Adds the editing id as it is at the moment of the call. An entry "navigate 0 (editing 0)"
    // therefore says that the page changed before the editor took on its server.
    void note(std::string call) {
        calls.push_back(call + " (editing " + std::to_string(servers_area.editing_server_id()) +
                        ")");
    }

    /// Store responsibility data for a server, checked by `checker` when one is named.
    void save_responsibility(std::int64_t id, const std::string& owner,
                             const std::string& checker = "") {
        // save_server takes the full set of fields along with the record, so the present ones are
        // read first and handed back; otherwise storing an owner would overwrite the server's own
        // data. A failed ASSERT here leaves just this helper, and the calling test goes on.
        const std::optional<ServerRecord> server = stored(id);
        ASSERT_TRUE(server.has_value());
        ServerInput input{server->name,        server->tags,   server->ip_address, server->ports,
                          server->environment, server->status, server->purpose};
        norva::ResponsibilityRecord record;
        record.owner = owner;
        record.checked_by = checker;
        // Naming a checker is what marks the record as checked; without one, only the owner is
        // stored.
        record.checked = !checker.empty();
        const auto saved =
            with_store([&](Store& store) { return save_server(store, id, input, record); });
        ASSERT_TRUE(saved.has_value()) << error_structured(saved.error());
    }

    // Declared before the recording page, whose callback appends to it, so the list is built first
    // and destroyed last.
    std::vector<std::string> calls;
    test::RecordingPage other_pages{[this](std::string call) { note(std::move(call)); }};
};

TEST_F(ServerEditor, OpenResourceShowsAnActiveServerInTheEditor) {
    const std::int64_t id = add_server(ServerFields{.name = "web-1",
                                                    .tags = {"web", "eu"},
                                                    .ip_address = "10.1.2.3",
                                                    .ports = "22, 443",
                                                    .environment = "Staging",
                                                    .status = "Maintenance",
                                                    .purpose = "front end"});
    save_responsibility(id, "Alice Jones");
    window.set_status_text(QStringLiteral("earlier"));

    shell.relationships().open_resource(QStringLiteral("server"), id);
    // The move comes first, while no server is being edited yet, and the form is filled on the
    // page it leads to.
    EXPECT_EQ(calls, std::vector<std::string>{"navigate 0 (editing 0)"});
    EXPECT_EQ(window.current_page(), 0);
    EXPECT_EQ(servers_area.editing_server_id(), id);
    EXPECT_EQ(servers_area.server_name(), QStringLiteral("web-1"));
    EXPECT_EQ(servers_area.server_ip_address(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(servers_area.server_ports(), QStringLiteral("22, 443"));
    EXPECT_EQ(servers_area.server_environment(), QStringLiteral("Staging"));
    EXPECT_EQ(servers_area.server_status(), QStringLiteral("Maintenance"));
    EXPECT_EQ(servers_area.server_purpose(), QStringLiteral("front end"));
    EXPECT_EQ(servers_area.server_tags(), QStringLiteral("web, eu"));
    EXPECT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Alice Jones"));
    EXPECT_TRUE(servers_area.show_server_editor());
    EXPECT_EQ(window.status_text(), QString()) << "moving to the page empties the status line";
}

// A hidden server and an id that is not there end in the same message, without a page change and
// without touching the editor.
TEST_F(ServerEditor, OpenResourceOfAServerNotActiveOpensNothingAndSaysSo) {
    const std::int64_t hidden = add_server("old");
    hide(hidden);
    struct Case {
        QString kind;
        qint64 id;
    };
    // Kinds are compared exactly: "Domain" names a server. (No kind and id 0 is no selection
    // at all, which opens nothing and says nothing: see tests/ui/relationships.)
    for (const Case& c : std::vector<Case>{{"server", hidden}, {"Domain", 5}}) {
        SCOPED_TRACE(c.kind.toStdString());
        // Emptied in each round, so the message of the first case cannot stand in for that of the
        // second.
        shell.relationships().set_connections_message(QString());
        shell.relationships().open_resource(c.kind, c.id);
        EXPECT_EQ(shell.relationships().connections_message(),
                  QStringLiteral("Server no longer exists"));
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(servers_area.show_server_editor());
        EXPECT_EQ(servers_area.editing_server_id(), 0);
    }
}

TEST_F(ServerEditor, OpenResourceReportsAFailedServerListInTheConnectionsMessage) {
    add_server("web");
    // With its table renamed, the query for the servers fails. This is an error and not a missing
    // server, so the message has to differ from "Server no longer exists".
    run_sql("ALTER TABLE server_records RENAME TO server_records_gone");
    shell.relationships().open_resource(QStringLiteral("server"), 1);
    EXPECT_EQ(shell.relationships().connections_message(),
              QStringLiteral("database operation failed"));
    EXPECT_TRUE(calls.empty());
    // The failure is told where the user clicked, in the connections message, and the window's
    // status line stays out of it.
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(ServerEditor, ServerDetailsForNoServerOnlyBlankTheRecord) {
    // A broken record under id 0 would show if the handler read it.
    run_sql("INSERT INTO asset_context (resource_type, resource_id, data) "
            "VALUES ('server', 0, '{\"unknown\":1}')");
    // Starts from a filled record, since a blank one would pass even if the handler did nothing.
    ui::ResponsibilityRecord previous;
    previous.owner = QStringLiteral("someone");
    servers_area.set_server_responsibility(previous);
    servers_area.open_server_details(0);
    EXPECT_EQ(servers_area.server_responsibility(), ui::ResponsibilityRecord{});
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(ServerEditor, ServerDetailsLoadTheStoredRecordWithItsVerificationLine) {
    const std::int64_t id = add_server("web");
    save_responsibility(id, "Alice Jones", "Bob");
    servers_area.open_server_details(id);
    const ui::ResponsibilityRecord record = servers_area.server_responsibility();
    EXPECT_EQ(record.owner, QStringLiteral("Alice Jones"));
    // The middle of the line is the time of the check, which differs from run to run, so only its
    // start and its end are compared.
    EXPECT_TRUE(record.verification.startsWith(QStringLiteral("Checked ")))
        << record.verification.toStdString();
    EXPECT_TRUE(record.verification.endsWith(QStringLiteral(" by Bob")));
    // The stored checker appears in the verification line alone. The reviewer input and the mark
    // describe a check still to be made, so loading must not fill them from the last one.
    EXPECT_EQ(record.reviewer, QString()) << "the Checked by input starts empty";
    EXPECT_FALSE(record.mark_checked);
}

TEST_F(ServerEditor, AnUnreadableServerRecordIsReportedAndLeavesTheRecordBlank) {
    const std::int64_t id = add_server("web");
    // Replaces a record that may already be there for this server. The stored JSON has a key the
    // reader does not accept, which makes the load fail.
    run_sql("INSERT OR REPLACE INTO asset_context (resource_type, resource_id, data) VALUES "
            "('server', " +
            std::to_string(id) + ", '{\"unknown\":1}')");
    ui::ResponsibilityRecord previous;
    previous.owner = QStringLiteral("someone");
    servers_area.set_server_responsibility(previous);
    servers_area.open_server_details(id);
    // The record is blank even though the load failed; keeping the old one would show the previous
    // owner beside a different server.
    EXPECT_EQ(servers_area.server_responsibility(), ui::ResponsibilityRecord{});
    EXPECT_TRUE(window.status_is_error());
}

TEST_F(ServerEditor, TheServicesActionShowsTheServicesOfThatServer) {
    // No server 12 is added here: the action passes the id on as the filter and does not look the
    // server up.
    servers_area.set_editing_server_id(12);
    servers_area.set_server_name(QStringLiteral("web"));
    ui::InventoryController& inventory = shell.inventory();
    // Leaves an account form filled and unlocked on the inventory side. Moving there for another
    // server must drop the user name, the secret and the unlocked state, or they would show beside
    // records they do not belong to.
    inventory.set_account_user_name(QStringLiteral("admin"));
    inventory.set_account_secret(QStringLiteral("secret"));
    inventory.set_credentials_unlocked(true);
    window.set_status_text(QStringLiteral("earlier"));

    servers_area.show_server_services(12);
    EXPECT_EQ(inventory.inventory_server_filter(), 12);
    EXPECT_EQ(window.current_page(), 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"navigate 4 (editing 12)"}))
        << "the Services page's own controller shows the server's services";
    EXPECT_EQ(inventory.record_id(), 0);
    EXPECT_EQ(inventory.account_user_name(), QString());
    EXPECT_EQ(inventory.account_secret(), QString());
    EXPECT_FALSE(inventory.credentials_unlocked());
    // Leaving for the services clears the inventory's form but not the server's, and the earlier
    // status text survives this move.
    EXPECT_EQ(servers_area.server_name(), QStringLiteral("web"));
    EXPECT_EQ(window.status_text(), QStringLiteral("earlier"));
}

// New server, from the toolbar or from the editor's own action row: an empty form whatever it
// held, on the first choices the editor lists; the status text goes, its colour stays.
TEST_F(ServerEditor, NewServerEmptiesTheFormOnTheFirstChoicesListed) {
    struct Case {
        const char* name;
        QStringList environments;
        QStringList statuses;
        QString environment;
        QString status;
    };
    // The defaults follow the order of the lists and not fixed names: "Staging" wins over
    // "Production" because it comes first. With empty lists there is no first entry to take, and
    // both fields end up empty.
    const std::vector<Case> cases = {
        {"with choices", {"Staging", "Production"}, {"Planned", "Active"}, "Staging", "Planned"},
        {"empty choice lists", {}, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.set_environment_choice_labels(c.environments);
        window.set_status_choice_labels(c.statuses);
        const std::int64_t id = add_server("db-01");
        save_responsibility(id, "Ann");
        servers_area.open_server_details(id);
        // Makes sure there is an owner to clear; otherwise the blank record expected after
        // new_server() would prove nothing.
        ASSERT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Ann"));
        test::save_server_form(servers_area, 44, "old", "1.2.3.4", "22", "Test", "Offline", "old",
                               "a, b");
        // Closed before the status is written, because closing the editor over an error empties
        // the line itself. It also leaves the editor shut, so that new_server() has to open it.
        servers_area.set_show_server_editor(false);
        window.set_status_text("Could not save");
        window.set_status_is_error(true);
        // The last form was left scrolled down to its status.
        servers_area.set_server_editor_scroll_y(-240);

        servers_area.new_server();

        EXPECT_EQ(servers_area.editing_server_id(), 0);
        EXPECT_EQ((QStringList{servers_area.server_name(), servers_area.server_ip_address(),
                               servers_area.server_ports(), servers_area.server_purpose(),
                               servers_area.server_tags()}),
                  (QStringList{"", "", "", "", ""}));
        EXPECT_EQ(servers_area.server_environment(), c.environment);
        EXPECT_EQ(servers_area.server_status(), c.status);
        EXPECT_EQ(servers_area.server_responsibility(), ui::ResponsibilityRecord{});
        EXPECT_EQ(window.status_text(), QString());
        // The text is gone while the error flag stays up, so a reader of the flag alone cannot
        // tell whether an error is showing.
        EXPECT_TRUE(window.status_is_error());
        EXPECT_TRUE(servers_area.show_server_editor());
        // A new form opens on its title.
        EXPECT_EQ(servers_area.server_editor_scroll_y(), 0);
    }
}

// Edit on a row fills the form with that row's texts; a row no longer listed opens nothing.
// A refusal of the form is about the form: closing the editor takes it out of the status line,
// while a success said before the close stays.
TEST_F(ServerEditor, ClosingTheEditorTakesItsRefusalOutOfTheStatusLine) {
    servers_area.new_server();
    // Id 0 saves the form as a new server, and the address is what gets it refused.
    test::save_server_form(servers_area, 0, "web", "not an address", "22", "Production", "Active",
                           "", "");
    ASSERT_TRUE(window.status_is_error());
    ASSERT_FALSE(window.status_text().isEmpty());
    servers_area.set_show_server_editor(false);
    EXPECT_EQ(window.status_text(), QString());
    // Closing takes the flag down together with the text, whereas new_server() empties the text
    // alone.
    EXPECT_FALSE(window.status_is_error());

    servers_area.new_server();
    // Written after new_server(), which would have emptied it. The flag is what tells the two
    // halves apart: a text without an error outlives the close.
    window.set_status_text("Server saved");
    window.set_status_is_error(false);
    servers_area.set_show_server_editor(false);
    EXPECT_EQ(window.status_text(), QStringLiteral("Server saved"));
}

TEST_F(ServerEditor, EditServerFillsTheFormFromItsRow) {
    const std::int64_t id = add_server(ServerFields{.name = "db-1",
                                                    .tags = {"db", "core"},
                                                    .ip_address = "10.1.1.1",
                                                    .ports = "5432",
                                                    .environment = "Staging",
                                                    .status = "Maintenance",
                                                    .purpose = "database"});
    save_responsibility(id, "Ann");
    // edit_server() works from the rows of the grid, so the server has to be listed before it can
    // be found.
    refresh();
    // A mark in the form: if the id without a row changed anything, this name would be gone.
    servers_area.set_server_name("other");
    window.set_status_text("Could not save");
    window.set_status_is_error(true);

    // No row carries this id, so the call must neither open the editor nor empty the form.
    servers_area.edit_server(id + 100);
    EXPECT_FALSE(servers_area.show_server_editor());
    EXPECT_EQ(servers_area.server_name(), QStringLiteral("other"));

    servers_area.edit_server(id);
    EXPECT_TRUE(servers_area.show_server_editor());
    EXPECT_EQ(servers_area.editing_server_id(), id);
    // The two tags come back as one text joined by a comma and a space, in the order in which they
    // were added.
    EXPECT_EQ((QStringList{servers_area.server_name(), servers_area.server_ip_address(),
                           servers_area.server_ports(), servers_area.server_environment(),
                           servers_area.server_status(), servers_area.server_purpose(),
                           servers_area.server_tags()}),
              (QStringList{"db-1", "10.1.1.1", "5432", "Staging", "Maintenance", "database",
                           "db, core"}));
    EXPECT_EQ(servers_area.server_responsibility().owner, QStringLiteral("Ann"));
    EXPECT_EQ(window.status_text(), QString());
    // As with a new server, opening the form empties the text and leaves the error flag as it was.
    EXPECT_TRUE(window.status_is_error());
}

TEST(ResponsibilityRecords, TheVerificationLineNamesTheCheckAndTheChecker) {
    struct Case {
        const char* name;
        std::optional<std::string> verified_at;
        std::string verified_by;
        bool review_due;
        QString text;
    };
    // The missing time is decided first: the never-checked case is also due for review, yet reads
    // "Not checked". With a time present, a due review changes the opening words, and an empty
    // name drops the " by " part.
    const std::vector<Case> cases = {
        {"never checked", std::nullopt, "", true, QStringLiteral("Not checked")},
        {"checked by someone", "2026-03-01 10:00:00", "Ann", false,
         QStringLiteral("Checked 2026-03-01 10:00:00 by Ann")},
        {"checked without a name", "2026-03-01 10:00:00", "", false,
         QStringLiteral("Checked 2026-03-01 10:00:00")},
        {"review due", "2020-01-01 08:30:00", "Ann", true,
         QStringLiteral("Review due; last checked 2020-01-01 08:30:00 by Ann")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the three fields that the cases vary and leaves the others at their defaults.
        AssetContextRecord record;
        record.verified_at = c.verified_at;
        record.verified_by = c.verified_by;
        record.review_due = c.review_due;
        EXPECT_EQ(verification_text(record), c.text);
    }
}

TEST(ResponsibilityRecords, TheFormRecordGoesToTheStoreWithItsCheckFields) {
    ui::ResponsibilityRecord form;
    form.owner = QStringLiteral("Ann");
    form.backup_contact = QStringLiteral("Bob");
    form.environment = QStringLiteral("eu-west");
    form.documentation = QStringLiteral("https://docs.example");
    form.source = QStringLiteral("cmdb");
    // Two fields change their names on the way: reviewer becomes checked_by and mark_checked
    // becomes checked. A mix-up would lose who made the check or whether one was made.
    form.reviewer = QStringLiteral("Carla");
    // A line made for display: the cases above derive it from the stored check, and the
    // expectations below look for no counterpart in the store's record.
    form.verification = QStringLiteral("Not checked");
    form.documentation_state = 3;
    form.mark_checked = true;
    const norva::ResponsibilityRecord input = responsibility_input_from_record(form);
    EXPECT_EQ(input.owner, "Ann");
    EXPECT_EQ(input.backup_contact, "Bob");
    EXPECT_EQ(input.environment, "eu-west");
    EXPECT_EQ(input.documentation, "https://docs.example");
    EXPECT_EQ(input.source, "cmdb");
    EXPECT_EQ(input.checked_by, "Carla");
    EXPECT_EQ(input.documentation_state, 3);
    EXPECT_TRUE(input.checked);
}

} // namespace
} // namespace norva::ui
