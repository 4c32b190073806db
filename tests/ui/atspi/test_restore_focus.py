#!/usr/bin/python3
"""Where the keyboard focus is after a restore from a hidden list, read over the bridge as a
screen reader reads it, on every page that has one (Servers, Sites, Services, Businesses): the
last hidden record restored takes the page back to its active list, with the focus on the
restored record's row, in sight; one of two restored leaves the focus on the other one, the
neighbour that took its place. And the switch to the hidden list with a server open in its
editor keeps that server there, with the focus on the switch."""

import json
import os
import sqlite3
import sys

import bridge

focused_name = bridge.focused_name
click = bridge.click


def write(session, *statements):
    """Rows written into the store beside the window, as another program would."""
    path = os.path.join(session.data_dir, "norva.db")
    session.wait_for(lambda: os.path.exists(path), "the store")
    store = sqlite3.connect(path, timeout=10)
    try:
        with store:
            for sql, args in statements:
                store.execute(sql, args)
    finally:
        store.close()


def service_record(name):
    """A service's stored record with every text the store requires."""
    fields = dict.fromkeys(("address", "version", "ports", "parent", "registrar", "registered",
                            "expires", "cdn", "tags", "notes"), "")
    fields["name"] = name
    return json.dumps(fields)


def expect_focused(session, test, wanted, what):
    """The focus on a control whose description passes `test`, within the window."""
    try:
        session.wait_for(lambda: test(focused_name(session)), "", 10)
    except bridge.Failure:
        raise bridge.Failure(f"after {what} the focus is on {focused_name(session)}, not on "
                             f"{wanted}") from None
    box = bridge.focused(session).queryComponent().getExtents(0)
    frame = session.app.getChildAtIndex(0).queryComponent().getExtents(0)
    if box.y < frame.y or box.y + box.height > frame.y + frame.height:
        raise bridge.Failure(f"after {what} the focused {focused_name(session)} is out of sight")


def a_cell_of(record):
    """The focus on a cell of the record's row (its name cell, which names it)."""
    return lambda name: name.startswith("table cell '") and record in name


# --- each page: its hidden records written, its hidden list shown, one restored ---------------

def servers(session, hidden):
    """web-001 and web-002 active, then the hidden ones, web-003 on."""
    bridge.write_servers(session, 2 + len(hidden), hidden=range(3, 3 + len(hidden)))
    bridge.show_stored_servers(session, 2)
    session.press("push button", f"Hidden ({len(hidden)})")
    return lambda: session.find("push button", f"Hidden ({len(hidden) - 1})", required=False)


def sites(session, hidden):
    write(session, *[("INSERT INTO sites (name, url, archived_at) VALUES (?, ?, ?)",
                      (name, f"https://{name}.example", "2026-01-01 00:00:00"))
                     for name in hidden])
    session.go_to("Sites")
    # The page reads the store again on a search: one letter typed and taken back.
    session.type_into(session.find("text", "Search sites"), "o")
    session.key(0xFF08)  # Backspace
    session.press("push button", session.wait_for(
        lambda: session.find("push button", f"Hidden ({len(hidden)})", required=False),
        "the hidden sites counted").name)
    return lambda: session.find("push button", f"Hidden ({len(hidden) - 1})", required=False)


def services(session, hidden):
    write(session, ("INSERT INTO operational_inventory (kind, data) VALUES (0, ?)",
                    (service_record("live-api"),)),
          *[("INSERT INTO operational_inventory (kind, data, hidden) VALUES (0, ?, 1)",
             (service_record(name),)) for name in hidden])
    session.go_to("Services")
    click(session, session.find("combo box", "Record visibility"))
    session.wait_for(lambda: session.find("list item", "Hidden records", required=False),
                     "the visibility choices")
    session.keys(bridge.DOWN, bridge.DOWN, bridge.RETURN)
    return lambda: session.find("combo box", "Record visibility").description == "Active records"


def businesses(session, hidden):
    write(session, ("INSERT INTO businesses (name) VALUES ('Live Co')", ()),
          *[("INSERT INTO businesses (name, archived_at) VALUES (?, '2026-01-01 00:00:00')",
             (name,)) for name in hidden])
    session.go_to("Businesses")
    box = session.find("check box", "Show hidden businesses")
    session.act(box)
    session.wait_for(lambda: "checked" in bridge.state_names(box), "the hidden businesses")
    return lambda: "checked" not in bridge.state_names(box)


def restore_from_its_row(session, record):
    # A click, as a sighted user gives it, takes the focus onto the button first.
    click(session, session.wait_for(lambda: session.find("push button", f"Restore {record}",
                                                         required=False), "the hidden row"))


def act_on_restore(session, record):
    """A screen reader's Press on the row's Restore, the focus left where it was."""
    session.act(session.wait_for(lambda: session.find("push button", f"Restore {record}",
                                                      required=False), "the hidden row"))


def restore_business(session, record):
    """The hidden business opened from its row, restored from its panel."""
    opener = session.wait_for(lambda: next(
        (n for n in session.find_all("push button") if n.name.endswith(record) and
         not n.name.startswith("Restore")), None), "the hidden business's row")
    click(session, opener)
    click(session, session.wait_for(lambda: session.find("push button", "Restore business",
                                                         required=False), "its panel"))


# Each page, its two hidden records (neither name inside the other), the first one restored.
PAGES = [("Servers", servers, restore_from_its_row, ("web-003", "web-004")),
         ("Sites", sites, restore_from_its_row, ("old-shop", "old-wiki")),
         ("Services", services, restore_from_its_row, ("old-api", "gone-api")),
         ("Businesses", businesses, restore_business, ("Old Co", "Gone Co"))]


def restore_case(page, show_hidden, restore, names, last):
    """One page's case: the last hidden record restored, or the first of two."""
    def case(session):
        hidden = names[:1] if last else names
        back_in_active_list = show_hidden(session, hidden)
        restore(session, names[0])
        if last:
            session.wait_for(back_in_active_list, "the page back on its active list")
            expect_focused(session, a_cell_of(names[0]), f"a cell of {names[0]}'s row",
                           f"the last hidden record restored on {page}")
        else:
            expect_focused(session, lambda name: names[1] in name and names[0] not in name,
                           f"a control of {names[1]}'s row",
                           f"one of two hidden records restored on {page}")
    case.__name__ = (f"on_{page.lower()}_"
                     f"{'the_last_hidden' if last else 'one_of_two_hidden'}_restored_takes_the_"
                     f"focus_to_{'its_row_in_the_active_list' if last else 'the_other_one'}")
    return case


def open_a_server(session):
    bridge.write_servers(session, 3, hidden=(3,))
    bridge.show_stored_servers(session, 2)
    session.press("push button", "Edit web-001")
    return "Server name", "web-001", "Add server"


def open_a_site(session):
    write(session, ("INSERT INTO sites (name, url) VALUES ('docs', 'https://docs.example')", ()),
          ("INSERT INTO sites (name, url, archived_at) VALUES"
           " ('old-shop', 'https://old.example', '2026-01-01 00:00:00')", ()))
    session.go_to("Sites")
    session.type_into(session.find("text", "Search sites"), "o")
    session.key(0xFF08)  # Backspace
    session.press("push button", session.wait_for(
        lambda: session.find("push button", "Edit docs", required=False), "the site listed").name)
    return "Site name", "docs", "Add site"


def hidden_switch_case(page, open_record):
    """Hidden (1) with a record open and edited: the editor still shows it, as typed, and the
    focus stays on the switch, now Back to active; back on the active list, the same holds."""
    def case(session):
        field_name, record, new_title = open_record(session)
        field = session.wait_for(lambda: session.find("text", field_name, required=False),
                                 f"{record} open")
        session.type_into(field, "-edited")
        for switch, then in (("Hidden (1)", "Back to active"), ("Back to active", "Hidden (1)")):
            click(session, session.find("push button", switch))
            expect_focused(session, lambda name, then=then: name == f"push button {then!r}",
                           then, f"{switch} with {record} open on {page}")
            shown = session.find("text", field_name).queryText().getText(0, -1)
            if shown != f"{record}-edited":
                raise bridge.Failure(f"after {switch} the editor shows {shown!r}, not "
                                     f"{record} as it was edited")
            if any(session.find(role, new_title, required=False)
                   for role in ("push button", "label", "heading")):
                raise bridge.Failure(f"after {switch} the editor turned into {new_title!r}")
    case.__name__ = f"on_{page.lower()}_the_hidden_list_keeps_the_record_open_in_the_editor"
    return case


CASES = [restore_case(page, show, restore, names, last)
         for page, show, restore, names in PAGES for last in (True, False)]
# The last one restored by a screen reader's action, from a focus outside the list: the page
# itself takes the keyboard to the restored row.
CASES += [restore_case(page + "_by_its_action", show, act_on_restore, names, True)
          for page, show, _, names in PAGES[:3]]
CASES += [hidden_switch_case("Servers", open_a_server), hidden_switch_case("Sites", open_a_site)]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
