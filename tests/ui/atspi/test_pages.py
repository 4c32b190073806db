#!/usr/bin/python3
"""Each page of the window as a screen reader finds it over the bridge, after arriving at the
page a second time (every page is made anew when it is shown): the expected nodes of the page
(role, name, states, the default action first), and no control in sight without a name."""

import sys

import bridge

# What a control is to a screen reader: these must have a name wherever they are in sight.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "text",
                 "password text", "entry", "combo box", "list", "list item", "page tab",
                 "slider", "spin button", "link", "dialog", "menu item", "tree", "scroll bar"}


def row(role, name, states=(), actions=None):
    """An expected node: `states` must all be there ("-x": x must not), `actions` is the exact
    list of its action names, the default first (None: not looked at); a name of None is any."""
    return (role, name, tuple(states), actions)


def check_page(session, page, expected, away="Settings"):
    session.go_to(page)
    session.go_to(away if page != away else "Servers")
    session.go_to(page)
    session.quiet(0.8)
    return check_in_sight(session, page, expected)


def check_in_sight(session, page, expected):
    problems = []
    for role, name, states, actions in expected:
        hits = session.find_all(role, name)
        if not hits:
            near = sorted({bridge.describe(n) for n in session.find_all(role)})
            problems.append(f"{page}: no {role} {name!r} in sight (there are: {near})")
            continue
        node = hits[0]
        have = bridge.state_names(node)
        for state in states:
            if state.startswith("-") and state[1:] in have:
                problems.append(f"{page}: {role} {name!r} is {state[1:]}")
            elif not state.startswith("-") and state not in have:
                problems.append(f"{page}: {role} {name!r} is not {state} ({sorted(have)})")
        if actions is not None and bridge.action_names(node) != actions:
            problems.append(f"{page}: {role} {name!r} has the actions "
                            f"{bridge.action_names(node)}, not {actions}")
    for node in session.nodes():
        # A drop-down's inner text is not a control of its own: the drop-down's name is said.
        if node.getRoleName() == "text" and node.parent.getRoleName() == "combo box":
            continue
        # A screen reader offers each action as listed: one listed twice is heard twice.
        actions = bridge.action_names(node)
        twice = sorted({a for a in actions if actions.count(a) > 1})
        if twice:
            problems.append(f"{page}: {bridge.describe(node)} lists {twice} more than once "
                            f"({actions})")
        if node.getRoleName() in CONTROL_ROLES and not node.name.strip():
            problems.append(f"{page}: a {node.getRoleName()} in sight has no name "
                            f"(states {sorted(bridge.state_names(node))}, parent "
                            f"{bridge.describe(node.parent)})")
    return problems


BUTTON = ["Press"]
BOX = ["Toggle", "Press"]
# A sidebar entry goes to its page when activated; focusing it is its second action.
ENTRY = ["Press", "SetFocus"]

SERVERS = [
    row("page tab", "Servers", ["selected", "focusable"], ENTRY),
    row("page tab", "Services", ["-selected", "focusable"], ENTRY),
    row("push button", "Guide", ["enabled", "focusable"], BUTTON),
    row("push button", "Appearance", ["enabled", "focusable"], BUTTON),
    row("push button", "New server", ["enabled", "focusable"], BUTTON),
    row("push button", "Hidden (0)", ["enabled", "focusable"], BUTTON),
    row("push button", "Import servers", ["enabled", "focusable"], BUTTON),
    row("push button", "Fit columns", ["enabled", "focusable"], BUTTON),
    row("check box", "Auto-fit on open", ["enabled", "focusable", "-checked"], BOX),
    row("text", "Search servers", ["editable", "focusable"]),
    row("push button", "Edit db-primary-01.demo.example", ["enabled"], BUTTON),
    row("push button", "Hide db-primary-01.demo.example", ["enabled"], BUTTON),
    row("status bar", None),
]

SERVICES = [
    row("page tab", "Services", ["selected"], ENTRY),
    row("push button", "New", ["enabled", "focusable"], BUTTON),
    row("push button", "Export CSV", ["enabled"], BUTTON),
    row("check box", "More columns", ["enabled", "focusable", "-checked"], BOX),
    row("text", "Search inventory", ["editable"]),
]

BUSINESSES = [
    row("page tab", "Businesses", ["selected"], ENTRY),
    row("push button", "New business", ["enabled", "focusable"], BUTTON),
    row("text", "Search businesses", ["editable"]),
    row("check box", "Show hidden businesses", ["enabled", "focusable", "-checked"], BOX),
    row("push button", "Open Juniper Lane Outfitters", ["enabled"], BUTTON),
]

SITES = [
    row("page tab", "Sites", ["selected"], ENTRY),
    row("push button", "New site", ["enabled", "focusable"], BUTTON),
    row("check box", "Auto-fit on open", ["enabled", "-checked"], BOX),
    row("push button", "Import sites", ["enabled"], BUTTON),
    row("text", "Search sites", ["editable"]),
    row("push button", "Edit Customer portal", ["enabled"], BUTTON),
]

SITE_EDITOR = [
    row("text", "Site name", ["editable"]),
    row("text", "Site URL", ["editable"]),
    row("text", "Purpose", ["editable"]),
    row("text", "Tags", ["editable"]),
    row("push button", "Add site", ["enabled"], BUTTON),
]

WORK = [
    row("page tab", "Work", ["selected"], ENTRY),
    row("check box", "Table view", ["enabled", "checked"], BOX),
    row("push button", "New work", ["enabled"], BUTTON),
    row("text", "Search work", ["editable"]),
    row("push button", "Open Patch the API server", ["enabled"], BUTTON),
    # Drop-downs are named by what they choose, never by the entry they show.
    row("combo box", "Type filter", ["enabled"]),
    row("combo box", "Status filter", ["enabled"]),
    row("combo box", "Sort work", ["enabled"]),
]

SETTINGS = [
    row("page tab", "Settings", ["selected"], ENTRY),
    row("check box", "Show full cell text on hover", ["enabled", "checked"], BOX),
    row("push button", "Exit demo", ["enabled"], BUTTON),
    row("combo box", "Custom column type", ["enabled"]),
]

# The other pages: the sweep for unnamed controls, and the entry that shows them.
OTHER_PAGES = [(page, [row("page tab", page, ["selected"], ENTRY)])
               for page in ("Domains", "Connections", "Projects", "Operations")]

PAGES = [("Servers", SERVERS), ("Services", SERVICES), ("Businesses", BUSINESSES),
         ("Sites", SITES), ("Work", WORK), ("Settings", SETTINGS)] + OTHER_PAGES


def every_page_names_what_it_shows(session):
    """Over the demo workspace, so that the pages have rows to show."""
    session.go_to("Settings")
    session.press("push button", "Open demo")
    session.wait_for(lambda: session.find("label", "DEMO WORKSPACE", required=False),
                     "the demo workspace")
    problems = []
    for page, expected in PAGES:
        problems += check_page(session, page, expected)
    session.go_to("Sites")
    session.press("push button", "New site")
    problems += check_in_sight(session, "the site editor", SITE_EDITOR)
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


# The views a page opens (editors, dialogs, the hidden records): (what is shown, the page it
# is on, the controls pressed to show it and then to close it, each by role and the start of
# its name). The page is left and shown anew first, as after any navigation.
VIEWS = [
    ("the server editor", "Servers", [("push button", "New server")], []),
    ("the import dialog", "Servers", [("push button", "Import servers")], [("push button", "Cancel")]),
    ("the hidden servers", "Servers", [("push button", "Hidden (")], []),
    ("the service editor", "Services",
     [("push button", "New"), ("check box", "More record details"),
      ("check box", "Edit access account")], []),
    ("a service open", "Services", [("push button", "View Orders API")], []),
    ("the domain editor", "Domains", [("push button", "New")], []),
    ("the link editor", "Connections",
     [("push button", "Graph tools"), ("push button", "Add link")], []),
    ("the work editor", "Work", [("push button", "Open Patch the API server")], []),
    # The item stays open in the editor after a page change.
    ("the checklist", "Work", [("push button", "Checklist")], [("push button", "Close")]),
    ("a business open", "Businesses", [("push button", "Open Juniper Lane Outfitters")], []),
    ("the hidden businesses", "Businesses", [("check box", "Show hidden businesses")], []),
    ("the hidden sites", "Sites", [("push button", "Hidden (")], []),
    ("the guide", "Servers", [("push button", "Guide")], [("push button", "Close guide")]),
    ("the appearance dialog", "Servers", [("push button", "Appearance")],
     [("push button", "Close appearance")]),
]


def every_view_names_what_it_shows(session):
    """Each editor, dialog and hidden-records view over the demo workspace: no control in
    sight without a name."""
    session.go_to("Settings")
    session.press("push button", "Open demo")
    session.wait_for(lambda: session.find("label", "DEMO WORKSPACE", required=False),
                     "the demo workspace")
    problems = []
    for view, page, opening, closing in VIEWS:
        session.go_to(page)
        session.go_to("Settings" if page != "Settings" else "Servers")
        session.go_to(page)
        for role, start in opening + [(None, None)] + closing:
            if role is None:
                problems += check_in_sight(session, view, [])
                continue
            session.act(session.wait_for(lambda: [n for n in session.find_all(role)
                                                  if n.name.startswith(start)],
                                         f"{role} {start!r}... in {view}")[0])
            session.quiet(0.5)
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


def check_boxes_keep_their_names_after_a_page_change(session):
    """A check box made after start-up (each page is made anew) is named for its label, as the
    one made at start-up is: a screen reader caches each name it reads and learns a new one
    only from the change event."""
    first = session.find("check box", "Auto-fit on open")
    assert first is not None
    for _ in range(2):
        session.go_to("Services")
        session.go_to("Servers")
        session.quiet(0.5)
        names = [node.name for node in session.find_all("check box")]
        if "Auto-fit on open" not in names:
            raise bridge.Failure(f"after Services and back the Servers page's check boxes are "
                                 f"named {names}")


TAB = 0xFF09


def every_tab_stop_reports_focus(session):
    """Tab runs through the window; each stop is reported focused (the event, and the node's
    state saying so when a screen reader checks it, as Orca does before it speaks) and named.
    The header's buttons and the first Servers page, made at start-up, are among the stops."""
    reached = []
    problems = []
    for _ in range(24):
        mark = len(session.events)
        session.key(TAB)
        gained = [(who, states) for kind, who, detail, states in
                  session.events_since(mark, "object:state-changed:focused") if detail == 1]
        if not gained:
            problems.append(f"a Tab after {reached[-1:] or 'the start'} reported no focus")
            continue
        who, states = gained[-1]
        reached.append(who)
        if "focused" not in states:
            problems.append(f"{who} reported focus, but its state is not focused ({sorted(states)})")
        if who.endswith("''"):
            problems.append(f"a focused {who} has no name")
    for wanted in ("push button 'Appearance'", "page tab 'Servers'", "push button 'New server'",
                   "check box 'Auto-fit on open'", "text 'Search servers'"):
        if wanted not in reached:
            problems.append(f"Tab never reached {wanted}")
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems) + f"\n  reached: {reached}")


def every_map_card_reads_its_detail_line(session):
    """A card of the Connections map is one button, named by its kind and title; its second
    line, which the card may cut at its edge, is its description, whole (empty where the card
    has none): the line a selection of the card repeats beside the map."""
    session.go_to("Settings")
    session.press("push button", "Open demo")
    session.wait_for(lambda: session.find("label", "DEMO WORKSPACE", required=False),
                     "the demo workspace")
    session.go_to("Connections")
    names = session.wait_for(lambda: [n.name for n in session.find_all("push button")
                                      if n.name.startswith("Select ")], "the map's cards")
    problems = []
    details = []
    for name in names[:6]:
        card = session.find("push button", name)
        session.act(card, "Press")
        # The strip above the map: "kind: title  /  detail line".
        strip = session.wait_for(lambda: next((n for n in session.find_all("label")
                                               if n.name.startswith(name[len("Select "):])
                                               and "  /  " in n.name), None),
                                 f"the selection strip for {name!r}")
        detail = strip.name.split("  /  ", 1)[1]
        details.append(detail)
        if (card.description or "") != detail:
            problems.append(f"{bridge.describe(card)} describes itself as {card.description!r}, "
                            f"its detail line reads {detail!r}")
    if not any(details):
        problems.append(f"none of the cards {names[:6]} has a detail line to read")
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


CASES = [every_tab_stop_reports_focus, check_boxes_keep_their_names_after_a_page_change,
         every_page_names_what_it_shows, every_view_names_what_it_shows,
         every_map_card_reads_its_detail_line]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
