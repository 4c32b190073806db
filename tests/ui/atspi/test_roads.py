#!/usr/bin/python3
"""Roads of a working day done by a screen reader's user: only accessibility actions and typed
keys, each outcome checked in the store, and each result heard (a change of the status bar's
name). Modal dialogs are dialogs to assistive technology and shut out the page behind."""

import os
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


def the_import_dialog_shuts_out_the_page_behind(session):
    mark = len(session.events)
    session.press("push button", "Import servers")
    dialog = session.wait_for(lambda: session.find("dialog", "Import servers", required=False),
                              "the import dialog, as a dialog")
    session.wait_for(lambda: any(who == "dialog 'Import servers'" and detail == 1 for
                                 _, who, detail, _ in session.events_since(
                                     mark, "object:state-changed:focused")),
                     "the dialog to take the focus, so it is announced")
    assert dialog is not None
    # The page's controls and the sidebar stay in sight, but their actions do nothing now.
    for role, name in (("push button", "New server"), ("push button", "Hidden (0)"),
                       ("page tab", "Sites"), ("check box", "Auto-fit on open")):
        node = session.find(role, name)
        actions = node.queryAction()
        actions.doAction(0)
        session.settle(0.3)
    session.settle(0.5)
    leaks = []
    if session.find("push button", "Add server", required=False):
        leaks.append("New server opened the server editor")
    if session.find("label", "Hidden servers", required=False):
        leaks.append("Hidden (0) switched to the hidden servers")
    if session.shown_page() != "Servers":
        leaks.append(f"the sidebar went to {session.shown_page()}")
    if "checked" in bridge.state_names(session.find("check box", "Auto-fit on open")):
        leaks.append("the page's box was ticked")
    if leaks:
        raise bridge.Failure("behind the open dialog: " + "; ".join(leaks))
    session.press("push button", "Cancel", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Import servers", required=False),
                     "the dialog to close")
    session.press("push button", "New server")
    session.wait_for(lambda: session.find("push button", "Add server", required=False),
                     "the page to answer again once the dialog is gone")


def find_starting(session, role, start):
    hits = [n for n in session.find_all(role) if n.name.startswith(start)]
    if not hits:
        raise bridge.Failure(f"no {role} named {start!r}... in sight")
    return hits[0]


def a_work_item_runs_its_checklist_through_done(session):
    session.go_to("Work")
    session.press("push button", "+  New work")
    session.type_into(session.find("text", "Title"), "Move the shop")
    session.act(find_starting(session, "push button", "Create"))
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
            session.find("push button", step, root=n, required=False)], f"the card's {step}")[0]
        mark = len(session.events)
        session.press("push button", step, root=card)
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


def a_business_is_added_and_opened(session):
    session.go_to("Businesses")
    session.press("push button", "New business")
    session.type_into(session.find("text", "Business name"), "Harbor Shop")
    session.type_into(session.find("text", "Business tags"), "retail")
    mark = len(session.events)
    session.press("push button", "Save business")
    session.wait_for(lambda: session.query("SELECT tags FROM businesses WHERE name = ?",
                                           "Harbor Shop") == [("retail",)],
                     "the business in the store")
    session.wait_for(lambda: status_announcements(session, mark), "the save said")
    session.press("push button", "Close")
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


def the_window_dialogs_are_named_dialogs(session):
    # Opened from the header, each dialog is announced by its title, and closing it gives the
    # page back.
    for opener, title, closer in (("Guide", "Start with one server", "Close guide"),
                                  ("Appearance", "Appearance", "Close appearance")):
        session.press("push button", opener)
        dialog = session.wait_for(lambda: session.find("dialog", title, required=False),
                                  f"the {opener} dialog, as a dialog named {title!r}")
        session.press("push button", closer, root=dialog)
        session.wait_for(lambda: not session.find("dialog", title, required=False),
                         f"the {opener} dialog to close")


def the_ports_dialog_shuts_out_the_page_behind(session):
    session.press("push button", "New server")
    session.type_into(session.find("text", "Server name"), "web-02")
    session.type_into(session.find("text", "Server IP address"), "10.0.0.6")
    session.type_into(session.find("text", "Server tags"), "web")
    session.press("push button", "Add server")
    session.wait_for(lambda: session.query(
        "SELECT id FROM server_records WHERE ip_address = '10.0.0.6'"), "the server stored")
    session.press("push button", "Ports")
    dialog = session.wait_for(lambda: session.find("push button", "Close ports", required=False),
                              "the Ports dialog")
    # Behind it, the sidebar and the page's buttons are in sight but do nothing.
    for role, name in (("page tab", "Sites"), ("push button", "Hidden (0)")):
        session.find(role, name).queryAction().doAction(0)
        session.settle(0.3)
    session.settle(0.5)
    if session.shown_page() != "Servers":
        raise bridge.Failure(f"behind the Ports dialog the sidebar went to {session.shown_page()}")
    if session.find("label", "Hidden servers", required=False):
        raise bridge.Failure("behind the Ports dialog Hidden (0) switched to the hidden servers")
    session.act(dialog, "Press")
    session.wait_for(lambda: not session.find("push button", "Close ports", required=False),
                     "the Ports dialog to close")


CASES = [a_setting_is_switched_off_and_saved, a_business_is_added_and_opened,
         servers_are_imported_from_a_table, a_work_item_runs_its_checklist_through_done,
         a_server_is_added_a_service_hosted_on_it_and_a_box_ticked,
         the_import_dialog_shuts_out_the_page_behind, the_window_dialogs_are_named_dialogs,
         the_ports_dialog_shuts_out_the_page_behind]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
