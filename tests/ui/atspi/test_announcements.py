#!/usr/bin/python3
"""What the window says without being asked, as a screen reader on Linux hears it: a screen
reader speaks an alert (or a notification) that becomes showing, and an announcement event,
while a status bar's new name is only read when the user asks for it. So each outcome must
bring exactly one of those with its text, a repeat of the same outcome one more; a refused
field names its error until its text changes; the re-lock of an unlocked account is heard and
leaves no "unlocked" line behind; and a search says how many rows it leaves once the typing
settles."""

import os
import sqlite3
import subprocess
import sys
import time

import bridge

HEARD_ROLES = {"alert", "notification"}
UNLOCKED = "Credentials unlocked for 30 seconds"
RELOCK_SECONDS = 30.0


class Ear:
    """The events a screen reader speaks from: an alert or notification becoming showing (with
    its name then) and announcements (with their text)."""

    def __init__(self, session):
        self.session = session
        self.said = []

        def on_event(event):
            if event.type.startswith("object:announcement"):
                self.said.append(str(event.any_data))
                return
            try:
                if event.detail1 == 1 and event.source.getRoleName() in HEARD_ROLES:
                    self.said.append(event.source.name)
            except Exception:
                pass  # gone before it could be read: nothing a reader could speak

        session.pyatspi.Registry.registerEventListener(
            on_event, "object:state-changed:showing", "object:announcement")
        session.pump(0.2)

    def mark(self):
        return len(self.said)

    def since(self, mark, seconds=1.5):
        """What was said since `mark`, once the window has had `seconds` to say it all."""
        self.session.settle(seconds)
        return self.said[mark:]


def heard_once(ear, mark, message, what):
    said = ear.since(mark)
    if said != [message]:
        raise bridge.Failure(f"{what}: a screen reader heard {said}, not {message!r} once")


def description(node):
    return node.description or ""


def open_new_server(session):
    session.press("push button", "New server")
    return session.wait_for(lambda: session.find("text", "Server name", required=False),
                            "the server editor")


# Each step: what the user does in the server editor and the one message heard for it.
SERVER_EDITOR_STEPS = [
    ("a save of the empty form", None, "Add server", "Server name is required"),
    ("a save with a name and no tag", ("Server name", "web-01"), "Add server",
     "Enter at least one tag"),
    ("the same refusal again", None, "Add server", "Enter at least one tag"),
    ("a save with no address", ("Server tags", "web"), "Add server",
     "Enter a valid IPv4 or IPv6 address"),
    ("the add", ("Server IP address", "10.0.0.5"), "Add server",
     "Server added. Review the pending SSH service in Services."),
    ("a save", None, "Save changes", "Server saved"),
    ("the same save again", None, "Save changes", "Server saved"),
]


def each_outcome_of_the_server_editor_is_heard_once(session):
    ear = Ear(session)
    session.go_to("Servers")
    open_new_server(session)
    for what, typed, button, message in SERVER_EDITOR_STEPS:
        if typed:
            session.type_into(session.find("text", typed[0]), typed[1])
        mark = ear.mark()
        session.press("push button", button)
        heard_once(ear, mark, message, what)
    # Leaving the page empties the status line: nothing is said for it.
    mark = ear.mark()
    session.go_to("Sites")
    said = ear.since(mark)
    assert said == [], f"leaving the page was heard as {said}"


# Outcomes the window shows in two places at once (the Settings page's footer and the status
# line, the Appearance dialog's footer and the status line): the page, the dialog opened from
# the header first (None: none), the button and the one message heard (None: nothing); twice
# each, for a repeat is heard again. Cancel puts the footer's earlier text back, which is no news.
SHOWN_TWICE = [
    ("Settings", None, "Save settings", "Preferences saved"),
    ("Settings", None, "Save settings", "Preferences saved"),
    ("Servers", "Appearance", "Apply", "Preferences saved"),
    ("Servers", "Appearance", "Apply", "Preferences saved"),
    ("Servers", "Appearance", "Cancel", None),
]


def an_outcome_shown_in_two_places_is_heard_once(session):
    ear = Ear(session)
    for page, dialog, button, message in SHOWN_TWICE:
        if session.shown_page() != page:
            session.go_to(page)
        root = None
        if dialog:
            session.press("push button", dialog)
            root = session.wait_for(lambda: session.find("dialog", dialog, required=False),
                                    f"the {dialog} dialog")
        mark = ear.mark()
        session.press("push button", button, root=root)
        if message:
            heard_once(ear, mark, message, f"{button} on {dialog or page}")
        else:
            said = ear.since(mark)
            assert said == [], f"{button} on {dialog or page} was heard as {said}"


PORT_FIELDS_MESSAGE = "Choose a transport; protocol is limited to 40 characters and purpose to 240."


def open_ports_of_a_new_server(session):
    """The Ports dialog of a server just added, its form empty."""
    session.go_to("Servers")
    add_server(session, "ports-01", "10.0.9.1", close=False)
    session.press("push button", "Ports")


# Each editor: its page (None: the opener goes there), the button that opens it empty (or what
# opens it), the button that saves a new record,
# its text fields, then each refusal in turn: the field typed into first (None: none), the
# field refused and its error (None: only typed into, not saved yet). A text of None ticks the
# check box of that name.
REFUSALS = [
    ("Servers", "New server", "Add server",
     ("Server name", "Server IP address", "Server tags", "Server purpose"),
     [(None, "Server name", "Server name is required"),
      (("Server name", "web-01"), "Server tags", "Enter at least one tag"),
      (("Server tags", "web"), "Server IP address", "Enter a valid IPv4 or IPv6 address")]),
    ("Sites", "New site", "Add site", ("Site name", "Site URL", "Purpose", "Tags"),
     [(None, "Site name", "Site name is required"),
      (("Site name", "portal"), "Site URL", "Enter a URL beginning with http:// or https://")]),
    ("Domains", "New", "Save record",
     ("Service name or domain", "Registration date YYYY-MM-DD", "Expiry date YYYY-MM-DD"),
     [(None, "Service name or domain", "Choose a type and enter a name of 1 to 160 characters"),
      (("Service name or domain", "www.example.com"), None, None),
      (("More record details (optional)", None), None, None),
      (("Registration date YYYY-MM-DD", "2026-01-02"), None, None),
      (("Expiry date YYYY-MM-DD", "2026-01-01"), "Expiry date YYYY-MM-DD",
       "Use valid YYYY-MM-DD dates; expiry cannot precede registration")]),
    (None, open_ports_of_a_new_server, "Add port",
     ("Port number", "Port protocol", "Port purpose"),
     [(None, "Port number", "Port must be a number from 1 to 65535."),
      (("Port number", "8080"), None, None),
      (("Port protocol", "p" * 41), "Port protocol", PORT_FIELDS_MESSAGE)]),
]


def text_field(session, name):
    """The editor's field of that name, scrolled into sight or not (a long form scrolls)."""
    return session.wait_for(lambda: next(iter(session.find_all("text", name, showing_only=False)),
                                         None), f"the field {name!r}")


def a_refused_field_names_its_error_until_it_changes(session):
    described = []

    def on_description(event):
        try:
            described.append(event.source.name)
        except Exception:
            pass

    session.pyatspi.Registry.registerEventListener(
        on_description, "object:property-change:accessible-description")
    for page, opener, save, fields, refusals in REFUSALS:
        if page:
            session.go_to(page)
        if callable(opener):
            opener(session)
        else:
            session.press("push button", opener)
        text_field(session, fields[0])
        for typed, refused, error in refusals:
            if typed and typed[1] is None:
                session.act(session.find("check box", typed[0]))
            elif typed:
                session.type_into(text_field(session, typed[0]), typed[1])
            if refused is None:
                continue  # more to type before the next save
            del described[:]
            session.press("push button", save)
            session.settle(0.8)
            for name in fields:
                present = session.find_all("text", name, showing_only=False)
                if not present and name != refused:
                    continue  # in a section not opened yet
                have = description(present[0] if present else text_field(session, name))
                assert (have == error) == (name == refused), \
                    f"after {error!r}, {name} describes itself as {have!r}"
            # A reader's cache learns it from the change event, not only by asking again.
            assert refused in described, f"no description event for {refused}: {described}"
        # Typed into, the refused field no longer claims the refusal; the status line still may.
        field = text_field(session, refusals[-1][1])
        session.type_into(field, "x")
        assert refusals[-1][2] not in description(field), \
            f"the changed field still says {description(field)!r}"


def the_relock_is_heard_and_leaves_no_unlocked_line(session):
    """An account unlocked in the record panel: its unlock and its re-lock 30 seconds later are
    each heard once, and afterwards no status line or alert in the window says it is
    unlocked."""
    import test_secrets

    test_secrets.add_service_with_account(session)
    ear = Ear(session)
    mark = ear.mark()
    unlocked = test_secrets.unlock(session)
    heard_once(ear, mark, UNLOCKED, "the unlock")
    mark = ear.mark()
    user, secret, _ = test_secrets.account_nodes(session)
    session.wait_for(lambda: test_secrets.field_text(secret) == "", "the re-lock",
                     RELOCK_SECONDS + 10)
    assert time.monotonic() - unlocked.pressed > RELOCK_SECONDS - 1
    said = ear.since(mark)
    assert len(said) == 1 and said[0].startswith("Credentials locked"), \
        f"the re-lock was heard as {said}"
    stale = [bridge.describe(node) for node in session.nodes(showing_only=False)
             if UNLOCKED in (node.name or "")]
    assert not stale, f"still saying the account is unlocked: {stale}"


# Each search: the page, the button that opens what holds the field (None: the page shows it),
# its search field, what is typed (appended), what is said after it. The work editor's server
# list offers its search once it holds more servers than it shows.
SEARCHES = [
    ("Servers", None, "Search servers", "web-", "2 matches"),
    ("Servers", None, "Search servers", "02", "1 match"),
    ("Servers", None, "Search servers", "x", "No matches"),
    ("Sites", None, "Search sites", "nothing-like-it", "No matches"),
    ("Services", None, "Search inventory", "nothing-like-it", "No matches"),
    ("Businesses", None, "Search businesses", "nothing-like-it", "No matches"),
    ("Work", None, "Search work", "nothing-like-it", "No matches"),
    ("Work", "New work", "Search servers", "web-0", "2 matches"),
    ("Work", None, "Search servers", "1", "1 match"),
    ("Work", None, "Search servers", "9", "No matches"),
]


def add_server(session, name, address, close=True):
    """A server added in its editor, which is closed afterwards unless asked not to."""
    open_new_server(session)
    session.type_into(session.find("text", "Server name"), name)
    session.type_into(session.find("text", "Server IP address"), address)
    session.type_into(session.find("text", "Server tags"), "web")
    session.press("push button", "Add server")
    session.wait_for(lambda: session.query(
        "SELECT id FROM server_records WHERE ip_address = ?", address), f"{name} stored")
    if close:
        session.press("push button", "Close")


def a_search_says_how_many_rows_it_leaves(session):
    session.go_to("Servers")
    for name, address in (("web-01", "10.0.0.5"), ("web-02", "10.0.0.6"), ("db-01", "10.0.0.7"),
                          ("db-20", "10.0.0.8")):
        add_server(session, name, address)
    ear = Ear(session)
    for page, opener, field_name, typed, message in SEARCHES:
        if session.shown_page() != page:
            session.go_to(page)
        if opener:
            session.press("push button", opener)
        field = session.wait_for(lambda: session.find("text", field_name, required=False),
                                 f"the field {field_name!r}")
        mark = ear.mark()
        session.type_into(field, typed)
        # Said once the typing has settled, not on each keystroke.
        heard_once(ear, mark, message, f"typing {typed!r} into {field_name}")


BLANK_BUSINESS = "Business name must contain 1 to 160 characters"
BUSINESS_SAVED = ("Business saved. Assign it in a domain or service, or add an Owns link in "
                  "Connections.")


def open_business(session, name):
    session.wait_for(lambda: session.find("push button", f"Open {name}", required=False),
                     f"the row of {name}")
    session.press("push button", f"Open {name}")
    session.wait_for(lambda: session.find("text", "Business name", required=False),
                     f"{name} open in its panel")


def show_hidden_businesses(session, on):
    box = session.find("check box", "Show hidden businesses")
    if ("checked" in bridge.state_names(box)) != on:
        session.act(box)
        session.wait_for(lambda: ("checked" in bridge.state_names(box)) == on,
                         "the hidden businesses listed" if on else "the active ones listed")


# Each step on the Businesses page: what is done before the press (None: nothing), the
# button pressed and the one message heard for it, a repeat of the same words included.
BUSINESS_STEPS = [
    ("a blank name saved", lambda s: s.press("push button", "New business"), "Save business",
     BLANK_BUSINESS),
    ("the same blank name again", None, "Save business", BLANK_BUSINESS),
    ("and a third time", None, "Save business", BLANK_BUSINESS),
    ("the save", lambda s: s.type_into(s.find("text", "Business name"), "Acme"), "Save business",
     BUSINESS_SAVED),
    ("the hide", None, "Hide business", "Business hidden"),
    # Opened, the hidden business shows its history ("<time> | hidden | Business hidden").
    ("the restore", lambda s: (show_hidden_businesses(s, True), open_business(s, "Acme")),
     "Restore business", "Business restored"),
]


def each_outcome_on_the_businesses_page_is_heard_once(session):
    session.go_to("Businesses")
    ear = Ear(session)
    for what, before, button, message in BUSINESS_STEPS:
        if before:
            before(session)
            session.settle(0.5)
        mark = ear.mark()
        session.press("push button", button)
        heard_once(ear, mark, message, what)
    # What the window's alert reads once the restore is done: the restore, not the hide.
    alerts = [n.name for n in session.find_all("alert")]
    assert alerts == ["Business restored"], f"the alert now reads {alerts}"


def pick_entry(session, box_name, entry):
    """A drop-down's list opened by its press and an entry of it pressed, as a screen reader's
    user picks one."""
    session.act(session.find("combo box", box_name), "Press")
    item = session.wait_for(lambda: session.find("list item", entry, required=False),
                            f"{entry!r} in the list of {box_name!r}")
    session.act(item, "Press")


def card_selected(session, name):
    card = session.find_all("push button", f"Select {name}", showing_only=False)
    return bool(card) and "selected" in bridge.state_names(card[0])


def copy_a_cell(session):
    cell = session.wait_for(lambda: next((n for n in session.find_all("table cell")
                                          if n.name.endswith("IP address: 10.0.7.1")), None),
                            "the IP address cell of ops-01")
    session.act(cell, "Press")


def copy_in_ports(session):
    session.press("push button", "Edit ops-01")
    session.wait_for(lambda: session.find("push button", "Ports", required=False),
                     "the editor's Ports button")
    session.press("push button", "Ports")
    button = session.wait_for(lambda: next((n for n in session.find_all("push button")
                                            if n.name.startswith("Copy address: ")), None),
                              "a port's Copy address")
    session.act(button)


def close_ports(session):
    session.press("push button", "Close ports")
    session.wait_for(lambda: not session.find("push button", "Close ports", required=False),
                     "the Ports dialog to close")


def select_on_the_map(session):
    session.press("push button", "Select server: ops-01")


def locate_on_the_map(session):
    pick_entry(session, "Locate resource", "server: ops-01")


def make_a_backup(session):
    session.go_to("Settings")
    session.press("push button", "Create backup now")
    folder = os.path.join(session.data_dir, "backups")
    session.wait_for(lambda: os.path.isdir(folder) and
                     [f for f in os.listdir(folder) if f.endswith(".db")] and
                     not [f for f in os.listdir(folder) if f.endswith(".partial")], "the backup")
    session.settle(0.5)


def ask_to_restore(session):
    session.press("push button", "Restore a backup\u2026")
    dialog = session.wait_for(lambda: session.find("dialog", "Restore a backup", required=False),
                              "the restore dialog")
    # Each backup is listed as "<time>, Backup, <size>".
    entry = session.wait_for(lambda: next((n for n in session.find_all("push button", root=dialog)
                                           if ", Backup, " in n.name), None), "a backup listed")
    session.act(entry)
    session.wait_for(lambda: "checked" in bridge.state_names(entry), "the backup chosen")
    session.press("push button", "Restore\u2026", root=dialog)


def the_question_reads_with_its_dialog(session, said):
    dialog = session.find("dialog", "Restore a backup")
    question = said[0] if said else ""
    assert question.startswith("Replace your workspace with the backup of "), said
    assert dialog.description == question, \
        f"the dialog describes itself as {dialog.description!r}, not with its question"
    empty = [bridge.describe(n) for n in session.find_all("alert", root=dialog) if not n.name]
    assert not empty, f"empty alerts in the dialog: {empty}"


def selected_state(name):
    def check(session, said):
        session.wait_for(lambda: card_selected(session, name), f"the card {name} selected")
        heard = [e for e in session.selections[session.step_selections:]
                 if e == (f"push button 'Select {name}'", 1)]
        assert heard, f"no selected event from the card {name}: {session.selections}"
        # Left unselected, so the next step's selection is a change again.
        session.press("push button", "Clear selection")
        session.wait_for(lambda: not card_selected(session, name), f"the card {name} cleared")
    return check


# Each outcome that once made no sound: the page it is on, what is done there, what is heard
# for it, once (None: one message, checked afterwards), and what is checked of the window
# afterwards.
SILENT_OUTCOMES = [
    ("Space on a cell", "Servers", copy_a_cell, ["Copied IP address"], None),
    ("Copy address in Ports", "Servers", copy_in_ports, ["Copied address"], close_ports),
    ("a card selected", "Connections", select_on_the_map, ["Selected server: ops-01"],
     selected_state("server: ops-01")),
    ("a card located", "Connections", locate_on_the_map, ["Selected server: ops-01"],
     selected_state("server: ops-01")),
    ("the restore question", "Settings", ask_to_restore, None,
     the_question_reads_with_its_dialog),
]


def copies_selections_and_questions_are_heard_once(session):
    make_a_backup(session)
    session.go_to("Servers")
    add_server(session, "ops-01", "10.0.7.1")
    session.selections = []

    def on_selected(event):
        try:
            session.selections.append((bridge.describe(event.source), event.detail1))
        except Exception:
            pass

    session.pyatspi.Registry.registerEventListener(on_selected, "object:state-changed:selected")
    ear = Ear(session)
    for what, page, act, heard, after in SILENT_OUTCOMES:
        if session.shown_page() != page:
            session.go_to(page)
            ear.since(ear.mark())  # what opening the page says is not this outcome's
        mark = ear.mark()
        selections = len(session.selections)
        act(session)
        said = ear.since(mark)
        if heard is not None and said != heard:
            raise bridge.Failure(f"{what}: a screen reader heard {said}, not {heard} once")
        if heard is None and len(said) != 1:
            raise bridge.Failure(f"{what}: a screen reader heard {said}, not one message")
        if after is close_ports:
            after(session)
        elif after:
            session.step_selections = selections
            after(session, said)
    # No copied text is ever said: only what kind of value it was.
    assert not [s for s in ear.said if "10.0.7.1" in s], ear.said


def backup_rows(session, dialog):
    """The restore dialog's backups, newest first: "<time>, Backup, <size>"."""
    return [n for n in session.find_all("push button", root=dialog) if ", Backup, " in n.name]


def a_backup_gone_before_the_restore_is_refused_by_name_once(session):
    """Two backups; the older one removed between its choice and the question, then the other
    between the question and the answer. Each refusal names its backup and is heard once; the
    list drops it; the focus goes to the backup left, then, with none left, to Close."""
    make_a_backup(session)
    session.settle(1.1)  # a backup's name is its second
    make_a_backup(session)
    folder = os.path.join(session.data_dir, "backups")
    session.wait_for(lambda: len(os.listdir(folder)) == 2, "two backups")
    newest, oldest = sorted(os.listdir(folder), reverse=True)
    session.press("push button", "Restore a backup\u2026")
    dialog = session.wait_for(lambda: session.find("dialog", "Restore a backup", required=False),
                              "the restore dialog")
    session.wait_for(lambda: len(backup_rows(session, dialog)) == 2, "both backups listed")
    ear = Ear(session)
    for name, index, asked in ((oldest, 1, False), (newest, 0, True)):
        rows = backup_rows(session, dialog)
        row = rows[index]
        # The backup that takes its place in the list, or Close with none left.
        focus = rows[0].name if len(rows) > 1 else "Close restore"
        session.act(row)
        session.wait_for(lambda: "checked" in bridge.state_names(row), f"{name} chosen")
        if asked:
            session.press("push button", "Restore\u2026", root=dialog)
            session.wait_for(lambda: session.find("push button", "Replace workspace",
                                                  required=False), "the question")
        os.remove(os.path.join(folder, name))
        mark = ear.mark()
        session.press("push button", "Replace workspace" if asked else "Restore\u2026",
                      root=dialog)
        heard_once(ear, mark, f"The backup {name} is no longer in the backups folder",
                   f"{name} removed {'once asked' if asked else 'before the question'}")
        session.wait_for(lambda: focus in bridge.focused_name(session),
                         f"the focus on {focus}")
    assert not backup_rows(session, dialog), "the list follows the folder"


def newer_store(folder):
    """A store of a schema this build does not know."""
    with sqlite3.connect(os.path.join(folder, "norva.db")) as store:
        store.execute("PRAGMA user_version = 9999")


# Each failed start: how its data folder is made (None: the running window's own, which it
# holds), and the heading, then the start of what happened and of what to do.
START_FAILURES = [
    ("a second copy", None, "NORVA is already running",
     "Another copy of NORVA is using the data folder",
     "Switch to the NORVA window that is open already."),
    ("a newer store", newer_store, "This workspace was saved by a newer NORVA",
     "The workspace file", "Start the newer version of NORVA that saved it"),
]


def a_start_up_failure_reads_what_happened_and_what_to_do(session):
    problems = []
    for what, make, heading, happened, todo in START_FAILURES:
        folder = session.data_dir
        if make:
            folder = os.path.join(session.scratch, what.replace(" ", "-"))
            os.makedirs(folder)
            make(folder)
        env = dict(os.environ, NORVA_DATA_DIR=folder, QT_QPA_PLATFORM="xcb")
        failed = subprocess.Popen([session.program], env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        try:
            app = session.wait_for(lambda: app_of(session, failed.pid), f"{what}'s window")
            dialog = session.wait_for(
                lambda: next(iter(session.find_all("dialog", heading, root=app)), None),
                f"{what}'s dialog {heading!r}")
            said = dialog.description or ""
            if not said.startswith(happened) or todo not in said:
                problems.append(f"{what}: the dialog reads {said!r}")
            texts = [n.name for n in session.find_all("label", root=app)]
            if not any(t.startswith(happened) for t in texts) or \
                    not any(t.startswith(todo) for t in texts):
                problems.append(f"{what}: its texts read {texts}")
        finally:
            failed.terminate()
            try:
                failed.wait(timeout=10)
            except subprocess.TimeoutExpired:
                failed.kill()
                failed.wait()
    if problems:
        raise bridge.Failure("\n  " + "\n  ".join(problems))


def app_of(session, pid):
    desktop = session.pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


CASES = [each_outcome_of_the_server_editor_is_heard_once,
         each_outcome_on_the_businesses_page_is_heard_once,
         copies_selections_and_questions_are_heard_once,
         a_backup_gone_before_the_restore_is_refused_by_name_once,
         a_start_up_failure_reads_what_happened_and_what_to_do,
         an_outcome_shown_in_two_places_is_heard_once,
         a_refused_field_names_its_error_until_it_changes,
         a_search_says_how_many_rows_it_leaves,
         the_relock_is_heard_and_leaves_no_unlocked_line]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES, keyring=True))
