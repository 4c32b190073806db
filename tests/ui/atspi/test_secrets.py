#!/usr/bin/python3
"""A service's access account as a screen reader meets it: while its fields show dots, no event
on the accessibility bus and no text read from it holds the user name or the password, whether
they were typed, unlocked or cleared again; the unlock's re-lock, 30 seconds after it, clears
both fields and both boxes and says so, whatever was typed or shown since, and leaves no copy of
the account in the window's memory; and Tab leaves the Notes field instead of typing into it."""

import os
import sys
import time

import bridge

USER = "ops-admin-7781"
SECRET = "Tr0ub4dor-pass-9x"
TYPED = "typed-later-4242"
SERVICE = "vault-https"
TAB = 0xFF09  # the key's X keysym
SHIFT_MASK = 1 << 0  # X's modifier masks
CONTROL_MASK = 1 << 2
RELOCK_SECONDS = 30.0
UNLOCKED = "Credentials unlocked for 30 seconds"


def record_payloads(session):
    """From now on, every text-change and property-change event with what it carries: the
    mark in `session.heard` they start at."""
    if not getattr(session, "hearing_payloads", False):
        session.hear("object:text-changed", "object:property-change", "object:text-caret-moved")
        session.hearing_payloads = True
    return len(session.heard)


def secrets_in(heard, *secrets):
    """The events whose payload or source holds any part of a secret long enough to tell."""
    pieces = {s[i:i + 6] for s in secrets for i in range(len(s) - 5)}
    return [e for e in heard if any(piece in e[1] or piece in e[2] for piece in pieces)]


def field_text(node):
    return node.queryText().getText(0, -1)


def type_masked(session, node, text):
    """Type into a field that shows dots: only the count of characters can be checked."""
    session.act(node, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(node),
                     f"{bridge.describe(node)} to take the focus")
    before = len(field_text(node))
    session.pyatspi.Registry.generateKeyboardEvent(0, text, session.pyatspi.KEY_STRING)
    session.wait_for(lambda: len(field_text(node)) == before + len(text),
                     f"{len(text)} characters typed into {bridge.describe(node)}")
    session.settle(0.2)


def status_text(session):
    bars = session.find_all("status bar")
    return bars[0].name if bars else ""


def anywhere(session, name, role=None, required=True):
    """The node of that name in the record panel, scrolled into sight or not (the account
    fields read "password text" while they mask, "text" while shown)."""
    hits = session.find_all(role, name, showing_only=False)
    if not hits and required:
        raise bridge.Failure(f"no node named {name!r}")
    return hits[0] if hits else None


def account_nodes(session):
    return (anywhere(session, "Service username"), anywhere(session, "Service password"),
            anywhere(session, "Show account fields", "check box"))


def add_service_with_account(session):
    """A service stored with an account typed into its masked fields, then its edit form open
    again, the account section shown and nothing unlocked."""
    session.go_to("Services")
    session.press("push button", "New")
    session.type_into(session.find("text", "Service name or domain"), SERVICE)
    session.type_into(session.find("text", "Service ports"), "443")
    session.act(anywhere(session, "Edit access account (optional)", "check box"))
    user, secret, _ = session.wait_for(lambda: anywhere(session, "Service password",
                                                        required=False) and
                                       account_nodes(session), "the account fields")
    type_masked(session, user, USER)
    type_masked(session, secret, SECRET)
    session.act(anywhere(session, "Save record", "push button"))
    session.wait_for(lambda: session.query(
        "SELECT id FROM operational_inventory WHERE credentials IS NOT NULL"),
        "the service's sealed account in the store")
    # The saved service stays open in its edit form; a read view would offer its editing.
    edit = anywhere(session, "Edit record", "push button", required=False)
    if edit:
        session.act(edit)
    if not anywhere(session, "Service password", required=False):
        session.act(anywhere(session, "Edit access account (optional)", "check box"))
    session.wait_for(lambda: anywhere(session, "Unlock saved account (30 sec)", "push button",
                                      required=False), "the unlock button")
    user, secret, shown = account_nodes(session)
    assert field_text(user) == "" and field_text(secret) == "", "the form holds an account"
    assert "checked" not in bridge.state_names(shown)


class Unlocked:
    """When an unlock was pressed and when its account was in the fields. The window's 30
    seconds start in between: a re-lock comes no sooner than 30 seconds after the press and
    no later than 30 seconds after the fields were filled, however long the keyring took."""

    def __init__(self, pressed, shown):
        self.pressed = pressed
        self.shown = shown

    def relocked_in_time(self, at):
        """Whether a re-lock seen at `at` (its first sight, polled) fits the 30 seconds."""
        return self.pressed + RELOCK_SECONDS - 1 < at < self.shown + RELOCK_SECONDS + 5


def unlock(session):
    button = anywhere(session, "Unlock saved account (30 sec)", "push button")
    pressed = time.monotonic()
    session.act(button)
    user, secret, _ = account_nodes(session)
    session.wait_for(lambda: len(field_text(user)) == len(USER) and
                     len(field_text(secret)) == len(SECRET), "the unlocked account in the fields")
    return Unlocked(pressed, time.monotonic())


def core_dumps_are_off(session):
    """The window writes no core file, for a crash would put the unlocked account in one."""
    with open(f"/proc/{session.window.pid}/limits") as limits:
        core = next(line for line in limits if line.startswith("Max core file size"))
    assert core.split()[4:6] == ["0", "0"], core


def no_secret_is_heard_while_the_fields_show_dots(session):
    core_dumps_are_off(session)
    heard_from = record_payloads(session)
    add_service_with_account(session)
    # Unlocked twice (a second unlock replaces the texts the first put there), the fields
    # made again while unlocked (the account section closed and opened), then cleared by the
    # re-lock: each set text, each cleared text.
    unlock(session)
    session.settle(1.0)
    unlocked = unlock(session)
    for _ in range(2):
        session.act(anywhere(session, "Edit access account (optional)", "check box"))
        session.settle(0.5)
    user, secret, _ = session.wait_for(lambda: anywhere(session, "Service password",
                                                        required=False) and
                                       account_nodes(session), "the account fields again")
    assert len(field_text(secret)) == len(SECRET), "the section forgot the unlocked account"
    for node in (user, secret):
        assert set(field_text(node)) <= {"\u2022", "\u25cf", "*"}, bridge.describe(node)
    session.wait_for(lambda: field_text(user) == "" and field_text(secret) == "",
                     "the re-lock", RELOCK_SECONDS + 10)
    # No sooner than 30 seconds after the press: the events heard span the unlocked time.
    relocked = time.monotonic() - unlocked.pressed
    assert relocked > RELOCK_SECONDS - 1, f"re-locked {relocked:.1f} s after the press"
    session.settle(1.0)
    leaks = secrets_in(session.heard[heard_from:], USER, SECRET)
    if leaks:
        raise bridge.Failure("heard over the bus:\n  " + "\n  ".join(map(str, leaks[:6])))
    # Nor does anything a screen reader can read of the window now.
    read = 0
    for node in session.nodes(showing_only=False):
        try:
            said = f"{node.name} {node.description}"
            try:
                said += " " + field_text(node)
            except NotImplementedError:
                pass
        except Exception:
            continue  # gone while being read
        read += 1
        assert not secrets_in([("", said, "")], USER, SECRET), bridge.describe(node)
    assert read > 50, f"only {read} nodes read"


def the_relock_clears_the_typed_and_the_shown_account_at_30_seconds(session):
    """Typed into after the unlock and shown in clear later: 30 seconds after the unlock both
    fields, the show box and the remove box are cleared together and the status line says so;
    showing the account did not push the re-lock back."""
    add_service_with_account(session)
    unlocked = unlock(session)
    assert status_text(session) == UNLOCKED, status_text(session)
    user, secret, shown = account_nodes(session)
    # A new password typed over the unlocked one, the saved account marked for removal.
    session.act(secret, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(secret), "the password field")
    session.pyatspi.Registry.generateKeyboardEvent(0, "-" + TYPED, session.pyatspi.KEY_STRING)
    session.wait_for(lambda: len(field_text(secret)) == len(SECRET) + 1 + len(TYPED),
                     "the typed password")
    remove = anywhere(session, "Remove saved account on save", "check box")
    session.act(remove)
    session.wait_for(lambda: "checked" in bridge.state_names(remove), "the remove box ticked")
    # Shown in clear 20 seconds after the unlock.
    while time.monotonic() - unlocked.shown < RELOCK_SECONDS - 10:
        session.settle(0.5)
    session.act(shown)
    session.wait_for(lambda: field_text(user) == USER, "the account shown in clear")
    session.settle(0.5)
    # Shown on screen the account may be read; its clearing is heard as dots all the same.
    heard_from = record_payloads(session)

    session.wait_for(lambda: field_text(user) == "" or field_text(secret) == "",
                     "the re-lock", RELOCK_SECONDS)
    cleared_at = time.monotonic()
    assert unlocked.relocked_in_time(cleared_at), \
        (f"re-locked {cleared_at - unlocked.pressed:.1f} s after the press, "
         f"{cleared_at - unlocked.shown:.1f} s after the account showed")
    session.settle(0.5)
    assert field_text(user) == "" and field_text(secret) == "", \
        (field_text(user), field_text(secret))
    for box in (shown, remove):
        assert "checked" not in bridge.state_names(box), bridge.describe(box)
    said = status_text(session)
    assert said and said != UNLOCKED, f"the status line still says {said!r}"
    leaks = secrets_in(session.heard[heard_from:], USER, SECRET, TYPED)
    assert not leaks, "heard during the re-lock:\n  " + "\n  ".join(map(str, leaks[:6]))
    # Nothing was left to save: a save now keeps the stored account.
    before = session.query("SELECT credentials FROM operational_inventory")
    session.act(anywhere(session, "Save record", "push button"))
    session.settle(1.0)
    assert session.query("SELECT credentials FROM operational_inventory") == before


def copies_in_memory(pid, texts):
    """How often each text lies in the window's memory, in UTF-8 and in UTF-16."""
    needles = [text.encode(code) for text in texts for code in ("utf-8", "utf-16-le")]
    found = dict.fromkeys(needles, 0)
    with open(f"/proc/{pid}/maps") as maps, open(f"/proc/{pid}/mem", "rb", 0) as memory:
        for line in maps:
            span, permissions = line.split()[:2]
            low, high = (int(end, 16) for end in span.split("-"))
            if "r" not in permissions or high - low > 1 << 31:
                continue
            try:
                memory.seek(low)
                block = memory.read(high - low)
            except (OSError, ValueError, OverflowError):
                continue  # a mapping the kernel does not let be read (vvar, guard pages)
            for needle in needles:
                found[needle] += block.count(needle)
    return sum(found.values())


def the_account_leaves_the_window_memory_with_the_relock(session):
    """Unlocked, copied and typed over: once the re-lock and the clipboard's clean-up have run,
    no copy of the user name, the saved password or the typed one is left in the window's
    memory, in UTF-8 or UTF-16 (the typing's texts, one per keystroke, included)."""
    if os.geteuid() != 0:
        # The window lets no other process of its user read its memory: only root can.
        print("SKIP the memory check: reading the window's memory needs root")
        return
    add_service_with_account(session)
    unlocked = unlock(session)
    session.act(anywhere(session, "Copy password", "push button"))
    user, secret, _ = account_nodes(session)
    session.act(secret, "SetFocus")
    session.wait_for(lambda: "focused" in bridge.state_names(secret), "the password field")
    session.pyatspi.Registry.generateKeyboardEvent(0, "-" + TYPED, session.pyatspi.KEY_STRING)
    session.wait_for(lambda: len(field_text(secret)) == len(SECRET) + 1 + len(TYPED),
                     "the typed password")
    secrets = (USER, SECRET, TYPED)
    assert copies_in_memory(session.window.pid, secrets) > 0, "the memory scan found nothing"
    session.wait_for(lambda: field_text(user) == "" and field_text(secret) == "", "the re-lock",
                     RELOCK_SECONDS + 10)
    # The clipboard lets its copy go 30 seconds after the copy, which came after the unlock.
    while time.monotonic() - unlocked.shown < RELOCK_SECONDS + 5:
        session.settle(0.5)
    left = copies_in_memory(session.window.pid, secrets)
    assert left == 0, f"{left} copies of the account left in the window's memory"


def tab_leaves_the_notes_field(session):
    """Tab, Ctrl+Tab and Shift+Tab move on from Notes; no tab character goes into the notes."""
    session.go_to("Services")
    session.press("push button", "New")
    session.type_into(session.find("text", "Service name or domain"), SERVICE)
    session.type_into(session.find("text", "Service ports"), "443")
    session.act(anywhere(session, "More record details (optional)", "check box"))
    notes = session.wait_for(lambda: anywhere(session, "Notes", required=False), "Notes")
    session.type_into(notes, "first line")
    from gi.repository import Atspi

    cases = [("Tab", 0), ("Ctrl+Tab", CONTROL_MASK), ("Shift+Tab", SHIFT_MASK),
             ("Ctrl+Shift+Tab", CONTROL_MASK | SHIFT_MASK)]
    for what, modifiers in cases:
        session.act(notes, "SetFocus")
        session.wait_for(lambda: "focused" in bridge.state_names(notes), "Notes focused")
        if modifiers:
            Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.LOCKMODIFIERS)
        try:
            session.key(TAB)
        finally:
            if modifiers:
                Atspi.generate_keyboard_event(modifiers, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
        session.settle(0.3)
        assert "\t" not in field_text(notes), f"{what} typed a tab: {field_text(notes)!r}"
        assert "focused" not in bridge.state_names(notes), f"{what} left the focus in Notes"
    assert field_text(notes) == "first line", repr(field_text(notes))


CASES = [no_secret_is_heard_while_the_fields_show_dots,
         the_relock_clears_the_typed_and_the_shown_account_at_30_seconds,
         the_account_leaves_the_window_memory_with_the_relock,
         tab_leaves_the_notes_field]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES, keyring=True))
