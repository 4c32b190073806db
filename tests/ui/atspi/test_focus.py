#!/usr/bin/python3
"""Where the keyboard focus is after what a keyboard user does, read over the bridge as a screen
reader reads it: a tick in the hosting list keeps the focus on its box and Tab goes on to the
next box; a sort, a reverse sort, a cell save that moves its row, a hide and a restore leave the
focus with the record it was on (or, when that record leaves the list, with its neighbour), in
sight, in a short list and a long one; a form opens with the focus in its first field and gives
it back when it closes; the tag filter popup and the cell editor work from the keyboard."""

import os
import sqlite3
import sys

import bridge

SPACE = 0x20
TAB = 0xFF09
RETURN = 0xFF0D
ESCAPE = 0xFF1B
DOWN = 0xFF54
HOME = 0xFF50
LEFT = 0xFF51


def write_servers(session, count, hidden=()):
    """Servers written into the store beside the window, as another program would: "web-NNN"
    with purposes and tags that sort them in another order than their names."""
    path = os.path.join(session.data_dir, "norva.db")
    session.wait_for(lambda: os.path.exists(path), "the store")
    store = sqlite3.connect(path, timeout=10)
    try:
        with store:
            for n in range(1, count + 1):
                name = f"web-{n:03d}"
                store.execute(
                    "INSERT INTO server_records (name, purpose, ip_address, ports, tags, position,"
                    " archived_at) VALUES (?, ?, ?, '22', ?, ?, ?)",
                    (name, f"purpose {(n * 7) % count:03d}", f"10.8.{n // 250}.{n % 250 + 1}",
                     "even" if n % 2 == 0 else "odd", n,
                     "2026-01-01 00:00:00" if n in hidden else None))
    finally:
        store.close()


def show_stored_servers(session, count):
    """The Servers page reads the store again on a search: one letter typed and taken back."""
    session.go_to("Servers")
    field = session.find("text", "Search servers")
    session.type_into(field, "w")
    session.key(0xFF08)  # Backspace
    session.wait_for(lambda: session.find_all("label", f"{count} SERVERS") or
                     any(n.name.endswith(f"{count} SERVERS") for n in session.find_all("label")),
                     f"the {count} servers listed")


def focused(session):
    """The deepest node in sight that says it has the focus, or None."""
    hits = [n for n in session.nodes() if "focused" in bridge.state_names(n)]
    return hits[-1] if hits else None


def focused_name(session):
    node = focused(session)
    return bridge.describe(node) if node is not None else "nothing"


def click(session, node):
    """A click of the pointer on the middle of the node, as a sighted user gives it."""
    box = node.queryComponent().getExtents(0)
    session.pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2,
                                                "b1c")
    session.settle(0.4)


def focus_row_button(session, name):
    """The focus on a row's Edit or Hide button: its Hide is clicked (a click takes the focus)
    and the question it asks cancelled, which gives the focus back to it; Left then goes to its
    Edit. (The bridge offers no focus action on a drawn button: a screen reader's user gets
    there with the arrow keys of the grid, as the focus gets from Hide to Edit here.)"""
    if focused_name(session) == f"push button {name!r}":
        return
    record = name.split(" ", 1)[1]
    try:
        hide = session.wait_for(lambda: session.find("push button", f"Hide {record}",
                                                     required=False), f"the row of {record}", 8)
    except bridge.Failure:
        shown = [n.name for n in session.find_all("push button") if n.name.startswith("Hide ")]
        raise bridge.Failure(f"no row of {record} in sight; the rows shown: {shown}")
    click(session, hide)
    dialog = session.wait_for(lambda: session.find("dialog", "Hide this server?",
                                                   required=False), "the hide question")
    session.press("push button", "Cancel", root=dialog)
    session.wait_for(lambda: focused_name(session) == f"push button 'Hide {record}'",
                     f"the focus back on Hide {record} (it is on {focused_name(session)})")
    if name.startswith("Edit "):
        session.key(LEFT)
        session.wait_for(lambda: focused_name(session) == f"push button {name!r}",
                         f"Left to {name!r} (the focus is on {focused_name(session)})")


def expect_focus(session, name, what, role="push button"):
    """The focus on the control `name` (a push button unless `role` says), whose row is within
    the window."""
    wanted = f"{role} {name!r}"
    try:
        session.wait_for(lambda: focused_name(session) == wanted, f"{wanted} focused", 10)
    except bridge.Failure:
        raise bridge.Failure(f"after {what} the focus is on {focused_name(session)}, "
                             f"not on {wanted}")
    node = focused(session)
    box = node.queryComponent().getExtents(0)
    frame = session.app.getChildAtIndex(0).queryComponent().getExtents(0)
    if box.y < frame.y or box.y + box.height > frame.y + frame.height:
        raise bridge.Failure(f"after {what} the focused {wanted} is out of sight "
                             f"(y {box.y}, window {frame.y}..{frame.y + frame.height})")


def header(session, title):
    return session.find_starting("table column header", title + ",")


# --- the focused record after an action: {action} x {20, 300 rows} ----------------------------

def press_header(title):
    return lambda session: session.act(header(session, title))


# Each action with the focus on a row's Edit button, in turn; the list opens sorted by name,
# ascending, and a second press on a sorted column turns it round.
ACTIONS = [("sort by purpose", press_header("PURPOSE")),
           ("sort by name", press_header("NAME")),
           ("reverse sort", press_header("NAME"))]


def reset_servers(session, count):
    store = sqlite3.connect(os.path.join(session.data_dir, "norva.db"), timeout=10)
    try:
        store.execute("PRAGMA foreign_keys = ON")
        with store:
            store.execute("DELETE FROM server_records")
    finally:
        store.close()
    # The last one is hidden, for the restore.
    write_servers(session, count, hidden=(count,))
    show_stored_servers(session, count - 1)
    session.settle(0.5)


def the_focused_record_stays_with_the_focus_after_each_action(session):
    problems = []

    def check(name, what, role="push button"):
        try:
            expect_focus(session, name, what, role)
        except bridge.Failure as failure:
            problems.append(str(failure))

    for count in (20, 300):
        if problems:
            break
        try:
            one_round(session, count, check)
        except bridge.Failure as failure:
            problems.append(f"in {count} rows: {failure}")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


def one_round(session, count, check):
    """Each action in turn on a list of `count` servers, the focus checked after it."""
    reset_servers(session, count)
    # A record in the middle of the rows in sight (the list stays scrolled where the last
    # round left it); in the long list a sort takes it far out of sight.
    shown = sorted(n.name.split(" ", 1)[1] for n in session.find_all("push button")
                   if n.name.startswith("Hide web-"))
    record = shown[len(shown) // 2]
    for what, action in ACTIONS:
        focus_row_button(session, f"Edit {record}")
        action(session)
        check(f"Edit {record}", f"a {what} of {count} rows")
    # Back to the order by name, ascending (from descending).
    session.act(header(session, "NAME"))
    session.settle()
    # Under a sort by tags, a tags cell saved from its editor to a value that sorts first:
    # the record keeps the focus, on the cell the editor was opened from.
    session.act(header(session, "TAGS"))
    session.settle()
    focus_row_button(session, f"Edit {record}")
    session.key(LEFT)
    tags = "even" if int(record[4:]) % 2 == 0 else "odd"
    cell = f"{record}, Tags: {tags}"
    session.wait_for(lambda: focused_name(session) == f"table cell {cell!r}",
                     f"Left to the tags cell (focus: {focused_name(session)})")
    session.key(RETURN)
    dialog = session.wait_for(lambda: session.find("dialog", "Edit cell", required=False),
                              "the cell editor")
    session.wait_for(lambda: focused_name(session) == "text 'Cell value'",
                     "the cell editor's named field to hold the focus")
    session.key(HOME)
    session.pyatspi.Registry.generateKeyboardEvent(0, "a", session.pyatspi.KEY_STRING)
    session.settle(0.2)
    session.key(RETURN)
    session.wait_for(lambda: not session.find("dialog", "Edit cell", required=False),
                     "Return in the cell editor to save and close it")
    session.wait_for(lambda: session.query(
        "SELECT tags FROM server_records WHERE name = ?", record) == [("a" + tags,)],
        "the cell in the store")
    check(f"{record}, Tags: a{tags}", f"a cell save that moved its row in {count} rows",
          "table cell")
    session.act(header(session, "NAME"))
    session.settle()
    # A hide, confirmed in its dialog: the record leaves and the next row takes the focus.
    focus_row_button(session, f"Hide {record}")
    session.key(RETURN)
    dialog = session.wait_for(lambda: session.find("dialog", "Hide this server?",
                                                   required=False), "the hide question")
    session.press("push button", "Hide", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Hide this server?", required=False),
                     "the question to close")
    check(f"Hide web-{int(record[4:]) + 1:03d}", f"a hide in {count} rows")
    # A restore in the hidden list: the other hidden record takes the focus.
    session.act(session.find_starting("push button", "Hidden ("))
    session.wait_for(lambda: session.find("push button", f"Restore {record}",
                                          required=False), "the hidden list")
    click(session, session.find("push button", f"Restore {record}"))
    check(f"Restore web-{count:03d}", f"a restore of {count} hidden rows")
    session.act(session.find("push button", "Back to active"))
    session.settle()



# --- a tick in the hosting list ---------------------------------------------------------------

def a_tick_in_the_hosting_list_keeps_the_focus_and_tab_reaches_the_next_box(session):
    write_servers(session, 4)
    session.go_to("Services")
    session.press("push button", "New")
    first, second = "web-001 (10.8.0.2)", "web-002 (10.8.0.3)"
    box = session.wait_for(lambda: session.find("check box", first, required=False),
                           "the hosting-server boxes")
    # A click ticks the box and gives it the focus; Space takes the tick back.
    click(session, box)
    session.wait_for(lambda: "checked" in bridge.state_names(
        session.find("check box", first)), "the click to tick the box")
    session.wait_for(lambda: focused_name(session) == f"check box {first!r}",
                     f"the box to take the focus (it is on {focused_name(session)})")
    session.key(SPACE)
    session.wait_for(lambda: "checked" not in bridge.state_names(
        session.find("check box", first)), "Space to untick the box")
    session.settle(0.5)
    if focused_name(session) != f"check box {first!r}":
        raise bridge.Failure(f"after the tick the focus is on {focused_name(session)}")
    session.key(TAB)
    session.wait_for(lambda: focused_name(session) == f"check box {second!r}",
                     f"Tab to go to the next box (the focus is on {focused_name(session)})")


# --- forms and dialogs: what has the focus as they open and close ----------------------------

# Each page's New, the field the form opens in, and the button that closes the form.
NEW_FORMS = [
    ("Servers", "New server", "Server name", "Close"),
    ("Sites", "New site", "Site name", "Close"),
    ("Businesses", "New business", "Business name", "Close"),
    ("Services", "New", "Service name or domain", "Close"),
    ("Domains", "New", "Service name or domain", "Close"),
]


def new_opens_each_form_in_its_first_field_and_closing_gives_the_focus_back(session):
    problems = []

    def focus_lands(wanted, what):
        try:
            session.wait_for(lambda: focused_name(session) == wanted, wanted, 8)
            return True
        except bridge.Failure:
            problems.append(f"{what} left the focus on {focused_name(session)}, not on {wanted}")
            return False

    for page, opener, field, closer in NEW_FORMS:
        session.go_to(page)
        click(session, session.find("push button", opener))
        if focus_lands(f"text {field!r}", f"{page}: {opener}"):
            session.press("push button", closer)
            focus_lands(f"push button {opener!r}", f"{page}: closing the form")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


def closing_the_ports_dialog_gives_the_focus_back_to_ports(session):
    write_servers(session, 2)
    show_stored_servers(session, 2)
    session.press("push button", "Edit web-001")
    click(session, session.find("push button", "Ports"))
    session.wait_for(lambda: session.find("push button", "Close ports", required=False),
                     "the Ports dialog")
    session.key(ESCAPE)
    session.wait_for(lambda: not session.find("push button", "Close ports", required=False),
                     "Escape to close the Ports dialog")
    session.wait_for(lambda: focused_name(session) == "push button 'Ports'",
                     f"the focus back on Ports (it is on {focused_name(session)})", 8)


# --- the tag filter popup by keyboard ----------------------------------------------------------

def the_tag_filter_popup_works_from_the_keyboard(session):
    write_servers(session, 4)
    show_stored_servers(session, 4)
    click(session, session.find("push button", "Filter tags"))
    session.wait_for(lambda: focused_name(session) == "push button 'All servers'",
                     f"the popup to open on All servers (focus: {focused_name(session)})")
    if "checked" not in bridge.state_names(session.find("push button", "All servers")):
        raise bridge.Failure("All servers, the filter in force, does not say it is checked")
    # The tags in order: even, odd.
    session.key(DOWN)
    session.wait_for(lambda: focused_name(session) == "push button 'even'",
                     f"Down to go to the first tag (focus: {focused_name(session)})")
    session.key(TAB)
    session.wait_for(lambda: focused_name(session) == "push button 'odd'",
                     f"Tab to stay in the popup (focus: {focused_name(session)})")
    session.key(RETURN)
    session.wait_for(lambda: session.find("label", "Servers tagged odd", required=False),
                     "Return to choose the tag in the popup")
    session.wait_for(lambda: focused_name(session) == "push button 'odd'",
                     f"the focus back on the filter button (focus: {focused_name(session)})")
    session.key(RETURN)
    session.wait_for(lambda: focused_name(session) == "push button 'odd'" and
                     "checked" in bridge.state_names(focused(session)),
                     "the popup to open on the tag in force, checked")
    session.key(ESCAPE)
    session.wait_for(lambda: not session.find("push button", "All servers", required=False),
                     "Escape to close the popup")
    if not session.find("label", "Servers tagged odd", required=False):
        raise bridge.Failure("Escape changed the filter")


# --- a scrolling page shows the control Tab reaches -----------------------------------------

def tab_on_settings_brings_open_demo_into_sight(session):
    session.go_to("Settings")
    click(session, session.find("page tab", "Settings"))
    for _ in range(120):
        if focused_name(session) == "push button 'Open demo'":
            break
        session.key(TAB)
    expect_focus(session, "Open demo", "Tab on Settings")


CASES = [a_tick_in_the_hosting_list_keeps_the_focus_and_tab_reaches_the_next_box,
         tab_on_settings_brings_open_demo_into_sight,
         the_focused_record_stays_with_the_focus_after_each_action,
         new_opens_each_form_in_its_first_field_and_closing_gives_the_focus_back,
         closing_the_ports_dialog_gives_the_focus_back_to_ports,
         the_tag_filter_popup_works_from_the_keyboard]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
