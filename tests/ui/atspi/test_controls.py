#!/usr/bin/python3
"""What a screen reader hears of the window's controls beyond their names: a drop-down's list
as the keyboard browses it, the scroll bars' names, the modal state of dialogs, the record a
button acts on, a value as the screen shows it, and the sidebar entry of the page shown."""

import sys

import bridge

ESCAPE = 0xFF1B

# The events a screen reader follows, beside the focus and checked changes the session keeps.
FOLLOWED = ("object:state-changed:expanded", "object:state-changed:selected",
            "object:active-descendant-changed", "object:property-change:accessible-description")


def listen(session):
    """Keeps each followed event as (type, its source, detail1, what it carries) in `heard`:
    the node an active-descendant change names is described like its source."""
    def on_event(event):
        try:
            carried = event.any_data
            carried = bridge.describe(carried) if hasattr(carried, "getRoleName") else carried
        except Exception:
            carried = None
        session.heard.append((event.type, bridge.describe(event.source), event.detail1, carried))

    session.pyatspi.Registry.registerEventListener(on_event, *FOLLOWED)
    session.pump(0.2)


def heard_since(session, mark, kind, source=None, detail=None):
    return [e for e in session.heard[mark:] if e[0] == kind and
            (source is None or e[1] == source) and (detail is None or e[2] == detail)]


def focus_events_since(session, mark, source):
    return [e for e in session.events_since(mark, "object:state-changed:focused")
            if e[1] == source and e[2] == 1]


def go_to(session, page):
    """The page from its sidebar entry, also when the entry is scrolled out of the sidebar's
    sight (the demo's banner leaves it less room) or tells a count ("Due, 2 overdue")."""
    entry = [n for n in session.find_all("page tab", showing_only=False)
             if n.name == page or n.name.startswith(page + ", ")]
    if not entry:
        raise bridge.Failure(f"no sidebar entry {page!r}")
    session.act(entry[0], "Press")
    session.wait_for(lambda: session.shown_page() == page, f"the page {page} to be shown")
    session.quiet(0.4)


# (page, drop-down): one of each kind of owner (a record filter, a map filter, a settings value
# list, a sort order), each browsed the same way from the keyboard.
DROP_DOWNS = [
    ("Services", "Record visibility"),
    ("Connections", "Business filter"),
    ("Projects", "Priority values"),
    ("Work", "Sort work"),
]


def open_list_of(session, name):
    return session.find("list", name, required=False)


def selected_entries(session, listed):
    return [n.name for n in session.find_all("list item", root=listed)
            if "selected" in bridge.state_names(n)]


def browse(session, page, name):
    """Down opens the list on the entry shown, Down again highlights the next one, Return
    picks it: each step as a screen reader hears it. Returns what went wrong."""
    session.go_to(page)
    box = session.find("combo box", name)
    label = f"combo box {name!r}"
    problems = []
    states = bridge.state_names(box)
    if "expandable" not in states or "expanded" in states:
        problems.append(f"closed, it reports {sorted(states)}: not expandable and collapsed")
    session.act(box, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(box), f"{label} to take the focus")
    shown = box.description

    mark = len(session.heard)
    session.key(bridge.DOWN)
    listed = session.wait_for(lambda: open_list_of(session, name),
                              f"the open list of {label}, a list named {name!r}")
    session.wait_for(lambda: heard_since(session, mark, "object:state-changed:expanded", label, 1),
                     f"{label} to say its list opened (state-changed:expanded)")
    if "expanded" not in bridge.state_names(box):
        problems.append("open, it does not report expanded")
    highlighted = selected_entries(session, listed)
    if highlighted != [shown]:
        problems.append(f"the list opened with {highlighted} selected, not the shown {shown!r}")
    entries = [n.name for n in session.find_all("list item", root=listed)]
    if shown not in entries or entries.index(shown) + 1 >= len(entries):
        raise bridge.Failure(f"{label}: no entry after {shown!r} among {entries}")
    following = entries[entries.index(shown) + 1]
    entry = f"list item {following!r}"

    mark = len(session.heard)
    events = len(session.events)
    session.key(bridge.DOWN)
    session.wait_for(lambda: selected_entries(session, listed) == [following],
                     f"Down to highlight {following!r} in {label}'s list")
    session.wait_for(lambda: focus_events_since(session, events, entry),
                     f"the focus to follow the highlight to {entry}")
    session.wait_for(lambda: heard_since(session, mark, "object:state-changed:selected", entry, 1),
                     f"{entry} to say it is selected")
    session.wait_for(lambda: [e for e in heard_since(session, mark,
                                                     "object:active-descendant-changed",
                                                     f"list {name!r}") if e[3] == entry],
                     f"the list to name {entry} its active descendant")
    node = session.find("list item", following, root=listed)
    if "Press" not in bridge.action_names(node):
        problems.append(f"{entry} offers no press, only {bridge.action_names(node)}")

    mark = len(session.heard)
    events = len(session.events)
    session.key(bridge.RETURN)
    session.wait_for(lambda: heard_since(session, mark, "object:state-changed:expanded", label, 0),
                     f"{label} to say its list closed")
    session.wait_for(lambda: box.description == following,
                     f"{label} to read the pick {following!r}, not {box.description!r}")
    session.wait_for(lambda: focus_events_since(session, events, label),
                     f"the focus to come back to {label} once the list closed")
    if open_list_of(session, name):
        problems.append("its list is still in sight after the pick")
    return [f"{label} on {page}: {p}" for p in problems]


def drop_downs_browsed_from_the_keyboard_say_their_list(session):
    session.open_demo()
    listen(session)
    problems = []
    for page, name in DROP_DOWNS:
        problems += browse(session, page, name)
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


def an_entry_pressed_from_a_screen_reader_is_picked(session):
    session.open_demo()
    session.go_to("Work")
    box = session.find("combo box", "Sort work")
    session.act(box, "Press")
    listed = session.wait_for(lambda: open_list_of(session, "Sort work"), "the open sort list")
    other = next(n for n in session.find_all("list item", root=listed)
                 if n.name != box.description)
    picked = other.name
    session.act(other, "Press")
    session.wait_for(lambda: box.description == picked and
                     not open_list_of(session, "Sort work"),
                     f"the press to pick {picked!r} and close the list")


# Where each scroll bar is in sight (a page, then what is opened on it) and names it must have
# there: what it scrolls, not only its direction.
# The demo's Services, Domains, Businesses and Work tables fit without scrolling: a table lists
# no hidden bar, so their bars' names are checked where they show (tst_data_table), and here
# only that none of the bars listed is bare.
SCROLLED = [
    ("Services", None, []),
    ("Domains", None, []),
    ("Businesses", None, []),
    ("Work", None, []),
    ("Servers", None, ["Servers table, horizontal scroll"]),
    ("Servers", ("push button", "New server"), ["Server editor, vertical scroll"]),
    ("Sites", None, ["Sites table, horizontal scroll"]),
    ("Services", ("push button", "New"), ["Record editor, vertical scroll",
                                                  "Hosting servers, vertical scroll"]),
    ("Connections", None, ["Connections map, vertical scroll",
                           "Connections map, horizontal scroll"]),
    ("Due", None, ["Due items, vertical scroll"]),
    ("Settings", None, ["Sidebar pages, vertical scroll"]),
]
BARE = {"Vertical scroll", "Horizontal scroll"}


def scroll_bars_say_what_they_scroll(session):
    session.open_demo()
    problems = []
    for page, opener, wanted in SCROLLED:
        go_to(session, page)
        if opener:
            session.press(*opener)
            session.quiet(0.8)
        names = [n.name for n in session.find_all("scroll bar", showing_only=False)]
        where = page + (f" with {opener[1]!r} opened" if opener else "")
        bare = sorted({n for n in names if n in BARE or not n})
        if bare:
            problems.append(f"{where}: bare scroll bars {bare}")
        missing = [n for n in wanted if n not in names]
        if missing:
            problems.append(f"{where}: no {missing} among {sorted(set(names))}")
        if opener:
            session.keys(ESCAPE)
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


def dialogs_around(session, node):
    """The dialog nodes holding `node`, innermost first, each as (name, modal)."""
    found = []
    up = node.parent
    while up is not None and up.getRoleName() != "frame":
        if up.getRoleName() == "dialog":
            found.append((up.name, "modal" in bridge.state_names(up)))
        up = up.parent
    return found


def add_a_server(session):
    session.add_server("web-02", "10.0.0.6", "web")


# Each dialog: how it opens, a control inside it, the one dialog that must hold that control
# (modal) and how it closes.
DIALOGS = [
    ("Guide", None, ("push button", "Guide"), ("push button", "Close guide"),
     "Start with one server"),
    ("Appearance", None, ("push button", "Appearance"), ("push button", "Close appearance"),
     "Appearance"),
    ("Import servers", None, ("push button", "Import servers"), ("push button", "Cancel"),
     "Import servers"),
    ("Ports", add_a_server, ("push button", "Ports"), ("push button", "Close ports"),
     "Ports - web-02"),
]


def dialogs_are_one_modal_dialog_each(session):
    problems = []
    for what, before, opener, inside, title in DIALOGS:
        if before:
            before(session)
        session.press(*opener)
        control = session.wait_for(lambda: session.find(*inside, required=False),
                                   f"the {what} dialog")
        session.settle(0.3)
        around = dialogs_around(session, control)
        if around != [(title, True)]:
            problems.append(f"{what}: {inside[1]!r} sits in the dialogs {around}, not in one "
                            f"modal dialog named {title!r}")
        session.act(control, "Press")
        session.wait_for(lambda: not session.find(*inside, required=False),
                         f"the {what} dialog to close")
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


# Buttons whose visible text is a bare verb: where they are (a page, then what is opened on
# it), the verbs that must not stand alone to a screen reader there, and the start of a name
# that must be there (the record named).
BARE_VERBS = [
    ("Work", ("push button", "Open Patch the API server"), ("Add", "Ignore"), "Ignore "),
    # Every card has a status button and many a Block button: each names its card.
    ("Work", None, ("Start", "Done", "Resume", "Reopen", "Block"), "Start "),
    ("Projects", None, ("Add", "Remove"), "Add a value to "),
    ("Operations", None, ("Add", "Remove"), "Add a value to "),
]


def buttons_name_what_they_act_on(session):
    session.open_demo()
    problems = []
    for page, opener, verbs, wanted in BARE_VERBS:
        go_to(session, page)
        if opener:
            session.press(*opener)
            session.quiet(0.8)
        names = [n.name for n in session.find_all("push button", showing_only=False)]
        bare = sorted({n for n in names if n in verbs})
        if bare:
            problems.append(f"{page}: buttons named only {bare}")
        # A drawn sign ("+  New work") is not read as part of the name.
        decorated = sorted({n for n in names if n and not (n[0].isalnum() or n[0] in "\"'")})
        if decorated:
            problems.append(f"{page}: names that start with a sign: {decorated}")
        if not any(n.startswith(wanted) for n in names):
            problems.append(f"{page}: no button named {wanted!r}...")
        # The review's two buttons of a suggestion name the same resource.
        for name in names:
            if name.startswith("Ignore ") and \
                    f"Add {name[len('Ignore '):]} to the scope" not in names:
                problems.append(f"{page}: {name!r} has no 'Add ... to the scope' beside it")
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


TWINS = (("web-01", "10.0.0.1"), ("web-01", "10.0.0.2"), ("db-01", "10.0.0.3"))


def twin_rows_and_their_cells_are_told_apart(session):
    """Two servers of one name: each row's buttons add the address, a server of a name of its
    own keeps its name alone; the cell editor's field names the column and that record; the
    tag filter's list has a name and a picked tag is heard."""
    import test_announcements

    for name, address in TWINS:
        session.add_server(name, address, "web")
        session.press("push button", "Close")
    problems = []
    names = {n.name for n in session.find_all("push button", showing_only=False)}
    for verb in ("Edit", "Hide"):
        wanted = {f"{verb} web-01 \u00b7 10.0.0.1", f"{verb} web-01 \u00b7 10.0.0.2",
                  f"{verb} db-01"}
        if not wanted <= names:
            problems.append(f"no {sorted(wanted - names)} among "
                            f"{sorted(n for n in names if n.startswith(verb))}")
    # A cell is named with its row's record: "web-01, Tags: web".
    cell = next((n for n in session.find_all("table cell")
                 if n.name.startswith("web-01") and ", Tags: " in n.name), None)
    if cell is None:
        raise bridge.Failure("no Tags cell in a web-01 row")
    session.act(cell, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(cell), "the Tags cell focused")
    session.key(bridge.RETURN)
    dialog = session.wait_for(lambda: session.find("dialog", "Edit cell", required=False),
                              "the cell editor")
    fields = [n.name for n in session.find_all("text", root=dialog)]
    if not fields or not fields[0].startswith("Tags of web-01 \u00b7 10.0.0."):
        problems.append(f"the cell editor's field is named {fields}")
    session.press("push button", "Cancel", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Edit cell", required=False),
                     "the cell editor to close")

    ear = test_announcements.Ear(session)
    session.press("push button", "Filter tags")
    menu = session.wait_for(lambda: session.find("popup menu", "Tag filter", required=False),
                            "the tag filter's list, named")
    mark = ear.mark()
    session.act(session.find("push button", "web", root=menu))
    said = ear.since(mark)
    if said != ["Servers tagged web"]:
        problems.append(f"picking the tag web was heard as {said}")
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


def the_text_size_reads_as_shown(session):
    session.go_to("Settings")
    listen(session)
    slider = session.find("slider", "Text size control")
    # Each step as the caption beside it shows it.
    steps = [("Increase", "Large, 3 of 3"), ("Decrease", "Medium, 2 of 3"),
             ("Decrease", "Small, 1 of 3")]
    if slider.description != "Medium, 2 of 3":
        raise bridge.Failure(f"the slider reads {slider.description!r} at the start")
    for action, shown in steps:
        mark = len(session.heard)
        session.act(slider, action)
        session.wait_for(lambda: slider.description == shown,
                         f"{action} to read {shown!r}, not {slider.description!r}")
        session.wait_for(lambda: heard_since(session, mark,
                                             "object:property-change:accessible-description",
                                             "slider 'Text size control'"),
                         f"the change to {shown!r} to be told")


def a_page_change_selects_its_sidebar_entry(session):
    listen(session)
    for page, before in (("Sites", "Servers"), ("Due", "Sites"), ("Servers", "Due")):
        mark = len(session.heard)
        session.go_to(page)
        session.wait_for(lambda: heard_since(session, mark, "object:state-changed:selected",
                                             f"page tab {page!r}", 1),
                         f"the sidebar's {page} entry to say it is selected")
        session.wait_for(lambda: heard_since(session, mark, "object:state-changed:selected",
                                             f"page tab {before!r}", 0),
                         f"the sidebar's {before} entry to say it no longer is")


CASES = [drop_downs_browsed_from_the_keyboard_say_their_list,
         an_entry_pressed_from_a_screen_reader_is_picked, scroll_bars_say_what_they_scroll,
         dialogs_are_one_modal_dialog_each, buttons_name_what_they_act_on,
         twin_rows_and_their_cells_are_told_apart, the_text_size_reads_as_shown,
         a_page_change_selects_its_sidebar_entry]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
