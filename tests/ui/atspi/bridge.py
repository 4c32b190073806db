"""The real window read over the accessibility bridge a screen reader uses on Linux (AT-SPI).

A session of its own for each run: a private X server (Xvfb on the first free display), a
private session bus with the accessibility bus that bus starts on demand, a fresh data folder,
and the program itself on the X platform, with accessibility switched on the way a screen
reader switches it on (the bus's IsEnabled and ScreenReaderEnabled). The window is then read
and driven with pyatspi only: names, roles, states and actions as assistive technology gets
them, the client's cache and the change events included.

Without a tool this needs (Xvfb, dbus-daemon, the accessibility bus launcher, pyatspi) the run
is skipped (exit status 77), unless CI=true, where a missing tool is a failure.
"""

import os
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77
TAB = 0xFF09
RETURN = 0xFF0D
SPACE = 0x20
UP = 0xFF52
DOWN = 0xFF54
# Shift_L on the X server's default keyboard map (Xvfb's included).
SHIFT_KEYCODE = 50
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Every wait is bounded: a window that stops answering fails the run, it never hangs it.
WAIT_SECONDS = 20.0
# A key press or an action has been handled once the window's events for it have come over
# the bridge and then stopped for this long. One that makes no event at all is given as long
# as its caller allows (a Tab: until the focus moves).
QUIET_SECONDS = 0.15


# The header's caption for each page, by its last word.
PAGE_CAPTIONS = {"SERVERS": "Servers", "SERVER": "Servers", "SITES": "Sites", "SITE": "Sites",
                 "SERVICES": "Services", "DOMAINS": "Domains", "BUSINESSES": "Businesses",
                 "CONNECTIONS": "Connections", "PROJECTS": "Projects",
                 "OPERATIONS": "Operations", "WORK": "Work", "DUE": "Due",
                 "SETTINGS": "Settings"}


class Failure(Exception):
    pass


def missing_tools(keyring=False):
    missing = []
    for tool in ("Xvfb", "dbus-daemon") + (("gnome-keyring-daemon",) if keyring else ()):
        if shutil.which(tool) is None:
            missing.append(tool)
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER + " (at-spi2-core)")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError):
        missing.append("pyatspi (python3-pyatspi, gir1.2-atspi-2.0)")
    return missing


def _read_line(stream_fd, what, seconds=WAIT_SECONDS):
    data = b""
    deadline = time.monotonic() + seconds
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream_fd], [], [], left)[0]:
            raise Failure(f"{what} did not start within {seconds:.0f} s")
        chunk = os.read(stream_fd, 256)
        if not chunk:
            raise Failure(f"{what} ended before it started")
        data += chunk
    return data.decode().strip()


class Session:
    """Xvfb, a session bus with the accessibility bus, and the program over a fresh store."""

    def __init__(self, program, keyring=False, keyboard_only=False):
        self.program = program
        self.keyring = keyring
        # The first-run guide is closed from the keyboard too, not by its button's action.
        self.keyboard_only = keyboard_only
        self.focused = None
        self.heard = []
        self.scratch = tempfile.mkdtemp(prefix="norva-atspi-")
        self.data_dir = os.path.join(self.scratch, "data")
        self.log_path = os.path.join(self.scratch, "program.log")
        self.processes = []
        self.app = None
        self.events = []
        # Every event of the window, of any kind, counted as it arrives: the sign that the
        # window has answered an input.
        self.bridge_events = 0
        self.last_bridge_event = 0.0
        self.focus_events = 0

    # --- start-up ---------------------------------------------------------------------
    def start(self):
        env = self.start_desktop()
        env["NORVA_DATA_DIR"] = self.data_dir
        env["QT_QPA_PLATFORM"] = "xcb"
        self.log = open(self.log_path, "wb")
        self.window = self._spawn([self.program], env, stdout=self.log, stderr=subprocess.STDOUT)

        import pyatspi

        self.pyatspi = pyatspi
        pyatspi.Registry.registerEventListener(
            self._on_event, "object:property-change:accessible-name", "object:state-changed:focused",
            "object:state-changed:checked", "focus:", "object:children-changed")
        pyatspi.Registry.registerEventListener(self._on_any_event, "object:", "window:", "focus:")
        self.app = self.wait_for(self._find_app, "the window on the accessibility bus", 40)
        self._connect_to_window()
        self.wait_for(lambda: self.find(role="page tab", name="Servers", required=False),
                      "the sidebar's Servers entry")
        # A fresh store opens with the first-run guide over the window.
        close = self.wait_for(lambda: self.find("push button", "Close guide", required=False),
                              "the first-run guide")
        if not self.keyboard_only:
            self.act(close, "Press")
            return
        self.tab_to("push button", "Close guide")
        self.keys(RETURN)
        self.wait_for(lambda: not self.find("push button", "Close guide", required=False),
                      "the first-run guide to close")

    def start_desktop(self):
        """The X server, the session bus and the accessibility bus, switched on as a screen
        reader switches it on; the environment a program started in them needs."""
        runtime = os.path.join(self.scratch, "run")
        home = os.path.join(self.scratch, "home")
        for folder in (runtime, home, self.data_dir):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        env = dict(os.environ)
        for name in ("AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "NO_AT_BRIDGE",
                     "QT_ACCESSIBILITY", "WAYLAND_DISPLAY", "APPDATA", "XDG_DATA_HOME"):
            env.pop(name, None)
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"))

        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x900x24",
                     "-nolisten", "tcp", "-noreset"], env, pass_fds=(write_end,))
        os.close(write_end)
        env["DISPLAY"] = ":" + _read_line(read_end, "Xvfb")
        os.close(read_end)

        self.bus_log = open(os.path.join(self.scratch, "buses.log"), "wb")
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                          stdout=subprocess.PIPE, stderr=self.bus_log)
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(bus.stdout.fileno(), "dbus-daemon")
        # The client below (pyatspi) finds the accessibility bus through this process's own
        # session bus: it must be the private one before pyatspi is first imported.
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME",
                                               "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self._switch_accessibility_on()
        if self.keyring:
            self._start_keyring(env)
        return env

    def _spawn(self, argv, env, **kw):
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kw)
        self.processes.append(process)
        return process

    def _switch_accessibility_on(self):
        """What a screen reader does when it starts: the bus launcher's two switches."""
        from gi.repository import Gio, GLib

        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        for switch in ("IsEnabled", "ScreenReaderEnabled"):
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                          "Set", GLib.Variant("(ssv)", ("org.a11y.Status", switch,
                                                        GLib.Variant("b", True))),
                          None, Gio.DBusCallFlags.NONE, int(WAIT_SECONDS * 1000), None)
        address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                                int(WAIT_SECONDS * 1000), None).unpack()[0]
        if not address:
            raise Failure("the accessibility bus launcher gave no bus address")
        self.a11y_address = address

    def _start_keyring(self, env):
        """A throw-away desktop keyring on the private bus, unlocked, as the suite's keyring
        tests have one: access accounts are sealed with a key kept there."""
        from gi.repository import Gio, GLib

        keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock",
                                    "--components=secrets"], env=env, stdin=subprocess.PIPE,
                                   stdout=self.bus_log, stderr=self.bus_log,
                                   start_new_session=True)
        self.processes.append(keyring)
        keyring.stdin.write(b"x")
        keyring.stdin.close()
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def owned():
            return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "NameHasOwner",
                                 GLib.Variant("(s)", ("org.freedesktop.secrets",)),
                                 GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE,
                                 int(WAIT_SECONDS * 1000), None).unpack()[0]

        deadline = time.monotonic() + WAIT_SECONDS
        while not owned():
            if keyring.poll() is not None or time.monotonic() > deadline:
                raise Failure("the keyring did not start on the session bus")
            time.sleep(0.05)

    def _find_app(self):
        if self.window.poll() is not None:
            raise Failure(f"the program exited with status {self.window.returncode}")
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.window.pid:
                    return app
            except Exception:
                continue
        return None

    def _connect_to_window(self):
        """A connection of our own to the accessibility bus and the window's name on it, for
        `window_answered`."""
        from gi.repository import Gio, GLib

        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | \
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.a11y = Gio.DBusConnection.new_for_address_sync(self.a11y_address, flags, None, None)
        timeout = int(WAIT_SECONDS * 1000)
        names = self.a11y.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "ListNames", None,
                                    GLib.VariantType("(as)"), Gio.DBusCallFlags.NONE, timeout,
                                    None).unpack()[0]
        self.window_names = []
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                pid = self.a11y.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                          GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
                                          Gio.DBusCallFlags.NONE, timeout, None).unpack()[0]
            except GLib.Error:
                continue
            if pid == self.window.pid:
                self.window_names.append(name)

    def window_answered(self):
        """A question to the window's accessibility tree, waited for: the window answers on its
        main thread, so what it was given before (a key, an action) has been handled, and the
        events it sent meanwhile come before the answer."""
        from gi.repository import Gio, GLib

        for name in self.window_names:
            try:
                self.a11y.call_sync(name, "/org/a11y/atspi/accessible/root",
                                    "org.freedesktop.DBus.Properties", "Get",
                                    GLib.Variant("(ss)", ("org.a11y.atspi.Accessible",
                                                          "ChildCount")),
                                    None, Gio.DBusCallFlags.NONE, int(WAIT_SECONDS * 1000), None)
            except GLib.Error:
                # A connection of the window that holds no tree (or one gone).
                continue

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        for log in (getattr(self, "log", None), getattr(self, "bus_log", None)):
            if log:
                log.close()

    def program_log(self):
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode(errors="replace")
        except OSError:
            return ""

    # --- events and waiting -----------------------------------------------------------
    def _on_event(self, event):
        """Each event as (type, the source's role and name, detail1, the source's states then),
        read when it arrives, as a screen reader reads them."""
        if event.type == "object:state-changed:focused" and event.detail1 == 1:
            self.focused = event.source
            self.focus_events += 1
        try:
            self.events.append((event.type, describe(event.source), event.detail1,
                                state_names(event.source)))
        except Exception:
            self.events.append((event.type, None, event.detail1, set()))

    def _on_any_event(self, _event):
        self.bridge_events += 1
        self.last_bridge_event = time.monotonic()

    def handled(self, send, most, moved=None):
        """Send an input (`send` is called) and wait until the window has handled it: its
        events have come and then stopped for QUIET_SECONDS. `moved`, when given, says which
        event counts (a Tab's is the focus moving); without any such event the wait ends after
        `most` seconds."""
        self.pump()
        mark = self.bridge_events
        focus_mark = self.focus_events
        send()
        deadline = time.monotonic() + most
        while True:
            self.pump()
            now = time.monotonic()
            if now >= deadline:
                return
            answered = self.bridge_events != mark if moved is None else \
                moved(focus_mark)
            if answered and now - self.last_bridge_event >= QUIET_SECONDS and \
                    self._still_quiet():
                return
            time.sleep(0.01)

    def _still_quiet(self):
        """Whether the window, asked once more, has sent nothing new: a quiet spell while it
        was busy (filling a page) is not the end of its change."""
        heard = self.bridge_events
        self.window_answered()
        self.pump()
        return self.bridge_events == heard

    def quiet(self, most):
        """Wait until the window has sent no event for QUIET_SECONDS since this call began,
        at most `most` seconds: a change already under way (a page being filled) has finished."""
        began = time.monotonic()
        deadline = began + most
        while True:
            self.pump()
            now = time.monotonic()
            if now >= deadline:
                return
            if now - max(began, self.last_bridge_event) >= QUIET_SECONDS and \
                    self._still_quiet():
                return
            time.sleep(0.01)

    def focus_moved(self, focus_mark):
        return self.focus_events != focus_mark

    def hear(self, *kinds):
        """From now on keep (once per kind and window: a second call for a kind hears each
        event twice), for each event of these kinds, its type, its source and what it
        carries (the text inserted or removed, a property's new value), as a screen reader
        hears it, in `heard`."""
        def on_heard(event):
            try:
                carried = event.any_data
                carried = carried if isinstance(carried, str) else repr(carried)
            except Exception:
                carried = ""
            try:
                source = describe(event.source)
            except Exception:
                source = "(gone)"
            self.heard.append((event.type, source, carried))

        self.pyatspi.Registry.registerEventListener(on_heard, *kinds)
        self.pump(0.2)

    def events_since(self, mark, kind):
        return [e for e in self.events[mark:] if e[0] == kind]

    def key(self, keysym):
        """A key press and release, sent through the accessibility bus as a screen reader's
        user presses it (X's test extension under it)."""
        self.handled(lambda: self.pyatspi.Registry.generateKeyboardEvent(
            keysym, None, self.pyatspi.KEY_SYM), 0.3)

    def keys(self, *keysyms, shift=False, moved=None, most=0.45):
        """Key presses by keysym, Shift held down around them when asked; each waited for as
        `handled` waits (a key before the last at most 0.15 s)."""
        if shift:
            self.pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None,
                                                        self.pyatspi.KEY_PRESS)
        try:
            for index, keysym in enumerate(keysyms):
                self.handled(lambda: self.pyatspi.Registry.generateKeyboardEvent(
                    keysym, None, self.pyatspi.KEY_SYM),
                    most if index == len(keysyms) - 1 else 0.15, moved)
        finally:
            if shift:
                self.pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None,
                                                            self.pyatspi.KEY_RELEASE)

    def typed(self, text):
        """Text typed on the keyboard into whatever has the focus."""
        self.handled(lambda: self.pyatspi.Registry.generateKeyboardEvent(
            0, text, self.pyatspi.KEY_STRING), 0.3)

    def focus_is(self, role, name):
        """Whether the control the last focus event named is of the role and the name (a
        callable name is asked) and still says it has the focus."""
        node = self.focused
        try:
            if node is None or node.getRoleName() != role or \
                    "focused" not in state_names(node):
                return False
            return name(node.name) if callable(name) else node.name == name
        except Exception:
            return False

    def tab_to(self, role, name, most=30, back=False):
        """Tab (Shift+Tab when `back`) until the focus is on the control, at most `most`
        presses; the controls passed on the way are named in the failure."""
        self.pump(0.1)
        passed = []
        for _ in range(most + 1):
            if self.focus_is(role, name):
                return self.focused
            if len(passed) == most:
                break
            # The focus leaves each control it passes with an event; a control that takes it
            # without one is passed after a second.
            self.keys(TAB, shift=back, moved=self.focus_moved, most=1.0)
            passed.append(describe(self.focused) if self.focused is not None else "(nothing)")
        shown = passed if len(passed) <= 30 else passed[:30] + ["..."]
        raise Failure(f"{'Shift+' if back else ''}Tab did not reach {role} {name!r} in {most} "
                      f"presses; it went through: {', '.join(shown)}")

    def pump(self, seconds=0.0):
        from gi.repository import GLib

        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def wait_for(self, probe, what, seconds=WAIT_SECONDS):
        deadline = time.monotonic() + seconds
        while True:
            self.pump()
            found = probe()
            if found:
                return found
            if time.monotonic() > deadline:
                raise Failure(f"gave up after {seconds:.0f} s waiting for {what}")
            time.sleep(0.05)

    def settle(self, seconds=0.4):
        """A fixed pause: for a check that nothing more happens (no focus moves, nothing is
        heard), where no event can end the wait, and for the window's own timers. A change
        under way is waited for by `quiet` or `wait_for`."""
        self.pump(seconds)

    # --- reading the tree -------------------------------------------------------------
    def nodes(self, root=None, showing_only=True):
        """Every node under root (the window's application by default) in tree order."""
        pyatspi = self.pyatspi
        found = []
        stack = [root or self.app]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            # A node can go between being listed and being read (a status text replaced):
            # it is passed over, as a screen reader passes over it.
            try:
                states = node.getState()
                count = node.childCount
                role = node.getRole()
            except Exception:
                continue
            if showing_only and node is not (root or self.app) and \
                    role != pyatspi.ROLE_FRAME and \
                    not states.contains(pyatspi.STATE_SHOWING):
                continue
            found.append(node)
            children = []
            for index in range(count):
                try:
                    children.append(node.getChildAtIndex(index))
                except Exception:
                    pass
            stack.extend(reversed(children))
        return found

    def find_all(self, role=None, name=None, root=None, showing_only=True):
        hits = []
        for node in self.nodes(root, showing_only):
            if role is not None and node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            hits.append(node)
        return hits

    def find(self, role=None, name=None, root=None, required=True):
        hits = self.find_all(role, name, root)
        if not hits and required:
            raise Failure(f"no {role or 'node'} named {name!r} in sight")
        return hits[0] if hits else None

    def find_starting(self, role, start, root=None):
        """The first node of the role in sight whose name starts with `start`."""
        hits = [n for n in self.find_all(role, root=root) if n.name.startswith(start)]
        if not hits:
            raise Failure(f"no {role} named {start!r}... in sight")
        return hits[0]

    def snapshot(self):
        """What a screen reader can learn of the window now: each node in sight by role and
        name, with its states and, where it has one, its text."""
        seen = []
        for node in self.nodes():
            try:
                text = node.queryText().getText(0, -1)
            except NotImplementedError:
                text = None
            seen.append((describe(node), tuple(sorted(state_names(node))), text))
        return seen

    # --- acting -----------------------------------------------------------------------
    def act(self, node, action=None):
        """Run one of the node's accessibility actions (the first, its default, if unnamed)."""
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        index = 0 if action is None else names.index(action) if action in names else -1
        if index < 0 or not names:
            raise Failure(f"{describe(node)} has no action {action!r} (it has {names})")
        done = []
        self.handled(lambda: done.append(actions.doAction(index)), 0.4)
        if not done[0]:
            raise Failure(f"{describe(node)} refused its action {names[index]!r}")

    def press(self, role, name, root=None):
        self.act(self.find(role, name, root))

    def open_demo(self):
        """The demo workspace, opened from Settings."""
        self.go_to("Settings")
        self.press("push button", "Open demo")
        self.wait_for(lambda: self.find("label", "DEMO WORKSPACE", required=False),
                      "the demo workspace")

    def add_server(self, name, address, tags):
        """A server added from the Servers page's editor, waited for in the store; the
        editor stays open on it."""
        self.press("push button", "New server")
        self.type_into(self.find("text", "Server name"), name)
        self.type_into(self.find("text", "Server IP address"), address)
        self.type_into(self.find("text", "Server tags"), tags)
        self.press("push button", "Add server")
        self.wait_for(lambda: self.query(
            "SELECT id FROM server_records WHERE ip_address = ?", address), "the server stored")

    def go_to(self, page):
        """Open a page from its sidebar entry, as a screen reader's activation does."""
        self.act(self.find("page tab", page), "Press")
        self.wait_for(lambda: self.shown_page() == page, f"the page {page} to be shown")
        self.quiet(0.4)

    def shown_page(self):
        """The page the header's caption names ("3 SERVERS", "SERVICES", ...)."""
        for node in self.find_all("label"):
            words = node.name.split()
            if words and words[-1] in PAGE_CAPTIONS:
                return PAGE_CAPTIONS[words[-1]]
        return None

    def type_into(self, node, text):
        """Focus a field by its accessibility action and type the text on the keyboard, as a
        screen reader's user does (Qt Quick's fields take no text from the bridge itself)."""
        self.act(node, "SetFocus")
        self.wait_for(lambda: "focused" in state_names(node), f"{describe(node)} to take the focus")
        self.pyatspi.Registry.generateKeyboardEvent(0, text, self.pyatspi.KEY_STRING)
        self.wait_for(lambda: node.queryText().getText(0, -1).endswith(text),
                      f"{text!r} typed into {describe(node)}")
        self.quiet(0.2)

    # --- the store --------------------------------------------------------------------
    def query(self, sql, *args):
        with sqlite3.connect(f"file:{os.path.join(self.data_dir, 'norva.db')}?mode=ro",
                             uri=True, timeout=5) as store:
            return store.execute(sql, args).fetchall()


def state_names(node):
    """The node's states by their AT-SPI names ("focused", "checked", ...)."""
    return {state.value_nick for state in node.getState().getStates()}


def action_names(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def describe(node):
    try:
        return f"{node.getRoleName()} {node.name!r}"
    except Exception:
        return "(gone)"


# --- shared steps of the focus and dialog cases -----------------------------------------------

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
    hits = [n for n in session.nodes() if "focused" in state_names(n)]
    return hits[-1] if hits else None


def focused_name(session):
    node = focused(session)
    return describe(node) if node is not None else "nothing"


def click(session, node):
    """A click of the pointer on the middle of the node, as a sighted user gives it."""
    box = node.queryComponent().getExtents(0)
    session.handled(lambda: session.pyatspi.Registry.generateMouseEvent(
        box.x + box.width // 2, box.y + box.height // 2, "b1c"), 0.4)


# A case runs in a process of its own: the AT-SPI client library binds itself to the first
# accessibility bus it finds, once per process.
CASE_SECONDS = 240


def _stop_case(signum, _frame):
    raise Failure(f"stopped by signal {signum}" if signum != signal.SIGALRM else
                  f"not finished after {CASE_SECONDS} s")


def run_case(case, program, keyring=False, keyboard_only=False, session_type=None):
    # Ended by the time limit or by the runner, the case still takes its session down.
    signal.signal(signal.SIGALRM, _stop_case)
    signal.signal(signal.SIGTERM, _stop_case)
    signal.alarm(CASE_SECONDS)
    session = (session_type or Session)(program, keyring, keyboard_only)
    started = time.monotonic()
    try:
        session.start()
        case(session)
        print(f"PASS {case.__name__} ({time.monotonic() - started:.1f} s)")
        return 0
    except Exception as error:
        print(f"FAIL {case.__name__}: {error}")
        if not isinstance(error, (Failure, AssertionError)):
            traceback.print_exc(file=sys.stdout)
        log = session.program_log().strip()
        if log:
            print("  the program wrote:\n    " + log.replace("\n", "\n    "))
        return 1
    finally:
        sys.stdout.flush()
        session.stop()
        shutil.rmtree(session.scratch, ignore_errors=True)


def run(cases, keyring=False, keyboard_only=False, session_type=None, skip_allowed=True):
    """Run each case (a function taking a started Session) in a session of its own; with
    `keyring`, the session has an unlocked desktop keyring before the program starts, with
    `keyboard_only` it closes the first-run guide by keys as well. `session_type` is the
    Session class to start (Session by default); without `skip_allowed` a missing tool fails
    the run outside CI too."""
    program = sys.argv[1] if len(sys.argv) > 1 else None
    if not program or not os.access(program, os.X_OK):
        print(f"usage: {sys.argv[0]} PROGRAM", file=sys.stderr)
        return 2
    missing = missing_tools(keyring)
    if missing:
        if os.environ.get("CI") == "true" or not skip_allowed:
            print("FAIL: the accessibility bridge tests need: " + ", ".join(missing))
            return 1
        print("SKIPPED: the accessibility bridge tests need: " + ", ".join(missing))
        return SKIP
    one = os.environ.get("NORVA_ATSPI_CASE")
    if one:
        return run_case(next(case for case in cases if case.__name__ == one), program, keyring,
                        keyboard_only, session_type)
    selected = os.environ.get("NORVA_ATSPI_CASES", "").split()
    failed = []
    for case in cases:
        if selected and case.__name__ not in selected:
            continue
        env = dict(os.environ, NORVA_ATSPI_CASE=case.__name__)
        child = subprocess.Popen([sys.executable] + sys.argv, env=env, stdin=subprocess.DEVNULL)
        signal.signal(signal.SIGTERM, lambda *_: child.terminate())
        try:
            status = child.wait(timeout=CASE_SECONDS + 30)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
            print(f"FAIL {case.__name__}: its process did not end")
            status = 1
        if status != 0:
            failed.append(case.__name__)
        sys.stdout.flush()
    if failed:
        print("failed: " + " ".join(failed))
    return 1 if failed else 0
