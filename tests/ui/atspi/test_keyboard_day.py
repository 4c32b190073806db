#!/usr/bin/python3
"""A working day done with the keyboard alone, as a user who cannot use a pointer does it with a
screen reader: every move is a key press (Tab, Shift+Tab, the arrows, Return, Space, typed
text), and the window is only read over the accessibility bus, from the control the focus
is on. Each step is checked in the store. The access account typed on the way is never heard:
every text and property change on the bus is listened to for the whole day."""

import os
import subprocess
import sys

import bridge
from bridge import DOWN, RETURN, SPACE, UP

HOME = 0xFF50
END = 0xFF57

# An account no other text of the day holds, so a hit can only be the account.
ACCOUNT_USER = "keeper-q7w"
ACCOUNT_PASSWORD = "Pw9-harbor-x4"

# How long the focus may take to land after a key press before the step is a failure.
LAND_SECONDS = 3.0


def lands_on(session, role, name, after):
    """The focus is on the control right after `after`, with no key pressed in between."""
    try:
        session.wait_for(lambda: session.focus_is(role, name), "", LAND_SECONDS)
    except bridge.Failure:
        raise bridge.Failure(f"after {after} the focus is on {bridge.describe(session.focused)},"
                             f" not on {role} {name!r}") from None


def open_page(session, page):
    """Back to the sidebar with Shift+Tab, then Return on the page's entry."""
    session.tab_to("page tab", page, most=60, back=True)
    session.keys(RETURN)
    session.wait_for(lambda: session.shown_page() == page, f"the page {page} to be shown")


def type_in(session, role, name, text, most=12):
    """Tab on to a field and type into it; the field shows what was typed."""
    field = session.tab_to(role, name, most=most)
    before = len(field.queryText().getText(0, -1))
    session.typed(text)
    if role == "password text":
        # A masked field reads as one mask character a letter, never as what was typed.
        session.wait_for(lambda: len(field.queryText().getText(0, -1)) == before + len(text),
                         f"{len(text)} characters typed into {name!r}")
        shown = field.queryText().getText(0, -1)
        assert text not in shown and len(set(shown)) == 1, f"{name!r} reads {shown!r}"
    else:
        session.wait_for(lambda: field.queryText().getText(0, -1).endswith(text),
                         f"{text!r} typed into {role} {name!r}")
    return field


def tick(session, name, most=12):
    box = session.tab_to("check box", name, most=most)
    session.keys(SPACE)
    session.wait_for(lambda: session.focus_is("check box", name) and
                     "checked" in bridge.state_names(session.focused),
                     f"{name!r} ticked with the focus kept on it (it is on "
                     f"{bridge.describe(session.focused)})", LAND_SECONDS)
    return box


def press(session, name, most=20, back=False):
    session.tab_to("push button", name, most=most, back=back)
    session.keys(RETURN)


def add_a_server(session):
    press(session, "New server")
    lands_on(session, "text", "Server name", "New server")
    session.typed("web-01")
    type_in(session, "text", "Server IP address", "10.0.0.5")
    type_in(session, "text", "Server tags", "web")
    press(session, "Add server")
    session.wait_for(lambda: session.query(
        "SELECT name, tags FROM server_records WHERE ip_address = '10.0.0.5'") ==
        [("web-01", "web")], "the server in the store")


def add_a_service_hosted_on_it_with_an_account(session):
    open_page(session, "Services")
    press(session, "New")
    lands_on(session, "text", "Service name or domain", "New")
    session.typed("shop-https")
    type_in(session, "text", "Service ports", "443")
    tick(session, "web-01 (10.0.0.5)")
    tick(session, "Edit access account (optional)")
    # Both account fields are masked: assistive technology knows them as password fields.
    type_in(session, "password text", "Service username", ACCOUNT_USER)
    type_in(session, "password text", "Service password", ACCOUNT_PASSWORD)
    press(session, "Save record", most=30)
    session.wait_for(lambda: session.query(
        "SELECT s.name FROM operational_inventory i JOIN operational_hosts h"
        " ON h.inventory_id = i.id JOIN server_records s ON s.id = h.server_id"
        " WHERE i.kind = 0 AND i.data LIKE '%shop-https%' AND i.credentials IS NOT NULL") ==
        [("web-01",)], "the service, hosted on web-01 and with its account, in the store")


def unlock_the_account(session):
    """The saved entry stays open in its editor; the unlock fills its account's fields, which
    stay masked. Then the editor is closed."""
    press(session, "Unlock saved account (30 sec)", back=True)
    for name, secret in (("Service username", ACCOUNT_USER),
                         ("Service password", ACCOUNT_PASSWORD)):
        field = session.find("password text", name)
        session.wait_for(lambda: len(field.queryText().getText(0, -1)) == len(secret),
                         f"the unlocked account in {name!r}")
        assert secret not in field.queryText().getText(0, -1), name
    press(session, "Close", most=40)
    session.wait_for(lambda: not session.find("password text", "Service password",
                                              required=False), "the editor to close")


def add_a_domain(session):
    open_page(session, "Domains")
    press(session, "New")
    lands_on(session, "text", "Service name or domain", "New")
    session.typed("shop.example.org")
    press(session, "Save record", most=40)
    session.wait_for(lambda: session.query(
        "SELECT id FROM operational_inventory WHERE kind = 1 AND data LIKE ?",
        "%shop.example.org%"), "the domain in the store")


def choose(session, name, entry):
    """A drop-down reached by Tab, opened by Space, the entry chosen with the arrows and
    Return: the open list's entries say which is which."""
    box = session.tab_to("combo box", name)
    session.keys(SPACE)
    entries = session.wait_for(lambda: [n.name for n in session.find_all("list item")
                                        if "transient" in bridge.state_names(n)],
                               f"the list of {name!r} open")
    if entry not in entries:
        raise bridge.Failure(f"{name!r} does not offer {entry!r}: {entries}")
    # The open list does not say which entry it has lit (and End does not move it), so the
    # arrows go down to the last entry first, where Down stops, and up from there.
    steps = len(entries) - 1 - entries.index(entry)
    session.keys(*[DOWN] * len(entries) + [UP] * steps)
    session.keys(RETURN)
    try:
        session.wait_for(lambda: box.description == entry, "", LAND_SECONDS)
    except bridge.Failure:
        raise bridge.Failure(f"{name!r} shows {box.description!r}, not {entry!r}, after "
                             f"{steps} Up from the end of {entries}; the "
                             f"focus is on {bridge.describe(session.focused)}") from None
    lands_on(session, "combo box", name, f"choosing {entry!r}")


def link_the_domain_to_the_service(session):
    open_page(session, "Connections")
    press(session, "Graph tools")
    press(session, "Add link")
    lands_on(session, "combo box", "Relationship source", "Add link")
    for name, entry in (("Relationship source", "domain: shop.example.org"),
                        ("Relationship type", "Resolves to"),
                        ("Relationship target", "service: shop-https")):
        choose(session, name, entry)
    # The notes come after the button in the Tab order: back to it once they are typed.
    type_in(session, "text", "Relationship notes", "by keys")
    press(session, "Create link", back=True)
    session.wait_for(lambda: session.query(
        "SELECT l.source_type, l.relation_type, l.target_type, l.notes FROM resource_links l"
        " JOIN operational_inventory d ON d.id = l.source_id"
        " JOIN operational_inventory s ON s.id = l.target_id"
        " WHERE d.data LIKE '%shop.example.org%' AND s.data LIKE '%shop-https%'") ==
        [("domain", "resolves_to", "service", "by keys")], "the link in the store")


def run_a_work_item_through_done(session):
    open_page(session, "Work")
    press(session, "New work")
    lands_on(session, "text", "Title", "New work")
    session.typed("Move the shop")
    session.tab_to("push button", lambda n: n.startswith("Create"))
    session.keys(RETURN)
    session.wait_for(lambda: session.query(
        "SELECT id FROM work_items WHERE title = 'Move the shop'"), "the work item in the store")
    (item,), = session.query("SELECT id FROM work_items WHERE title = 'Move the shop'")

    def steps():
        return session.query("SELECT title, completed FROM checklist_items"
                             " WHERE work_item_id = ? ORDER BY position", item)

    # Done only once every step of its checklist is ticked.
    press(session, "Checklist", back=True)
    session.wait_for(lambda: session.find("dialog", "Work checklist", required=False),
                     "the checklist")
    for title, _ in steps():
        press(session, f"Done: \u201c{title}\u201d")
        session.wait_for(lambda: (title, 1) in steps(), f"{title!r} ticked in the store")
    press(session, "Close", most=30)
    session.wait_for(lambda: not session.find("dialog", "Work checklist", required=False),
                     "the checklist to close")
    lands_on(session, "push button", "Checklist", "closing the checklist")
    # The fresh store has sample work: the buttons used are those of this item's own card,
    # which come right after it in the Tab order and keep the focus with it when it moves.
    session.tab_to("list item", lambda name: name.startswith("Move the shop"), most=80)
    for status, stored in (("Start", "in_progress"), ("Done", "done")):
        press(session, f"{status} Move the shop", most=6)
        session.wait_for(lambda: session.query("SELECT status FROM work_items WHERE id = ?",
                                               item) == [(stored,)],
                         f"the item {stored} in the store")


def import_a_server(session):
    table = os.path.join(session.scratch, "servers.csv")
    with open(table, "w", encoding="utf-8") as out:
        out.write("Name,IP Address,Ports,Tags\ndb-02,10.0.0.9,5432,db\n")
    open_page(session, "Servers")
    mark = len(session.events)
    press(session, "Import servers", most=40)
    session.wait_for(lambda: session.find("dialog", "Import servers", required=False),
                     "the import dialog")
    # The dialog takes the focus itself, so a screen reader announces it as it opens, and hands
    # it to the path at once.
    session.wait_for(lambda: any(who == "dialog 'Import servers'" and detail == 1 for
                                 _, who, detail, _ in session.events_since(
                                     mark, "object:state-changed:focused")),
                     "the dialog to take the focus, so it is announced")
    lands_on(session, "text", "Choose a table or enter its full path", "Import servers")
    session.typed(table)
    press(session, "Load file")
    session.wait_for(lambda: session.find("push button", "Import", required=False) and
                     "enabled" in bridge.state_names(session.find("push button", "Import")),
                     "the table loaded")
    press(session, "Import", most=40)
    session.wait_for(lambda: session.query(
        "SELECT name, tags FROM server_records WHERE ip_address = '10.0.0.9'") ==
        [("db-02", "db")], "the imported server in the store")


def read_the_refused_rows_of_an_import(session):
    """A table with two refused rows: its Problems view read row by row with Tab, on to Cancel,
    which closes the dialog."""
    table = os.path.join(session.scratch, "refused.csv")
    with open(table, "w", encoding="utf-8") as out:
        out.write("Name,IP Address,Ports\nok-01,10.0.0.21,22\nbad-01,no-address,22\n"
                  "bad-02,still-no-address,22\n")
    press(session, "Import servers", most=40)
    lands_on(session, "text", "Choose a table or enter its full path", "Import servers")
    field = session.focused
    # The path of the last import is still there: selected from its end to its start, and
    # typed over.
    session.keys(END)
    session.keys(HOME, shift=True)
    session.typed(table)
    session.wait_for(lambda: field.queryText().getText(0, -1) == table, "the new path typed")
    press(session, "Load file")
    session.wait_for(lambda: session.find("push button", "Problems (2)", required=False),
                     "the refused rows found")
    press(session, "Problems (2)", most=30)
    rows = []
    for _ in range(2):
        session.keys(bridge.TAB)
        rows.append(bridge.describe(session.focused))
    if len([r for r in rows if r.startswith("list item ")]) != 2 or rows[0] == rows[1]:
        raise bridge.Failure(f"Tab from Problems (2) went through {rows}, not the two rows")
    press(session, "Cancel", most=4)
    session.wait_for(lambda: not session.find("dialog", "Import servers", required=False),
                     "Cancel to close the import")


def shot(session, name):
    """A picture of the window at this step, into the folder $NORVA_DAY_SHOTS names (none
    without it), for a person to look at."""
    folder = os.environ.get("NORVA_DAY_SHOTS")
    if folder:
        session.settle(0.3)
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")],
                       check=False)


def in_row_of(record):
    """A cell of the record's row: its name cell, or a cell named with it."""
    return lambda name: name == f"Name: {record}" or name.startswith(f"{record}, ")


def into_the_row(session, record, button):
    """Tab into the servers table, Down to the record's row and End to its `button`: the table
    is one Tab stop, walked with the arrows."""
    wanted = f"{button} {record}"

    def row_button(name):
        return name.split(" ", 1)[0] in ("Edit", "Hide", "Restore") and " " in name

    # Tab comes back into the table where it left it, which may be a row's button.
    for _ in range(20):
        if session.focus_is("table cell", lambda name: True) or \
                session.focus_is("push button", row_button):
            break
        session.keys(bridge.TAB)
    for _ in range(10):
        if session.focus_is("push button", wanted):
            return session.focused
        if session.focus_is("table cell", in_row_of(record)) or \
                session.focus_is("push button", lambda name: name.endswith(f" {record}")):
            break
        session.keys(DOWN)
    session.keys(END)
    lands_on(session, "push button", wanted, f"End in the row of {record}")
    return session.focused


def hide_and_restore_a_server(session):
    """web-01 hidden from its row and restored from the hidden list: the restore of the last
    hidden server takes the grid back to the active ones, with the focus on web-01's row."""
    into_the_row(session, "web-01", "Hide")
    session.keys(RETURN)
    session.wait_for(lambda: session.find("dialog", "Hide this server?", required=False),
                     "the hide question")
    shot(session, "hide-question")
    session.tab_to("push button", "Hide", most=4)
    session.keys(RETURN)
    session.wait_for(lambda: session.query(
        "SELECT archived_at IS NOT NULL FROM server_records WHERE name = 'web-01'") == [(1,)],
        "web-01 hidden in the store")
    press(session, "Hidden (1)", most=30, back=True)
    lands_on(session, "push button", "Back to active", "Hidden (1)")
    restore = into_the_row(session, "web-01", "Restore")
    # A screen reader acts on it too.
    if "Press" not in bridge.action_names(restore):
        raise bridge.Failure(f"Restore web-01 offers {bridge.action_names(restore)}, not Press")
    shot(session, "hidden-list-restore-focused")
    session.keys(RETURN)
    session.wait_for(lambda: session.query(
        "SELECT archived_at FROM server_records WHERE name = 'web-01'") == [(None,)],
        "web-01 restored in the store")
    lands_on(session, "table cell", in_row_of("web-01"), "Restore web-01")
    session.wait_for(lambda: session.find("push button", "Hidden (0)", required=False),
                     "the grid back on the active servers")
    shot(session, "restored-row-focused")
    # Away and back: the page is built again, and Tab finds its table again.
    open_page(session, "Sites")
    open_page(session, "Servers")
    session.tab_to("table cell", lambda name: True, most=30)
    shot(session, "servers-again")


def select_a_card_on_the_map(session):
    """A card of the map reached by Tab and selected with Return: the focus stays on it."""
    open_page(session, "Connections")
    card = session.tab_to("push button", lambda name: name.startswith("Select "), most=80)
    name = card.name
    session.keys(RETURN)
    session.wait_for(lambda: "enabled" in bridge.state_names(
        session.find("combo box", "Selected resource view actions")), f"{name!r} selected")
    lands_on(session, "push button", name, "selecting it")


def change_a_setting(session):
    open_page(session, "Settings")
    box = session.tab_to("check box", "Show full cell text on hover", most=60)
    assert "checked" in bridge.state_names(box)
    session.keys(SPACE)
    session.wait_for(lambda: "checked" not in bridge.state_names(box), "the box to say it is off")
    lands_on(session, "check box", "Show full cell text on hover", "Space")
    press(session, "Save settings", most=80)
    session.wait_for(lambda: session.query(
        "SELECT value FROM app_settings WHERE key = 'show_cell_tooltips'") == [("0",)],
        "the setting off in the store")


STEPS = [add_a_server, add_a_service_hosted_on_it_with_an_account, unlock_the_account,
         add_a_domain, link_the_domain_to_the_service, run_a_work_item_through_done,
         import_a_server, read_the_refused_rows_of_an_import, hide_and_restore_a_server,
         select_a_card_on_the_map,
         change_a_setting]


def secrets_heard(session):
    """Where the account was heard on the bus: whole in one event, or spelled out by the text
    one control's insertions add up to (a field that echoed each typed letter)."""
    found = []
    spelled = {}
    for kind, source, carried in session.heard:
        if any(secret in carried or secret in source
               for secret in (ACCOUNT_USER, ACCOUNT_PASSWORD)):
            found.append((kind, source, carried))
        if kind.startswith("object:text-changed:insert"):
            spelled[source] = spelled.get(source, "") + carried
    found += [("letters inserted", source, text) for source, text in spelled.items()
              if ACCOUNT_USER in text or ACCOUNT_PASSWORD in text]
    return found


def secrets_stored_in_clear(session):
    """The store's files (the write-ahead log too) holding the account as plain text."""
    hits = []
    for name in ("norva.db", "norva.db-wal"):
        try:
            with open(os.path.join(session.data_dir, name), "rb") as stored:
                data = stored.read()
        except FileNotFoundError:
            continue
        hits += [f"{name} holds {secret!r}" for secret in (ACCOUNT_USER, ACCOUNT_PASSWORD)
                 if secret.encode() in data or secret.encode("utf-16-le") in data]
    return hits


def a_keyboard_day(session):
    session.hear("object:text-changed", "object:property-change")
    for step in STEPS:
        step(session)
        session.settle(0.3)
        heard = secrets_heard(session)
        assert not heard, f"the account was heard on the bus by {step.__name__}: {heard[:3]}"
        stored = secrets_stored_in_clear(session)
        assert not stored, f"after {step.__name__}: {stored}"


if __name__ == "__main__":
    # A whole day takes longer than one road.
    bridge.CASE_SECONDS = 480
    sys.exit(bridge.run([a_keyboard_day], keyring=True, keyboard_only=True))
