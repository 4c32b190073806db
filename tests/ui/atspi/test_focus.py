#!/usr/bin/python3
"""Where the keyboard focus is after what a keyboard user does, read over the bridge as a screen
reader reads it: a tick in the hosting list keeps the focus on its box and Tab goes on to the
next box; a sort, a reverse sort, a cell save that moves its row, a hide and a restore leave the
focus with the record it was on (or, when that record leaves the list, with its neighbour), in
sight, in a short list and a long one; a form opens with the focus in its first field and gives
it back when it closes; the tag filter popup and the cell editor work from the keyboard; each
action that opens, adds, restores or disables leaves the focus where the user's next step is."""

import os
import sqlite3
import sys

import bridge

SPACE = 0x20
TAB = 0xFF09
RETURN = 0xFF0D
ESCAPE = 0xFF1B
DOWN = 0xFF54
UP = 0xFF52
HOME = 0xFF50
LEFT = 0xFF51
RIGHT = 0xFF53


write_servers = bridge.write_servers
show_stored_servers = bridge.show_stored_servers
focused = bridge.focused
focused_name = bridge.focused_name
click = bridge.click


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
    expect_focused(session, lambda focused_now: focused_now == wanted, wanted, what)


def expect_focused(session, test, wanted, what):
    """The focus on a control whose description passes `test` (`wanted` says which), within
    the window."""
    try:
        session.wait_for(lambda: test(focused_name(session)), f"{wanted} focused", 10)
    except bridge.Failure:
        raise bridge.Failure(f"after {what} the focus is on {focused_name(session)}, "
                             f"not on {wanted}")
    node = focused(session)
    box = node.queryComponent().getExtents(0)
    frame = session.app.getChildAtIndex(0).queryComponent().getExtents(0)
    if box.y < frame.y or box.y + box.height > frame.y + frame.height:
        raise bridge.Failure(f"after {what} the focused {focused_name(session)} is out of sight "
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


def filter_by_tag(session, tag):
    # The filter's button is named by the tag in force, if any.
    button = next(n for n in session.find_all("push button")
                  if n.name in ("Filter tags", "even", "odd"))
    session.act(button)
    session.wait_for(lambda: session.find("push button", "All servers", required=False),
                     "the tag filter open")
    # The popup's entry, not the button named by the same tag.
    session.act([n for n in session.find_all("push button", tag) if n != button][-1])
    session.wait_for(lambda: not session.find("push button", "All servers", required=False),
                     "the tag filter to close")


def clear_servers(session):
    store = sqlite3.connect(os.path.join(session.data_dir, "norva.db"), timeout=10)
    try:
        store.execute("PRAGMA foreign_keys = ON")
        with store:
            store.execute("DELETE FROM server_records")
    finally:
        store.close()


def reset_servers(session, count):
    clear_servers(session)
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


def middle_row_in_sight(session):
    shown = sorted(n.name.split(" ", 1)[1] for n in session.find_all("push button")
                   if n.name.startswith("Hide web-"))
    return shown[len(shown) // 2]


def one_round(session, count, check):
    """Each action in turn on a list of `count` servers, the focus checked after it."""
    reset_servers(session, count)
    # A record in the middle of the rows in sight (the list stays scrolled where the last
    # round left it); in the long list a sort takes it far out of sight.
    record = middle_row_in_sight(session)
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
    session.wait_for(lambda: focused_name(session) == f"text 'Tags of {record}'",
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



def the_focused_record_stays_with_the_focus_through_a_tag_filter(session):
    """A tag filter chosen by a screen reader's actions in its popup, the focus on a row in
    sight: one that keeps the record, one that shows every row again, one that drops it, where
    the row after it, of the other tag, takes the focus. In a short list and in a long one,
    where going back to every row once ended the program."""
    problems = []
    for count in (20, 300):
        clear_servers(session)
        write_servers(session, count)
        show_stored_servers(session, count)
        record = middle_row_in_sight(session)
        number = int(record[4:])
        tags = ("even", "odd") if number % 2 == 0 else ("odd", "even")
        focus_row_button(session, f"Edit {record}")
        for tag, name in ((tags[0], f"Edit {record}"), ("All servers", f"Edit {record}"),
                          (tags[1], f"Edit web-{number + 1:03d}")):
            filter_by_tag(session, tag)
            try:
                expect_focus(session, name, f"a filter on {tag} in {count} rows")
            except bridge.Failure as failure:
                problems.append(str(failure))
        filter_by_tag(session, "All servers")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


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


# --- an action whose control goes: the focus never stays on nothing -----------------------------

# The window's first controls: where Tab starts over once the focus is on nothing, and where
# a focus handed to "the first control there is" would land.
WINDOW_START = {"push button 'Guide'", "push button 'Appearance'",
                "push button 'Exit demo workspace'"}


def press_by_keys(session, name, most=120):
    """Tab from where the focus is to the button, then Return, as a keyboard user presses it."""
    for _ in range(most):
        if focused_name(session) == f"push button {name!r}":
            break
        session.key(TAB)
    else:
        raise bridge.Failure(f"Tab did not reach {name!r} (the focus is on {focused_name(session)})")
    session.key(RETURN)


def open_demo_by_keys(session):
    session.go_to("Settings")
    click(session, session.find("page tab", "Settings"))
    press_by_keys(session, "Open demo")
    session.wait_for(lambda: session.find("label", "DEMO WORKSPACE", required=False),
                     "the demo workspace")


def choose_view_action(session, entry):
    """The map's view actions drop-down, opened on its button and its entry chosen by keys."""
    box = session.find("combo box", "Selected resource view actions")
    click(session, box)
    entries = session.wait_for(lambda: [n.name for n in session.find_all("list item")
                                        if "transient" in bridge.state_names(n)],
                               "the view actions open")
    # The open list does not say which entry is lit: down to its end, then up.
    session.keys(*[DOWN] * len(entries) + [UP] * (len(entries) - 1 - entries.index(entry)))
    session.key(RETURN)


def select_card(session, name):
    click(session, session.find("push button", f"Select {name}"))
    session.wait_for(lambda: "enabled" in bridge.state_names(
        session.find("combo box", "Selected resource view actions")), f"{name} selected")


def hide_open_record(session):
    press_by_keys(session, "Hide record", most=40)
    dialog = session.wait_for(lambda: next(iter(session.find_all("dialog")), None),
                              "the hide question")
    session.press("push button", "Hide", root=dialog)


def show_hidden_services(session):
    click(session, session.find("combo box", "Record visibility"))
    session.wait_for(lambda: session.find("list item", "Hidden records", required=False),
                     "the visibility choices")
    # Hidden records is the last entry.
    session.keys(DOWN, DOWN, RETURN)
    session.wait_for(lambda: any(n.name.startswith("Restore ")
                                 for n in session.find_all("push button")), "the hidden records")


def restore_by_keys(session, record):
    """From the visibility choice, Tab into the hidden list, then along and down its rows with
    the arrows to the record's Restore, and Return."""
    wanted = f"push button 'Restore {record}'"
    for _ in range(40):
        name = focused_name(session)
        if name == wanted:
            break
        if name.startswith("push button 'Restore "):
            session.key(DOWN)
        elif name.startswith("table cell "):
            session.key(RIGHT)
        else:
            session.key(TAB)
    else:
        raise bridge.Failure(f"the keys did not reach {wanted} (the focus is on "
                             f"{focused_name(session)})")
    session.key(RETURN)


# Each step: what it does, and the control the focus must be on after it; None where any
# control of the page will do, as long as the focus is on one. The steps run in order in one
# window; each starts with the focus where the one before left it.
def first_run_and_demo_steps():
    return [
        ("Add first server in the guide",
         lambda s: (click(s, s.find("push button", "Guide")),
                    s.wait_for(lambda: s.find("dialog", "Start with one server", required=False),
                               "the guide"),
                    s.press("push button", "Add first server")),
         "text 'Server name'"),
        ("Close on the new server's form, opened from the guide that is gone",
         lambda s: s.press("push button", "Close"), "push button 'New server'"),
        ("Open demo in Settings", open_demo_by_keys, "push button 'New server'"),
        ("Open a service on the Due page",
         lambda s: (s.act(next(n for n in s.find_all("page tab", showing_only=False)
                              if n.name.startswith("Due")), "Press"),
                    s.wait_for(lambda: s.shown_page() == "Due", "the Due page"),
                    click(s, s.find("push button", "Open Orders API"))),
         "push button 'Close'"),
        ("Hide record in the service's panel", hide_open_record, None),
        ("Restore of a hidden service",
         lambda s: (show_hidden_services(s), restore_by_keys(s, "Orders API")), None),
    ]


def map_steps():
    return [
        ("Only this and related on a selected card",
         lambda s: (s.go_to("Connections"), select_card(s, "server: worker-sg-01.demo.example"),
                    choose_view_action(s, "Only this and related")), None),
        ("Show all resources",
         lambda s: press_by_keys(s, "Show all resources", most=10), None),
        ("Hide from this diagram on a selected card",
         lambda s: (select_card(s, "server: worker-sg-01.demo.example"),
                    choose_view_action(s, "Hide from this diagram")), None),
        ("Exit demo in Settings",
         lambda s: (s.go_to("Settings"), click(s, s.find("page tab", "Settings")),
                    press_by_keys(s, "Exit demo")),
         "push button 'Open demo'"),
    ]


def run_steps(session, steps):
    problems = []
    for what, act, wanted in steps:
        try:
            act(session)
        except bridge.Failure as failure:
            problems.append(f"{what}: {failure}")
            break
        try:
            session.wait_for(lambda: focused_name(session) == wanted if wanted else
                             focused(session) is not None and
                             focused_name(session) not in WINDOW_START,
                             "", 6)
        except bridge.Failure:
            problems.append(f"after {what} the focus is on {focused_name(session)}, not on "
                            f"{wanted or 'a control of the page'}")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


def the_focus_stays_on_a_control_when_the_first_run_and_the_demo_take_theirs(session):
    run_steps(session, first_run_and_demo_steps())


def the_focus_stays_on_a_control_when_the_map_and_the_demo_take_theirs(session):
    open_demo_by_keys(session)
    run_steps(session, map_steps())


def open_the_demo_checklist(session):
    """The checklist of a work item of the demo, opened from its editor."""
    open_demo_by_keys(session)
    session.go_to("Work")
    session.press("push button", "Open Patch the API server")
    session.wait_for(lambda: session.find("text", "Title", required=False), "the work item")
    click(session, session.find("push button", "Checklist"))
    session.wait_for(lambda: session.find("dialog", "Work checklist", required=False),
                     "the checklist")


def a_tick_in_the_checklist_keeps_the_focus_and_escape_closes_it(session):
    open_the_demo_checklist(session)
    step = next(n for n in session.find_all("push button") if n.name.startswith("Done: "))
    name = step.name
    click(session, step)
    session.key(SPACE)
    session.wait_for(lambda: focused_name(session) == f"push button {name!r}",
                     f"the focus kept on {name!r} after two ticks (it is on "
                     f"{focused_name(session)})", 6)
    session.key(ESCAPE)
    session.wait_for(lambda: not session.find("dialog", "Work checklist", required=False),
                     "Escape to close the checklist")
    session.wait_for(lambda: focused_name(session) == "push button 'Checklist'",
                     f"the focus back on Checklist (it is on {focused_name(session)})", 6)


# --- an action that opens, adds, restores or disables: where the next step is -----------------

def move_a_checklist_step(session):
    open_the_demo_checklist(session)
    down = next(n for n in session.find_all("push button")
                if n.name.startswith("Move ") and n.name.endswith(" down"))
    session.tab_to("push button", down.name, most=40)
    session.key(SPACE)
    return down.name


def restore_the_last_hidden_resource_on_the_map(session):
    open_demo_by_keys(session)
    session.go_to("Connections")
    select_card(session, "server: worker-sg-01.demo.example")
    choose_view_action(session, "Hide from this diagram")
    box = session.wait_for(lambda: session.find(
        "combo box", "Restore hidden resource or expand branch", required=False),
        "the restore choice")
    click(session, box)
    entries = session.wait_for(lambda: [n.name for n in session.find_all("list item")
                                        if "transient" in bridge.state_names(n)],
                               "the restore choices open")
    session.keys(*[DOWN] * len(entries) + [UP] * (len(entries) - 1))
    session.key(RETURN)
    session.wait_for(lambda: not session.find(
        "combo box", "Restore hidden resource or expand branch", required=False),
        "the last resource restored")


def start_a_backup(session):
    session.go_to("Settings")
    click(session, session.find("page tab", "Settings"))
    press_by_keys(session, "Create backup now")
    session.wait_for(lambda: os.path.isdir(os.path.join(session.data_dir, "backups")) and any(
        name.startswith("norva-backup-") and name.endswith(".db")
        for name in os.listdir(os.path.join(session.data_dir, "backups"))), "the backup made")


def add_a_link(session):
    session.go_to("Connections")
    session.press("push button", "Graph tools")
    click(session, session.wait_for(lambda: session.find("push button", "Add link",
                                                         required=False), "Add link"))


def new_server_with_the_form_open(session):
    session.go_to("Servers")
    click(session, session.find("push button", "New server"))
    session.wait_for(lambda: focused_name(session) == "text 'Server name'", "the form open")
    click(session, session.find("push button", "New server"))


def a_card_of_the_map(name):
    return name.startswith("push button 'Select ")


# Each action, and where the focus is once it is done: a control by role and name, or, where
# the control's name is only known once the action has run, a test of its description.
NEXT_STEPS = [
    ("a checklist step moved down", move_a_checklist_step, lambda moved: f"push button {moved!r}"),
    # The restores of each page's last hidden record: test_restore_focus.py.
    ("the last hidden resource of the map restored", restore_the_last_hidden_resource_on_the_map,
     a_card_of_the_map),
    ("a backup started", start_a_backup, "push button 'Create backup now'"),
    ("Add link", add_a_link, "combo box 'Relationship source'"),
    ("New server with the form open", new_server_with_the_form_open, "text 'Server name'"),
]


def next_step_case(what, act, wanted):
    """The case of one row of the table: in a window of its own, the action, then the focus
    on the control wanted, in sight."""
    def case(session):
        outcome = act(session)
        expected = wanted(outcome) if callable(wanted) and outcome is not None else wanted
        if callable(expected):
            expect_focused(session, expected, "a card of the map", what)
        else:
            expect_focused(session, lambda name: name == expected, expected, what)
    case.__name__ = "the_focus_after_" + "_".join(
        "".join(c if c.isalnum() else " " for c in what.lower()).split())
    return case


NEXT_STEP_CASES = [next_step_case(*step) for step in NEXT_STEPS]


CASES = [a_tick_in_the_hosting_list_keeps_the_focus_and_tab_reaches_the_next_box,
         tab_on_settings_brings_open_demo_into_sight,
         the_focused_record_stays_with_the_focus_after_each_action,
         the_focused_record_stays_with_the_focus_through_a_tag_filter,
         new_opens_each_form_in_its_first_field_and_closing_gives_the_focus_back,
         closing_the_ports_dialog_gives_the_focus_back_to_ports,
         the_tag_filter_popup_works_from_the_keyboard,
         the_focus_stays_on_a_control_when_the_first_run_and_the_demo_take_theirs,
         the_focus_stays_on_a_control_when_the_map_and_the_demo_take_theirs,
         a_tick_in_the_checklist_keeps_the_focus_and_escape_closes_it] + NEXT_STEP_CASES

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
