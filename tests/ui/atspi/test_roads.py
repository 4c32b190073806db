#!/usr/bin/python3
"""Roads of a working day done by a screen reader's user: only accessibility actions and typed
keys, each outcome checked in the store, and each result heard (a change of the status bar's
name)."""

import os
import sqlite3
import sys

import bridge


def status_announcements(session, mark):
    """The messages the status bar said since `mark` (its name-change events)."""
    return [who for kind, who, _, _ in session.events_since(
        mark, "object:property-change:accessible-name")
        if who.startswith("status bar ") and who != "status bar ''"]


def a_server_is_added_a_service_hosted_on_it_and_a_box_ticked(session):
    session.press("push button", "New server")
    session.type_into(session.find("text", "Server name"), "web-01")
    session.type_into(session.find("text", "Server IP address"), "10.0.0.5")
    mark = len(session.events)
    session.press("push button", "Add server")
    # A refusal is said as well: the form asks for a tag first.
    session.wait_for(lambda: "status bar 'Enter at least one tag'" in
                     status_announcements(session, mark), "the refusal said by a status bar")
    session.type_into(session.find("text", "Server tags"), "web")
    mark = len(session.events)
    session.press("push button", "Add server")
    rows = session.wait_for(lambda: session.query("SELECT * FROM server_records"),
                            "the server in the store")
    assert any("web-01" in map(str, r) and "10.0.0.5" in map(str, r) for r in rows), rows
    session.wait_for(lambda: status_announcements(session, mark),
                     "the save's outcome said by a status bar")

    # A service hosted on it: the editor's hosting-server choices are check boxes made as the
    # editor opens, each named by its server.
    session.go_to("Services")
    session.press("push button", "New")
    session.type_into(session.find("text", "Service name or domain"), "shop-https")
    session.type_into(session.find("text", "Service ports"), "443")
    session.act(session.find("check box", "web-01 (10.0.0.5)"))
    session.wait_for(lambda: "checked" in bridge.state_names(
        session.find("check box", "web-01 (10.0.0.5)")), "the server chosen")
    for name in ("More record details (optional)", "Edit access account (optional)"):
        session.find("check box", name)
    mark = len(session.events)
    session.press("push button", "Save record")
    session.wait_for(lambda: session.query(
        "SELECT h.server_id FROM operational_hosts h JOIN server_records s ON s.id = h.server_id"
        " WHERE s.ip_address = '10.0.0.5'"), "the service hosted on web-01 in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")
    session.go_to("Servers")

    def stored_fit():
        return session.query("SELECT value FROM app_settings WHERE key LIKE '%fit%open%'")

    before = stored_fit()
    box = session.find("check box", "Auto-fit on open")
    session.act(box)
    session.wait_for(lambda: "checked" in bridge.state_names(box), "the box to say it is ticked")
    session.wait_for(lambda: stored_fit() != before, "the ticked box in the store")


def a_work_item_runs_its_checklist_through_done(session):
    session.go_to("Work")
    session.press("push button", "New work")
    session.type_into(session.find("text", "Title"), "Move the shop")
    session.act(session.find_starting("push button", "Create"))
    session.wait_for(lambda: session.query(
        "SELECT id FROM work_items WHERE title = 'Move the shop'"), "the work item in the store")
    (item_id,), = session.query("SELECT id FROM work_items WHERE title = 'Move the shop'")

    def steps():
        return session.query("SELECT title, completed FROM checklist_items WHERE work_item_id = ?"
                             " ORDER BY position", item_id)

    session.press("push button", "Checklist")
    dialog = session.wait_for(lambda: session.find("dialog", "Work checklist", required=False),
                              "the checklist, as a dialog")
    before = steps()
    # Return in the field adds the typed step.
    session.type_into(session.find("text", "New checklist step", root=dialog), "Tell the team")
    session.key(0xFF0D)
    session.wait_for(lambda: ("Tell the team", 0) in steps(), "the typed step in the store")
    # Each step's buttons are named with their step: a tick, then a deletion asked first.
    session.press("push button", "Done: \u201cTell the team\u201d", root=dialog)
    session.wait_for(lambda: ("Tell the team", 1) in steps(), "the ticked step in the store")
    session.press("push button", "Delete \u201cTell the team\u201d", root=dialog)
    session.wait_for(lambda: session.find("label", "Delete \u201cTell the team\u201d?",
                                          required=False), "the question before the deletion")
    session.settle(0.3)
    assert ("Tell the team", 1) in steps(), "deleted before the answer"
    session.press("push button", "Yes, delete \u201cTell the team\u201d", root=dialog)
    session.wait_for(lambda: steps() == before, "the step gone from the store")
    # Work is done only with every step ticked.
    for title, _ in before:
        session.press("push button", f"Done: \u201c{title}\u201d", root=dialog)
    session.wait_for(lambda: all(done for _, done in steps()), "every step ticked in the store")
    session.press("push button", "Close", root=dialog)

    # The card opens its item as its default action; its status button takes it to Done.
    session.go_to("Servers")
    session.go_to("Work")
    box = session.find("check box", "Table view")
    if "checked" in bridge.state_names(box):
        session.act(box)
    card = session.wait_for(lambda: [n for n in session.find_all("list item")
                                     if n.name.startswith("Move the shop")], "the card")[0]
    assert bridge.action_names(card)[0] == "Press", bridge.action_names(card)
    session.act(card)
    session.wait_for(lambda: session.find("text", "Title", required=False) and
                     session.find("text", "Title").queryText().getText(0, -1) == "Move the shop",
                     "the card's item open in the editor")
    for step in ("Start", "Done"):
        card = session.wait_for(lambda: [
            n for n in session.find_all("list item") if n.name.startswith("Move the shop") and
            session.find("push button", f"{step} Move the shop", root=n, required=False)],
            f"the card's {step}")[0]
        mark = len(session.events)
        session.press("push button", f"{step} Move the shop", root=card)
        session.wait_for(lambda: status_announcements(session, mark), f"{step} said")
    assert session.query("SELECT status FROM work_items WHERE id = ?", item_id) == [("done",)]


SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "import",
                      "servers-small.csv")


def servers_are_imported_from_a_table(session):
    session.press("push button", "Import servers")
    dialog = session.wait_for(lambda: session.find("dialog", "Import servers", required=False),
                              "the import dialog")
    session.type_into(session.find("text", "Choose a table or enter its full path", root=dialog),
                      os.path.normpath(SAMPLE))
    session.press("push button", "Load file", root=dialog)
    session.wait_for(lambda: "enabled" in bridge.state_names(
        session.find("push button", "Import", root=dialog)), "the table loaded")
    mark = len(session.events)
    session.press("push button", "Import", root=dialog)
    session.wait_for(lambda: sorted(r[0] for r in session.query(
        "SELECT ip_address FROM server_records")) == ["10.0.0.5", "203.0.113.10"],
        "the two servers of the table in the store")
    session.wait_for(lambda: "status bar 'Imported 2 rows: 2 added, 0 updated, 0 skipped as "
                     "duplicates, 0 skipped as invalid'" in status_announcements(session, mark),
                     "the import's outcome said")


def add_business(session, name, tags):
    """A business added on its page, checked in the store and heard; its editor closed."""
    session.go_to("Businesses")
    session.press("push button", "New business")
    session.type_into(session.find("text", "Business name"), name)
    session.type_into(session.find("text", "Business tags"), tags)
    mark = len(session.events)
    session.press("push button", "Save business")
    session.wait_for(lambda: session.query("SELECT tags FROM businesses WHERE name = ?",
                                           name) == [(tags,)], "the business in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")
    session.press("push button", "Close")


def a_business_is_added_and_opened(session):
    add_business(session, "Harbor Shop", "retail")
    session.press("push button", "Open Harbor Shop")
    session.wait_for(lambda: session.find("text", "Business name", required=False) and
                     session.find("text", "Business name").queryText().getText(0, -1) ==
                     "Harbor Shop", "the business open in its editor")


def a_setting_is_switched_off_and_saved(session):
    session.go_to("Settings")
    box = session.find("check box", "Show full cell text on hover")
    assert "checked" in bridge.state_names(box)
    session.act(box)
    session.wait_for(lambda: "checked" not in bridge.state_names(
        session.find("check box", "Show full cell text on hover")), "the box to say it is off")
    mark = len(session.events)
    session.press("push button", "Save settings")
    session.wait_for(lambda: session.query(
        "SELECT value FROM app_settings WHERE key = 'show_cell_tooltips'") == [("0",)],
        "the setting off in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")


def a_domain_is_added(session):
    session.go_to("Domains")
    session.press("push button", "New")
    session.type_into(session.find("text", "Service name or domain"), "shop.example.org")
    mark = len(session.events)
    session.press("push button", "Save record")
    session.wait_for(lambda: session.query(
        "SELECT id FROM operational_inventory WHERE kind = 1 AND data LIKE ?",
        "%shop.example.org%"), "the domain in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")


def a_site_is_added(session):
    session.go_to("Sites")
    session.press("push button", "New site")
    for field, text in (("Site name", "Billing portal"), ("Site URL", "https://billing.example"),
                        ("Purpose", "Invoices"), ("Tags", "finance")):
        session.type_into(session.find("text", field), text)
    mark = len(session.events)
    session.press("push button", "Add site")
    session.wait_for(lambda: session.query("SELECT url, purpose, tags FROM sites WHERE name = ?",
                                           "Billing portal") ==
                     [("https://billing.example", "Invoices", "finance")], "the site in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")


def a_backup_is_made(session):
    session.go_to("Settings")
    mark = len(session.events)
    session.press("push button", "Create backup now")
    said = session.wait_for(lambda: [s for s in status_announcements(session, mark)
                                     if s.startswith("status bar 'Backup created: ")],
                            "the backup said")[0]
    path = said[len("status bar 'Backup created: "):-1]
    backups = os.path.join(session.data_dir, "backups")
    assert os.path.dirname(path) == backups, said
    tables = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as copy:
        copied = copy.execute(tables).fetchall()
    assert copied and copied == session.query(tables), (copied, session.query(tables))


def choose_by_keys(session, box, entry):
    """Focus a drop-down, open it by its press action and choose an entry with Home, the arrow
    keys and Return, as a screen reader's user does: the open list's entries say where it is."""
    session.act(box, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(box), f"{bridge.describe(box)} focused")
    session.act(box, "Press")
    entries = session.wait_for(lambda: [n.name for n in session.find_all("list item")
                                        if "transient" in bridge.state_names(n)],
                               f"the list of {bridge.describe(box)}")
    if entry not in entries:
        raise bridge.Failure(f"{bridge.describe(box)} does not offer {entry!r}: {entries}")
    # From the first entry, wherever the list opened.
    session.key(HOME)
    for _ in range(entries.index(entry)):
        session.key(DOWN)
    session.key(RETURN)
    session.wait_for(lambda: box.description == entry, f"{bridge.describe(box)} to show {entry!r}")


LINK_SOURCE = "business: Harbor Shop"
LINK_TARGET = "server: web-01"
HOME = 0xFF50
DOWN = 0xFF54
RETURN = 0xFF0D


def a_link_is_made_in_the_link_editor(session):
    # Both ends made first, the road's way; a server is the first page's.
    session.press("push button", "New server")
    for field, text in (("Server name", "web-01"), ("Server IP address", "10.0.0.5"),
                        ("Server tags", "web")):
        session.type_into(session.find("text", field), text)
    session.press("push button", "Add server")
    session.wait_for(lambda: session.query("SELECT id FROM server_records"), "the server stored")
    add_business(session, "Harbor Shop", "retail")
    session.go_to("Connections")
    session.press("push button", "Graph tools")
    session.press("push button", "Add link")
    for name, entry in (("Relationship source", LINK_SOURCE), ("Relationship type", "Owns"),
                        ("Relationship target", LINK_TARGET)):
        choose_by_keys(session, session.find("combo box", name), entry)
    session.type_into(session.find("text", "Relationship notes"), "checked by hand")
    mark = len(session.events)
    session.press("push button", "Create link")
    session.wait_for(lambda: session.query(
        "SELECT l.source_type, l.target_type, l.relation_type, l.notes FROM resource_links l"
        " JOIN businesses b ON b.id = l.source_id JOIN server_records s ON s.id = l.target_id"
        " WHERE l.source_type = 'business' AND l.target_type = 'server'"
        " AND b.name = 'Harbor Shop' AND s.ip_address = '10.0.0.5'") ==
        [("business", "server", "owns", "checked by hand")], "the link in the store")
    session.wait_for(lambda: "status bar 'Link saved: Harbor Shop owns web-01.'" in
                     status_announcements(session, mark), "the link said")


CASES = [a_link_is_made_in_the_link_editor, a_domain_is_added, a_site_is_added, a_backup_is_made,
         a_setting_is_switched_off_and_saved, a_business_is_added_and_opened,
         servers_are_imported_from_a_table, a_work_item_runs_its_checklist_through_done,
         a_server_is_added_a_service_hosted_on_it_and_a_box_ticked]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
