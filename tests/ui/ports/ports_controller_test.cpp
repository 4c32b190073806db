/*
 * Drives the ports dialog and the hosting-server popup through the window's controllers, and
 * checks both what is shown and where a failure is reported. Dialog tests open a server with
 * load_server_ports, fill the form's properties and call save_port or remove_port. A refused form
 * reports in ports_message and leaves the window's status line alone, while a failed opening
 * reports in the status line. The row tests need no store: they hand a view to
 * endpoint_rows_for_window. The popup tests write entries and history into the store and compare
 * the resulting text.
 */
#include "ui/ports/ports_controller.hpp"

#include "inventory/inventory.hpp"
#include "servers/servers_test_fixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

// Starts each test with one server, which has a single port 22 without transport or protocol; the
// dialog itself is not open until the test calls load_server_ports.
class PortsDialog : public test::ServersShell {
  protected:
    PortsDialog() {
        server = add_server(ServerFields{.name = "api-gateway", .ip_address = "10.0.0.5"});
        refresh();
    }

    /// Add a port through the form, as the dialog's save button does.
    void add_port(const QString& port, int transport, const QString& protocol,
                  const QString& purpose = {}) {
        // An edit id of 0 makes save_port add a port; the id of a row makes it change that row
        // instead.
        ports_area.set_port_edit_id(0);
        ports_area.set_port_number_text(port);
        ports_area.set_port_transport_index(transport);
        ports_area.set_port_protocol(protocol);
        ports_area.set_port_purpose(purpose);
        ports_area.save_port();
        // An empty message is how a save reports success. A failed ASSERT returns from this helper
        // only, so the calling test still runs on.
        ASSERT_EQ(ports_area.ports_message(), QString());
    }

    /// "port/transport/protocol" of every row shown, in order.
    QStringList shown_ports() const {
        QStringList shown;
        // A missing protocol leaves the last part empty, so the server's first port reads
        // "22/Unspecified/".
        for (const ui::EndpointRow& row : ports_area.port_rows_list())
            shown.append(row.port + "/" + row.transport + "/" + row.protocol);
        return shown;
    }

    /// The id of the row showing `port`; -1 when none does.
    qint64 id_of(const QString& port) const {
        for (const ui::EndpointRow& row : ports_area.port_rows_list())
            if (row.port == port)
                return row.id;
        return -1;
    }

    /// The form as "edit id|port|transport|protocol|purpose".
    QString form() const {
        // An emptied form reads "0||0||". Protocol and purpose go in with one call, so a place
        // marker typed in the protocol is not replaced by the purpose.
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(ports_area.port_edit_id())
            .arg(ports_area.port_number_text())
            .arg(ports_area.port_transport_index())
            .arg(ports_area.port_protocol(), ports_area.port_purpose());
    }

    // Types into the form without saving it. The lower-case "ssh" comes back as "SSH" once it is
    // stored, which tells a typed form from a saved row.
    void fill_form(qint64 edit_id, const QString& port, int transport) {
        ports_area.set_port_edit_id(edit_id);
        ports_area.set_port_number_text(port);
        ports_area.set_port_transport_index(transport);
        ports_area.set_port_protocol("ssh");
        ports_area.set_port_purpose("typed");
    }

    std::int64_t server = 0;
};

// Opening.

TEST_F(PortsDialog, OpeningShowsTheServerWithAnEmptyFormAndNoMessage) {
    // A message and a half-typed edit are left behind on purpose, so the checks below prove that
    // opening clears them and not merely that they start empty.
    ports_area.set_ports_message("Opened without including stored credentials.");
    fill_form(7, "443", 1);
    ports_area.load_server_ports(server);

    EXPECT_TRUE(ports_area.show_ports_dialog());
    EXPECT_EQ(ports_area.ports_server_id(), server);
    EXPECT_EQ(ports_area.ports_server_label(), QStringLiteral("Ports - api-gateway"));
    EXPECT_EQ(shown_ports(), QStringList{"22/Unspecified/"});
    EXPECT_EQ(ports_area.ports_message(), QString());
    EXPECT_EQ(form(), QStringLiteral("0||0||"));
}

// The server editor has a ports text of its own. Opening the dialog may refresh that text only
// when both are on the same server; otherwise it would overwrite what the user is typing for
// another one.
TEST_F(PortsDialog, OpeningRewritesTheEditorsPortsOnlyForTheServerItShows) {
    const std::int64_t other = add_server("other");
    servers_area.set_editing_server_id(other);
    servers_area.set_server_ports("typed in the editor");
    ports_area.load_server_ports(server);
    EXPECT_EQ(servers_area.server_ports(), QStringLiteral("typed in the editor"));

    // Now the editor holds the server being opened, so its typed text gives way to the stored port
    // list.
    servers_area.set_editing_server_id(server);
    ports_area.load_server_ports(server);
    EXPECT_EQ(servers_area.server_ports(), QStringLiteral("22"));
}

TEST_F(PortsDialog, AServerThatIsGoneIsAnErrorAndOpensNothing) {
    // A success is put in the status line first, so the test sees both the text and the error flag
    // change.
    window.set_status_text("Server saved");
    window.set_status_is_error(false);
    // The store holds one server here, so an id 100 higher names none.
    ports_area.load_server_ports(server + 100);

    EXPECT_FALSE(ports_area.show_ports_dialog());
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(), QStringLiteral("database operation failed"));
}

TEST_F(PortsDialog, AFailedReloadOfAnOpenDialogReplacesNothing) {
    ports_area.load_server_ports(server);
    add_port("443", 1, "https");
    // Two rows are showing by now, so a reload that emptied or partly replaced the list would be
    // noticed.
    const QStringList before = shown_ports();

    // The load must succeed before anything in the dialog is replaced: the label and rows of the
    // server shown earlier stay, and the failure goes to the status line.
    ports_area.load_server_ports(server + 100);

    EXPECT_TRUE(ports_area.show_ports_dialog());
    EXPECT_EQ(ports_area.ports_server_label(), QStringLiteral("Ports - api-gateway"));
    EXPECT_EQ(shown_ports(), before);
    EXPECT_TRUE(window.status_is_error());
}

TEST_F(PortsDialog, AHiddenServerStillOpens) {
    // Hiding takes a server out of the active ones but does not delete it, so its ports must still
    // be reachable by id.
    hide(server);
    ports_area.load_server_ports(server);
    EXPECT_TRUE(ports_area.show_ports_dialog());
    EXPECT_EQ(ports_area.ports_server_label(), QStringLiteral("Ports - api-gateway"));
}

// Saving and removing.

TEST_F(PortsDialog, ASavedPortShowsInTheDialogAndInTheServersGrid) {
    ports_area.load_server_ports(server);
    // The protocol is trimmed and capitalised on the way in, so " https " is shown as "HTTPS";
    // transport index 1 is TCP.
    add_port("8443", 1, " https ", "admin console");

    EXPECT_EQ(shown_ports(), (QStringList{"22/Unspecified/", "8443/TCP/HTTPS"}));
    EXPECT_EQ(form(), QStringLiteral("0||0||"));
    // The grid is refreshed by the save itself; the test makes no refresh call in between.
    EXPECT_EQ(servers_area.server_rows_list().at(0).ports, QStringLiteral("22, 8443"));
    // The form reports inside the dialog only.
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(PortsDialog, EditingAPortReplacesItInPlace) {
    ports_area.load_server_ports(server);
    // The id of the row for port 22 makes this an edit, so the list ends with one row, 2222, and
    // not with two.
    fill_form(id_of("22"), "2222", 1);
    ports_area.save_port();

    EXPECT_EQ(ports_area.ports_message(), QString());
    EXPECT_EQ(shown_ports(), QStringList{"2222/TCP/SSH"});
    EXPECT_EQ(servers_area.server_rows_list().at(0).ports, QStringLiteral("2222"));
}

TEST_F(PortsDialog, ATransportOutsideTheChoicesIsSavedAsUnspecified) {
    ports_area.load_server_ports(server);
    // One index lies past the end of the choices and one before their start. The row keeps port 22
    // after the first round, so id_of finds it again for the second.
    for (int index : {7, -1}) {
        fill_form(id_of("22"), "22", index);
        ports_area.save_port();
        EXPECT_EQ(ports_area.ports_message(), QString()) << index;
        EXPECT_EQ(shown_ports(), QStringList{"22/Unspecified/SSH"}) << index;
    }
}

struct Refusal {
    const char* name;
    QString port;
    int transport;
    // A part of the message that must appear; the test looks for it with contains, so text around
    // it is allowed.
    QString message;
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

// PortsDialog is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class RefusedPort : public PortsDialog, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPort, KeepsTheFormAsTypedAndShowsWhyInTheDialog) {
    ports_area.load_server_ports(server);
    add_port("443", 1, "https");
    window.set_status_text("unchanged");
    window.set_status_is_error(false);
    const qint64 edited = id_of("22");
    // The form edits the row for port 22 and does not add one. In the "duplicate" case that row
    // would become 443 over TCP, which the row added above already holds.
    fill_form(edited, GetParam().port, GetParam().transport);
    const QString typed = form();

    ports_area.save_port();

    EXPECT_TRUE(ports_area.ports_message().contains(GetParam().message))
        << ports_area.ports_message().toStdString();
    // The edit id is part of this text, so after a refusal the user can correct the input and save
    // the same row again.
    EXPECT_EQ(form(), typed);
    EXPECT_EQ(shown_ports(), (QStringList{"22/Unspecified/", "443/TCP/HTTPS"}));
    EXPECT_EQ(window.status_text(), QStringLiteral("unchanged"));
    EXPECT_FALSE(window.status_is_error());
}

// The cases using this sit just outside the range, at 0 and 65536, or are not numbers at all.
const QString kPortRange = QStringLiteral("Port must be a number from 1 to 65535.");

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedPort,
    testing::Values(Refusal{"zero", "0", 0, kPortRange},
                    Refusal{"too_large", "65536", 0, kPortRange},
                    Refusal{"letters", "abc", 0, kPortRange}, Refusal{"empty", "", 0, kPortRange},
                    Refusal{
                        "duplicate", "443", 1,
                        "This port and transport already exist. Edit that entry or choose another "
                        "transport."}),
    [](const testing::TestParamInfo<Refusal>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(PortsDialog, EditingAPortThatIsGoneIsRefusedInTheDialog) {
    ports_area.load_server_ports(server);
    // An id that no row has stands for a port removed after its Edit was opened.
    fill_form(id_of("22") + 100, "23", 0);
    ports_area.save_port();
    EXPECT_TRUE(ports_area.ports_message().contains(
        QStringLiteral("Endpoint no longer exists. Reopen Ports and try again.")));
    // The id is kept, so a second try is still an edit and does not quietly add a new port.
    EXPECT_EQ(ports_area.port_edit_id(), id_of("22") + 100);
}

// Saving takes two steps, the write to the store and the refresh of what the window shows. When
// the second fails the write is not undone, so a message here does not mean that the port was not
// saved.
TEST_F(PortsDialog, AStoredSaveWhoseRefreshFailsKeepsTheFormAndSaysWhy) {
    ports_area.load_server_ports(server);
    break_responsibility_data();
    fill_form(0, "8080", 1);
    const QString typed = form();

    ports_area.save_port();

    EXPECT_FALSE(ports_area.ports_message().isEmpty());
    EXPECT_EQ(form(), typed);
    // The port is stored and the dialog already shows it.
    EXPECT_EQ(shown_ports(), (QStringList{"22/Unspecified/", "8080/TCP/SSH"}));
}

TEST_F(PortsDialog, RemovingAPortShowsTheRestAndEmptiesTheForm) {
    ports_area.load_server_ports(server);
    add_port("443", 1, "https");
    // The form holds the row that stays, not the one removed, and is still emptied: a stored
    // removal resets the form whichever row it was editing.
    fill_form(id_of("22"), "22", 0);

    ports_area.remove_port(id_of("443"));

    EXPECT_EQ(ports_area.ports_message(), QString());
    EXPECT_EQ(shown_ports(), QStringList{"22/Unspecified/"});
    EXPECT_EQ(form(), QStringLiteral("0||0||"));
    EXPECT_EQ(servers_area.server_rows_list().at(0).ports, QStringLiteral("22"));
}

TEST_F(PortsDialog, TheLastPortStaysAndTheRefusalShowsInTheDialog) {
    ports_area.load_server_ports(server);
    window.set_status_text("unchanged");
    // The edit id 5 is only a marker: since the removal is refused, the form must not be reset and
    // the 5 must still be there afterwards.
    fill_form(5, "22", 0);
    ports_area.remove_port(id_of("22"));

    EXPECT_TRUE(ports_area.ports_message().contains(
        QStringLiteral("Keep at least one port for this server.")));
    EXPECT_EQ(shown_ports(), QStringList{"22/Unspecified/"});
    EXPECT_EQ(ports_area.port_edit_id(), 5);
    EXPECT_EQ(window.status_text(), QStringLiteral("unchanged"));
}

// The form's Cancel (and every stored change) starts a new port again.
TEST_F(PortsDialog, ResetPortFormEmptiesTheForm) {
    // Each field gets a value other than its empty one, so a field the reset forgets fails its
    // check.
    ports_area.set_port_edit_id(9);
    ports_area.set_port_number_text("443");
    ports_area.set_port_transport_index(2);
    ports_area.set_port_protocol("HTTPS");
    ports_area.set_port_purpose("web");
    ports_area.reset_port_form();
    EXPECT_EQ(ports_area.port_edit_id(), 0);
    EXPECT_EQ(ports_area.port_number_text(), QString());
    EXPECT_EQ(ports_area.port_transport_index(), 0);
    EXPECT_EQ(ports_area.port_protocol(), QString());
    EXPECT_EQ(ports_area.port_purpose(), QString());
}

TEST_F(PortsDialog, ASwitchOfWorkspaceClosesAndEmptiesTheDialog) {
    ports_area.load_server_ports(server);
    ports_area.set_ports_message("a message");
    ports_area.set_port_number_text("443");
    ports_area.set_hosting_details_text("text");
    ports_area.set_show_hosting_details(true);

    // Opening the demo replaces the store. The server id and the rows belong to the old one, so
    // the dialog and the popup must let go of both their contents and their open state.
    shell.workspace_controller().open_demo();

    EXPECT_FALSE(ports_area.show_ports_dialog());
    EXPECT_FALSE(ports_area.show_hosting_details());
    EXPECT_EQ(ports_area.ports_server_id(), 0);
    EXPECT_TRUE(ports_area.port_rows_list().isEmpty());
    EXPECT_EQ(ports_area.ports_server_label(), QString());
    EXPECT_EQ(ports_area.ports_message(), QString());
    EXPECT_EQ(form(), QStringLiteral("0||0||"));
    EXPECT_EQ(ports_area.hosting_details_text(), QString());
}

// The rows the window shows.

struct RowCase {
    const char* name;
    // The host and stored protocol go in; the three fields after them are what the row must show.
    // The port is 2222 in each case.
    std::string host;
    std::string protocol;
    QString address;
    QString protocol_shown;
    QString command;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no window or store, because endpoint_rows_for_window works from the view it is given.
class WindowRow : public testing::TestWithParam<RowCase> {};

TEST_P(WindowRow, CarriesTheAddressAndCommandOfItsHost) {
    PortsDialogView view;
    view.host = GetParam().host;
    // The address and command start as marker texts, which shows whether the function rewrote
    // them. With a usable host both are replaced; with a refused host the address keeps its marker
    // and the command becomes empty.
    view.rows.push_back(EndpointRowData{.port = "2222",
                                        .address = "as the store wrote it",
                                        .command = "as the store wrote it",
                                        .transport = "TCP",
                                        .protocol = GetParam().protocol,
                                        .purpose = " kept as stored ",
                                        .id = 9});
    const QList<ui::EndpointRow> rows = endpoint_rows_for_window(view);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].address, GetParam().address);
    EXPECT_EQ(rows[0].protocol, GetParam().protocol_shown);
    EXPECT_EQ(rows[0].command, GetParam().command);
    // Unlike the protocol, the purpose is neither trimmed nor capitalised.
    EXPECT_EQ(rows[0].purpose, QStringLiteral(" kept as stored "));
    EXPECT_EQ(rows[0].port, QStringLiteral("2222"));
    EXPECT_EQ(rows[0].id, 9);
}

// An IPv6 host gets brackets in the address, where a colon sets off the port, but none in the
// command, where -p carries the port. The long s (U+017F) becomes a plain S under full Unicode
// capitalisation, which would turn that protocol into "SSH" and give the row an SSH command; it
// must stay as it is and copy the address.
INSTANTIATE_TEST_SUITE_P(
    Hosts, WindowRow,
    testing::Values(
        RowCase{"ssh_ipv4", "10.0.0.5", " ssh ", "10.0.0.5:2222", "SSH", "ssh -p 2222 10.0.0.5"},
        RowCase{"ssh_ipv6", "2001:db8::5", "SSH", "[2001:db8::5]:2222", "SSH",
                "ssh -p 2222 2001:db8::5"},
        RowCase{"other_protocol_copies_the_address", "10.0.0.5", "PostgreSQL", "10.0.0.5:2222",
                "POSTGRESQL", "10.0.0.5:2222"},
        RowCase{"no_protocol", "10.0.0.5", "", "10.0.0.5:2222", "", "10.0.0.5:2222"},
        // Only ASCII letters are capitalised.
        RowCase{"non_ascii_letters_kept", "10.0.0.5", "s\u017Fh", "10.0.0.5:2222",
                QStringLiteral("S\u017FH"), "10.0.0.5:2222"},
        // A host that reads as an option gives no command at all.
        RowCase{"dash_host", "-oProxyCommand=touch", "SSH", "as the store wrote it", "SSH", ""},
        RowCase{"blank_in_host", "10.0.0.5 -oX", "SSH", "as the store wrote it", "SSH", ""}),
    [](const testing::TestParamInfo<RowCase>& param_info) {
        return std::string(param_info.param.name);
    });

// A port that names no protocol acts as its service says: the SSH command for an imported
// port 22, while the row keeps its own (empty) protocol for the form's Edit.
TEST(WindowRowOfAServicesProtocol, TakesTheCommandOfTheProtocolItActsBy) {
    struct Case {
        const char* name;
        std::string protocol;
        std::string service_protocol;
        QString command;
    };
    const std::vector<Case> cases = {
        {"the service says SSH", "", "SSH", "ssh -p 2222 10.0.0.5"},
        {"the service says HTTPS", "", "HTTPS", "10.0.0.5:2222"},
        {"the port's own protocol first", "HTTPS", "SSH", "10.0.0.5:2222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortsDialogView view;
        view.host = "10.0.0.5";
        view.rows.push_back(EndpointRowData{.port = "2222",
                                            .address = "",
                                            .command = "",
                                            .transport = "Unspecified",
                                            .protocol = c.protocol,
                                            .purpose = "",
                                            .id = 9,
                                            .service_protocol = c.service_protocol});
        const QList<ui::EndpointRow> rows = endpoint_rows_for_window(view);
        ASSERT_EQ(rows.size(), 1);
        // Both protocols reach the row separately. Were the service's copied into the port's own
        // field, Edit would show it as typed and the next save would store it.
        EXPECT_EQ(rows[0].protocol, QString::fromStdString(c.protocol));
        EXPECT_EQ(rows[0].service_protocol, QString::fromStdString(c.service_protocol));
        EXPECT_EQ(rows[0].command, c.command);
    }
}

// The hosting-server details.

class HostingDetails : public test::ServersShell {
  protected:
    // Saves straight to the store, as a service for kind 0 and as a domain otherwise, with the
    // given servers as its hosts.
    std::int64_t add_entry(std::int32_t kind, std::vector<std::int64_t> hosts) {
        Details details;
        details.name = kind == 0 ? "billing-api" : "example.org";
        Result<std::int64_t> id = with_store([&](Store& store) {
            return save_inventory_record(store, 0, kind, details, hosts, KeepCredentials{},
                                         std::nullopt);
        });
        EXPECT_TRUE(id.has_value()) << error_structured(id.error());
        return id.value_or(0);
    }

    // Makes the given rows the server's whole history. Each is the ready SQL text of action,
    // summary and time, quotes included. Earlier events are deleted first, so that those written
    // while the test sets up do not show in the expected text.
    void set_history(std::int64_t server, const std::vector<std::string>& rows) {
        run_sql("DELETE FROM resource_history WHERE resource_type = 'server' AND resource_id = " +
                std::to_string(server));
        for (const std::string& row : rows)
            run_sql("INSERT INTO resource_history (resource_type, resource_id, action, summary, "
                    "occurred_at) VALUES ('server', " +
                    std::to_string(server) + ", " + row + ")");
    }
};

TEST_F(HostingDetails, ShowsEveryHostingServerWithItsHistory) {
    const std::int64_t web = add_server(ServerFields{.name = "web-01",
                                                     .tags = {"core", "edge"},
                                                     .ip_address = "10.0.0.7",
                                                     .environment = "Staging",
                                                     .status = "Maintenance",
                                                     .purpose = "Front end"});
    // The stored name "imported" is not what the popup shows: the block below is headed by the
    // purpose, "Primary database".
    const std::int64_t db = add_server(
        ServerFields{.name = "imported", .ip_address = "10.0.0.9", .purpose = "Primary database"});
    // Named out of order: the blocks still come by server id.
    const std::int64_t entry = add_entry(0, {db, web});
    // Hidden before its history is cleared further down, so an event recorded by the hiding would
    // be cleared as well.
    hide(db);
    // The later event is inserted first and is also expected first, so a list sorted by newest row
    // id would fail.
    set_history(web, {"'updated', 'Ports changed', '2026-02-01 10:00:00'",
                      "'created', 'Server added', '2026-01-01 09:00:00'"});
    set_history(db, {});
    window.set_status_text("unchanged");

    ports_area.show_hosting_servers(entry);

    // The whole text is compared, so blank lines, the separator and the missing line break at the
    // end count too. As std::string a mismatch prints readably.
    EXPECT_EQ(ports_area.hosting_details_text().toStdString(),
              "web-01 (10.0.0.7)\n"
              "Environment: Staging | Status: Maintenance\n"
              "Tags: core, edge\n"
              "Notes: Front end\n"
              "\n"
              "Recent history (up to 100 events):\n"
              "2026-02-01 10:00:00 | updated | Ports changed\n"
              "2026-01-01 09:00:00 | created | Server added\n"
              "\n"
              "--------------------\n"
              "\n"
              // A hidden server is listed too, under its display name.
              "Primary database (10.0.0.9)\n"
              "Environment: Production | Status: Active\n"
              "Tags: core\n"
              "Notes: Primary database\n"
              "\n"
              "Recent history (up to 100 events):\n"
              "No recorded events.");
    EXPECT_TRUE(ports_area.show_hosting_details());
    EXPECT_EQ(window.status_text(), QStringLiteral("unchanged"));
}

TEST_F(HostingDetails, AnEntryWithoutHostsSaysSo) {
    // Having no hosts is a normal result and not a failure: the popup opens with a sentence in
    // place of the blocks.
    const std::int64_t domain = add_entry(1, {});
    ports_area.show_hosting_servers(domain);
    EXPECT_EQ(ports_area.hosting_details_text(), QStringLiteral("No hosting servers assigned."));
    EXPECT_TRUE(ports_area.show_hosting_details());
}

TEST_F(HostingDetails, AMissingEntryIsAnErrorAndLeavesAnOpenPopupAsItWas) {
    // The popup is made to look open with older text, so the failed call is seen to leave both
    // alone.
    ports_area.set_hosting_details_text("earlier text");
    ports_area.set_show_hosting_details(true);
    ports_area.show_hosting_servers(4242);

    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.status_text().contains(QStringLiteral("Record no longer exists")));
    EXPECT_EQ(ports_area.hosting_details_text(), QStringLiteral("earlier text"));
    EXPECT_TRUE(ports_area.show_hosting_details());
}

TEST_F(HostingDetails, AFailedHistoryReadFailsTheWholeText) {
    const std::int64_t web = add_server("web-01");
    const std::int64_t entry = add_entry(0, {web});
    // The entry and its host can still be read; only the history query fails. The popup must then
    // stay closed and empty, since a text without the history could pass for a server that has
    // none.
    run_sql("DROP TABLE resource_history");
    ports_area.show_hosting_servers(entry);

    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(ports_area.show_hosting_details());
    EXPECT_EQ(ports_area.hosting_details_text(), QString());
}

} // namespace
} // namespace norva::ui
