"""The Qt seams that only the real bridge to the accessibility bus shows, each read over AT-SPI
as a screen reader reads it, on a small window of their own (bridge_probe_main.cpp).

A missing tool fails the run with its name, never skips it: these are the checks that say an
upgraded Qt no longer does what the window leans on.
"""

import os
import select
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

import bridge  # noqa: E402
from bridge import Failure  # noqa: E402

SECRET = "hunter2"


class ProbeSession(bridge.Session):
    """The desktop of the bridge tests with the probe window in it, in place of the program."""

    def start(self):
        env = self.start_desktop()
        env["QT_QPA_PLATFORM"] = "xcb"
        self.log = open(self.log_path, "wb")
        self.window = subprocess.Popen([self.program], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=self.log,
                                       start_new_session=True)
        self.processes.append(self.window)
        import pyatspi

        self.pyatspi = pyatspi
        self.expect_answer("ready", 40)
        self.app = self.wait_for(self._find_app, "the probe window on the accessibility bus", 40)

    def ask(self, command):
        """The probe's one-line answer to `command`."""
        self.window.stdin.write(command.encode() + b"\n")
        self.window.stdin.flush()
        return self._answer(command)

    def expect_answer(self, expected, seconds=bridge.WAIT_SECONDS):
        got = self._answer("its start", seconds)
        if got != expected:
            raise Failure(f"the probe answered {got!r}, not {expected!r}")

    def _answer(self, what, seconds=bridge.WAIT_SECONDS):
        out = self.window.stdout.fileno()
        if not select.select([out], [], [], seconds)[0]:
            raise Failure(f"the probe did not answer {what} within {seconds:.0f} s")
        line = self.window.stdout.readline().decode().strip()
        if not line:
            raise Failure(f"the probe ended before it answered {what}")
        return line

    def listen(self, kind):
        """The events of `kind` from now on, each as (type, its source's name, what it
        carries: a node's name, or a text, and its first number)."""
        heard = []

        def on_event(event):
            carried = event.any_data
            if hasattr(carried, "name"):
                carried = carried.name
            heard.append((event.type, event.source.name if event.source else None, carried,
                          event.detail1))

        self.pyatspi.Registry.registerEventListener(on_event, kind)
        self.pump(0.2)
        return heard


def the_node_put_in_place_of_qt_quicks_is_the_one_the_bus_serves(session):
    session.wait_for(lambda: session.find("push button", "Made by Qt Quick", required=False),
                     "Qt Quick's own node for the item")
    if session.ask("replace") != "replaced 1":
        raise Failure("the item's node is still Qt Quick's after it was dropped and asked again")

    def served():
        session.app.clear_cache()
        names = {node.name for node in session.nodes()}
        return "Made by the program" in names and "Made by Qt Quick" not in names

    session.wait_for(served, "the bus to serve the program's node in place of Qt Quick's")


def a_state_change_sent_on_the_bridge_connection_reaches_a_listener(session):
    heard = session.listen("object:state-changed:expanded")
    if session.ask("expanded") != "sent 1":
        raise Failure("Qt's bridge no longer holds its named D-Bus connection \"a11y\"")
    session.wait_for(lambda: any(kind == "object:state-changed:expanded" and source == "Entries"
                                 and on == 1 for kind, source, _, on in heard),
                     "the list's expanded change, from the list's own node")


def an_active_descendant_sent_on_the_bridge_connection_names_the_entry(session):
    heard = session.listen("object:active-descendant-changed")
    if session.ask("descendant") != "sent 1":
        raise Failure("Qt's bridge no longer holds its named D-Bus connection \"a11y\"")
    session.wait_for(lambda: any(source == "Entries" and carried == "Second entry"
                                 for _, source, carried, _ in heard),
                     "the list's active descendant, naming its entry")


def a_filtered_text_change_still_reaches_the_bus_masked(session):
    heard = session.listen("object:text-changed")
    if session.ask("secret") != "set":
        raise Failure("the probe did not set the password field's text")
    def masked(carried):
        # One mask character (the field's own) for each character of the text.
        return isinstance(carried, str) and len(carried) == len(SECRET) and \
            len(set(carried)) == 1 and carried[0] not in SECRET

    try:
        session.wait_for(lambda: any(kind.startswith("object:text-changed:insert") and
                                     source == "Password" and masked(carried)
                                     for kind, source, carried, _ in heard),
                         "the password field's text change, in mask characters")
    except Failure as failure:
        raise Failure(f"{failure}; heard {heard}") from None
    clear = [event for event in heard if SECRET in str(event[2])]
    if clear:
        raise Failure(f"the password field's text reached the bus in the clear: {clear}")


def a_control_made_while_the_bus_listens_reads_what_its_qml_says(session):
    answer = session.ask("attached").split(" ", 2)
    if len(answer) < 3 or answer[0] != "attached" or int(answer[1]) < 1:
        raise Failure(f"no Accessible attached object found on a Qt Quick control: {answer}")
    if answer[2] != "Save record":
        raise Failure(f"the control's QML name read as {answer[2]!r}, not 'Save record'")


def an_alert_that_comes_into_sight_is_heard_showing(session):
    # The window's one voice (Announcer) is heard this way: Qt 6.4 has no announcement event.
    heard = session.listen("object:state-changed:showing")
    if session.ask("alert") != "shown":
        raise Failure("the probe did not show its alert")
    session.wait_for(lambda: any(source == "Saved" and on == 1 for _, source, _, on in heard),
                     "the alert's showing change")


CASES = [
    the_node_put_in_place_of_qt_quicks_is_the_one_the_bus_serves,
    a_state_change_sent_on_the_bridge_connection_reaches_a_listener,
    an_active_descendant_sent_on_the_bridge_connection_names_the_entry,
    a_filtered_text_change_still_reaches_the_bus_masked,
    a_control_made_while_the_bus_listens_reads_what_its_qml_says,
    an_alert_that_comes_into_sight_is_heard_showing,
]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES, session_type=ProbeSession, skip_allowed=False))
