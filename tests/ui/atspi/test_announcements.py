#!/usr/bin/python3
"""What the window says without being asked, as a screen reader on Linux hears it: a screen
reader speaks an alert (or a notification) that becomes showing, and an announcement event,
while a status bar's new name is only read when the user asks for it. So each outcome must
bring exactly one of those with its text, a repeat of the same outcome one more; a refused
field names its error until its text changes; the re-lock of an unlocked account is heard and
leaves no "unlocked" line behind; and a search says how many rows it leaves once the typing
settles."""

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
    unlocked_at = test_secrets.unlock(session)
    heard_once(ear, mark, UNLOCKED, "the unlock")
    mark = ear.mark()
    user, secret, _ = test_secrets.account_nodes(session)
    session.wait_for(lambda: test_secrets.field_text(secret) == "", "the re-lock",
                     RELOCK_SECONDS + 10)
    assert time.monotonic() - unlocked_at > RELOCK_SECONDS - 1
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
    ("Work", "+  New work", "Search servers", "web-0", "2 matches"),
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


CASES = [each_outcome_of_the_server_editor_is_heard_once,
         an_outcome_shown_in_two_places_is_heard_once,
         a_refused_field_names_its_error_until_it_changes,
         a_search_says_how_many_rows_it_leaves,
         the_relock_is_heard_and_leaves_no_unlocked_line]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES, keyring=True))
