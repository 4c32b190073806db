#!/usr/bin/python3
"""Modal dialogs over the bridge: each is a dialog to assistive technology, named by its title,
and while it is open the page behind it is in sight but shut out: a screen reader's actions
and focus moves on it do nothing, as its keys and clicks do not. The import dialog is walked with
Tab and Shift+Tab through every row of each of its views to its buttons, each row in sight, and
keeps the focus when the view under it is replaced."""

import difflib
import os
import sys

import bridge


# What a screen reader may try on the page behind the checklist: the Work page's search field
# and drop-downs, the open item's own fields and drop-downs, a scope list's scroll bar and row,
# and a card. Each
# (role, name, the action run); each must leave the window as it was.
BEHIND_THE_CHECKLIST = [
    ("text", "Search work", "SetFocus"),
    ("text", "Notes", "SetFocus"),
    ("combo box", "Type filter", "Press"),
    ("combo box", "Status", "SetFocus"),
    ("combo box", "Sort work", "Press"),
    ("scroll bar", "Scope servers, vertical scroll", "Increase"),
    ("check box", "Lumen Storefront", "Toggle"),
    ("check box", "Lumen Storefront", "Press"),
    ("list item", "Rotate the database credentials, In progress, P2", "Press"),
]


def the_page_behind_the_checklist_takes_no_action(session):
    session.open_demo()
    session.go_to("Work")
    session.press("push button", "Open Patch the API server")
    session.wait_for(lambda: session.find("text", "Title", required=False),
                     "the work item open in its editor")
    session.press("push button", "Checklist")
    dialog = session.wait_for(lambda: session.find("dialog", "Work checklist", required=False),
                              "the checklist, as a dialog")
    # What the page was still doing (its rows, the map) has finished before it is read.
    session.quiet(5.0)
    session.settle(0.5)
    problems = []
    for role, name, action in BEHIND_THE_CHECKLIST:
        node = session.find(role, name)
        before = session.snapshot()
        node.queryAction().doAction(bridge.action_names(node).index(action))
        session.settle(0.5)
        after = session.snapshot()
        if after != before:
            changed = [line for line in difflib.unified_diff(
                [repr(n) for n in before], [repr(n) for n in after], lineterm="", n=0)
                if line[:1] in "+-" and line[:3] not in ("+++", "---")]
            problems.append(f"{action} on {bridge.describe(node)} behind the dialog changed:\n    "
                            + "\n    ".join(changed[:8]))
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))
    # The dialog itself still answers.
    session.type_into(session.find("text", "New checklist step", root=dialog), "Tell the team")
    session.press("push button", "Close", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Work checklist", required=False),
                     "the checklist to close")
    session.act(session.find("text", "Search work"), "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(session.find("text", "Search work")),
                     "the page's field to take the focus once the dialog is gone")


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
    session.add_server("web-02", "10.0.0.6", "web")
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


def the_map_behind_the_guide_takes_no_press(session):
    # The map's cards are drawn by the page itself; behind an open dialog a screen reader's
    # press on one must not select it, as a click there does not.
    session.open_demo()
    session.go_to("Connections")
    card = session.wait_for(lambda: next((n for n in session.find_all("push button")
                                          if n.name.startswith("Select ")), None),
                            "a card of the map")
    name = card.name
    session.press("push button", "Guide")
    dialog = session.wait_for(lambda: session.find("dialog", "Start with one server",
                                                   required=False), "the Guide dialog")
    # What the page was still doing (its rows, the map) has finished before it is read.
    session.quiet(5.0)
    session.settle(0.5)
    before = session.snapshot()
    session.act(session.find("push button", name), "Press")
    session.settle(0.5)
    if session.snapshot() != before:
        raise bridge.Failure(f"a press on {name!r} behind the Guide dialog changed the window")
    session.press("push button", "Close guide", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Start with one server", required=False),
                     "the Guide dialog to close")
    # Once the dialog is gone the card answers again.
    before = session.snapshot()
    session.act(session.find("push button", name), "Press")
    session.wait_for(lambda: session.snapshot() != before, f"{name!r} to be selected")


def the_text_size_behind_the_guide_stays(session):
    # The Settings page's text size control: behind an open dialog its steps, its value and its
    # focus are refused; once the dialog is gone, a step is taken once.
    session.go_to("Settings")
    slider = session.wait_for(lambda: session.find("slider", "Text size control", required=False),
                              "the text size control")
    start = slider.queryValue().currentValue
    session.press("push button", "Guide")
    dialog = session.wait_for(lambda: session.find("dialog", "Start with one server",
                                                   required=False), "the Guide dialog")
    # What the page was still doing (its rows, the map) has finished before it is read.
    session.quiet(5.0)
    session.settle(0.5)
    before = session.snapshot()
    for action in ("Decrease", "Increase", "SetFocus"):
        session.act(slider, action)
    slider.queryValue().currentValue = start + 1 if start < 3 else start - 1
    session.settle(0.5)
    if session.snapshot() != before or slider.queryValue().currentValue != start:
        raise bridge.Failure("the text size control behind the Guide dialog took a request")
    session.press("push button", "Close guide", root=dialog)
    session.wait_for(lambda: not session.find("dialog", "Start with one server", required=False),
                     "the Guide dialog to close")
    session.act(slider, "Decrease" if start > 1 else "Increase")
    wanted = start - 1 if start > 1 else start + 1
    session.wait_for(lambda: slider.queryValue().currentValue == wanted,
                     f"the text size to step from {start} to {wanted}")


# --- each dialog opened and closed: where the focus is --------------------------------

ESCAPE = 0xFF1B
LEFT = 0xFF51
TAB = bridge.TAB
SPACE = bridge.SPACE
click = bridge.click
focused_name = bridge.focused_name


def by_click(name):
    return lambda session: click(session, session.find("push button", name))


def by_keys(name, most=120):
    def press(session):
        session.tab_to("push button", name, most=most)
        session.keys(bridge.RETURN)
    return press


def on_settings(opener):
    def open_it(session):
        session.go_to("Settings")
        click(session, session.find("page tab", "Settings"))
        opener(session)
    return open_it


def on_servers(opener):
    def open_it(session):
        session.go_to("Servers")
        opener(session)
    return open_it


def in_server_editor(opener):
    def open_it(session):
        session.go_to("Servers")
        session.press("push button", "Edit web-001")
        opener(session)
    return open_it


# Each dialog: how it is opened (the opener takes the focus on the way), how a screen reader
# knows it is open (a dialog of that name, or a control only it has), the control that has the
# focus once it is open (None: the dialog, announced, or any control of it), the button that
# closes it where Escape is meant to do nothing (the import, whose table would be lost, and the
# hide question, answered only by its buttons), and the control the focus goes back to.
DIALOGS = [
    ("the guide", by_click("Guide"), ("dialog", "Start with one server"),
     "push button 'Close guide'", None, "push button 'Guide'"),
    ("Appearance", by_click("Appearance"), ("dialog", "Appearance"), None, None,
     "push button 'Appearance'"),
    ("the import", on_servers(by_click("Import servers")), ("dialog", "Import servers"),
     "text 'Choose a table or enter its full path'", "Cancel", "push button 'Import servers'"),
    ("the hide question", on_servers(by_click("Hide web-001")), ("dialog", "Hide this server?"),
     None, "Cancel", "push button 'Hide web-001'"),
    # From Hide back along the row past Edit to its last cell, its tags.
    ("the cell editor", on_servers(lambda s: s.keys(LEFT, LEFT, bridge.RETURN)),
     ("dialog", "Edit cell"), "text 'Tags of web-001'", None, "table cell 'web-001, Tags: odd'"),
    ("Ports", in_server_editor(by_click("Ports")), ("push button", "Close ports"), None, None,
     "push button 'Ports'"),
    ("the restore", on_settings(by_keys("Restore a backup\u2026")),
     ("dialog", "Restore a backup"), None, None, "push button 'Restore a backup\u2026'"),
]


def each_dialog_opens_on_its_first_control_and_gives_the_focus_back(session):
    bridge.write_servers(session, 2)
    bridge.show_stored_servers(session, 2)
    problems = []
    for what, open_it, (role, name), opened_on, closer, back_on in DIALOGS:
        try:
            open_it(session)
            session.wait_for(lambda: session.find(role, name, required=False), f"{what} open")
            if opened_on:
                session.wait_for(lambda: focused_name(session) == opened_on, "", 6)
        except bridge.Failure as failure:
            problems.append(f"{what} as it opens: {failure} (the focus is on "
                            f"{focused_name(session)})")
            break
        if closer:
            session.tab_to("push button", closer, most=20)
            session.keys(bridge.RETURN)
        else:
            session.key(ESCAPE)
        try:
            session.wait_for(lambda: not session.find(role, name, required=False), "", 6)
        except bridge.Failure:
            problems.append(f"{closer or 'Escape'} does not close {what}")
            break
        try:
            session.wait_for(lambda: focused_name(session) == back_on, "", 6)
        except bridge.Failure:
            problems.append(f"closing {what} left the focus on {focused_name(session)}, "
                            f"not on {back_on}")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


# --- the import dialog from the keyboard ------------------------------------------------

# Seven columns, so the mapping rows do not fit the list; twelve rows, five of them refused for
# their address, so the preview and the problems both run past the rows in sight.
IMPORT_HEADERS = ["Name", "IP Address", "Ports", "Environment", "Status", "Purpose", "Tags"]
REFUSED = {3, 5, 8, 10, 11}
IMPORT_ROWS = 12


def write_import_table(session):
    path = os.path.join(session.scratch, "servers-to-import.csv")
    with open(path, "w", encoding="utf-8") as out:
        out.write(",".join(IMPORT_HEADERS) + "\n")
        for n in range(1, IMPORT_ROWS + 1):
            address = f"not-an-address-{n}" if n in REFUSED else f"10.20.0.{n}"
            out.write(f"imp-{n:02d},{address},22,Production,Active,purpose {n},tag{n}\n")
    return path


def open_loaded_import(session):
    session.go_to("Servers")
    session.press("push button", "Import servers")
    dialog = session.wait_for(lambda: session.find("dialog", "Import servers", required=False),
                              "the import dialog")
    session.type_into(session.find("text", "Choose a table or enter its full path", root=dialog),
                      write_import_table(session))
    session.press("push button", "Load file", root=dialog)
    session.wait_for(lambda: "enabled" in bridge.state_names(
        session.find("push button", "Import", root=dialog)) and session.find_all(
        "push button", f"Problems ({len(REFUSED)})", root=dialog), "the table loaded and checked")
    return dialog


def within(node, frame):
    box = node.queryComponent().getExtents(0)
    return frame.y <= box.y and box.y + box.height <= frame.y + frame.height


def extents(node):
    box = node.queryComponent().getExtents(0)
    return f"y {box.y}..{box.y + box.height}"


def is_inside(node, root):
    try:
        while node is not None:
            if node == root:
                return True
            node = node.parent
    except Exception:
        return False
    return False


def walk(session, back, stop, most, frame_of):
    """Tab (Shift+Tab when `back`) until the focus is on `stop`, at most `most` presses: each
    focused node in order, with where it stood then if that was outside the frame of its list
    (`frame_of` gives the frame, or None for a node outside the list)."""
    passed = []
    for _ in range(most):
        mark = len(session.events)
        session.keys(TAB, shift=back)
        try:
            session.wait_for(lambda: session.events_since(mark, "object:state-changed:focused"),
                             "a focus move", 5)
        except bridge.Failure:
            passed.append(("(no move)", None))
            break
        node = session.focused
        frame = frame_of(node)
        outside = None
        if frame is not None and not within(node, frame):
            outside = f"{extents(node)} (list y {frame.y}..{frame.y + frame.height})"
        passed.append((bridge.describe(node), outside))
        if bridge.describe(node) == stop:
            break
    return passed


# Each view: the button that shows it, what its rows are (role and names, or how many list
# items), and the frame a focused row must stand within.
IMPORT_VIEWS = [
    ("Columns", [f"combo box 'Field for column {h}'" for h in IMPORT_HEADERS], None,
     ("scroll bar", "Column mapping, vertical scroll")),
    ("Preview", None, IMPORT_ROWS, ("list", "Preview of the first rows as they will be stored")),
    (f"Problems ({len(REFUSED)})", None, len(REFUSED), ("list", None)),
]


def tab_walks_every_row_of_each_import_view_and_reaches_its_buttons(session):
    dialog = open_loaded_import(session)
    problems = []
    for view, names, count, (frame_role, frame_name) in IMPORT_VIEWS:
        session.press("push button", view, root=dialog)
        for back in (False, True):
            way = "Shift+Tab" if back else "Tab"
            # From the view's own button forward to Import, or from Import back to the button.
            start, stop = (("push button 'Import'", f"push button {view!r}") if back else
                           (f"push button {view!r}", "push button 'Import'"))
            try:
                session.tab_to("push button", start.split("'")[1], most=60)
            except bridge.Failure as failure:
                problems.append(f"{view}, {way}: {failure}")
                continue
            def frame_of(node):
                name = bridge.describe(node)
                if name not in (names or []) and not name.startswith("list item "):
                    return None
                frames = [n for n in session.find_all(frame_role, frame_name, root=dialog)
                          if frame_name or n.name.startswith("Problems")]
                return frames[0].queryComponent().getExtents(0) if frames else None

            passed = walk(session, back, stop, 60, frame_of)
            seen = [name for name, _ in passed]
            if names is not None:
                rows = [name for name in names if name in seen]
                missing = [name for name in names if name not in seen]
            else:
                rows = sorted({name for name in seen if name.startswith("list item ")})
                missing = [f"{count - len(rows)} of {count} rows"] if len(rows) < count else []
            if missing:
                problems.append(f"{view}, {way} missed {', '.join(missing)}; it went through "
                                f"{', '.join(seen)}")
            for wanted in ("push button 'Cancel'", "push button 'Import'", stop):
                if wanted not in seen + [start]:
                    problems.append(f"{view}, {way} never reached {wanted}; it went through "
                                    f"{', '.join(seen)}")
            if seen and seen[-1] != stop:
                problems.append(f"{view}, {way} ended on {seen[-1]}, not on {stop}")
            # A row Tab reaches stands in sight, inside its list, as it takes the focus.
            hidden = [f"{name} at {outside}" for name, outside in passed if outside]
            if hidden:
                problems.append(f"{view}, {way}: focused out of sight: {', '.join(hidden)}")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


def the_mapping_choice_replaced_under_the_focus_leaves_it_in_the_dialog(session):
    dialog = open_loaded_import(session)
    session.press("push button", "Columns", root=dialog)
    session.tab_to("combo box", "Field for column Ports", most=40)
    # A screen reader's press on Preview leaves the keyboard where it was: on the drop-down
    # the new view replaces.
    session.press("push button", "Preview", root=dialog)
    session.wait_for(lambda: not session.find("combo box", "Field for column Ports",
                                              required=False), "the mapping list replaced")
    session.settle(0.5)
    node = bridge.focused(session)
    if node is None or not is_inside(node, dialog):
        raise bridge.Failure(f"the focus went to {bridge.focused_name(session)}, outside the "
                             "dialog")
    # Space there opens nothing behind the dialog.
    session.key(SPACE)
    if session.find("push button", "Add server", required=False):
        raise bridge.Failure("Space after the replaced drop-down opened the server editor")
    if bridge.focused_name(session) == "nothing" or not is_inside(bridge.focused(session),
                                                                  dialog):
        raise bridge.Failure(f"after Space the focus is on {bridge.focused_name(session)}")


CASES = [the_page_behind_the_checklist_takes_no_action, the_import_dialog_shuts_out_the_page_behind,
         the_window_dialogs_are_named_dialogs, the_ports_dialog_shuts_out_the_page_behind,
         the_map_behind_the_guide_takes_no_press, the_text_size_behind_the_guide_stays,
         each_dialog_opens_on_its_first_control_and_gives_the_focus_back,
         tab_walks_every_row_of_each_import_view_and_reaches_its_buttons,
         the_mapping_choice_replaced_under_the_focus_leaves_it_in_the_dialog]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
