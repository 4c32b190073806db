#!/usr/bin/python3
"""The rows of a list are heard in the order they are shown: a screen reader walks a list's
children in the order the bridge gives them, so a list whose rows come back after a search is
cleared (or that is scrolled) must give them top to bottom, not in the order they were made.
Each list of the table is narrowed to one row in the middle and widened again."""

import os
import sqlite3
import sys

import bridge

# Titles that sort the same by any of the Work page's orders, each a search of its own.
TITLES = [f"Order check {letter}" for letter in "ABCDEFGH"]
# A title in the middle: narrowed to it, the rows before it and after it come back on clearing.
NARROWED = "Order check E"
BACKSPACE = 0xFF08  # the key's X keysym


def add_rows(session):
    """Work items and servers written into the store beside the window, as another program
    would."""
    path = os.path.join(session.data_dir, "norva.db")
    session.wait_for(lambda: os.path.exists(path), "the store")
    store = sqlite3.connect(path, timeout=10)
    try:
        with store:
            for position, title in enumerate(TITLES):
                store.execute("INSERT INTO work_items (title, kind, status, priority, position) "
                              "VALUES (?, 'task', 'inbox', 'P2', ?)", (title, position))
                store.execute("INSERT INTO server_records (name, purpose, ip_address, ports, "
                              "position) VALUES (?, 'order check', ?, '22', ?)",
                              (title, f"10.9.0.{position + 1}", position))
    finally:
        store.close()


def top(node):
    return node.queryComponent().getExtents(0).y  # 0: screen coordinates


def heard_and_shown(session, nodes):
    """The titles of `nodes` in tree order (as heard) and top to bottom (as shown)."""
    tops = [top(node) for node in nodes]
    if len(set(tops)) != len(tops):
        raise bridge.Failure(f"rows share a place on the screen: {tops}")
    heard = [title_of(node) for node in nodes]
    shown = [title_of(node) for _, node in sorted(zip(tops, nodes), key=lambda pair: pair[0])]
    return heard, shown


def plain(name):
    """A name without the direction isolates that names shown in the window carry."""
    return name.replace("\u2068", "").replace("\u2069", "")


def title_of(node):
    name = plain(node.name)
    return next((title for title in TITLES if title in name), name)


def card_nodes(session):
    cards = session.find("list", "Work items")
    return [n for n in session.find_all("list item", root=cards) if title_of(n) in TITLES]


def table_title_nodes(session):
    """Each row of the work table, named by its title."""
    return [n for n in session.find_all("table row") if plain(n.name) in TITLES]


def server_row_nodes(session):
    """Each server row by its Edit button ("Edit Order check A")."""
    return [n for n in session.find_all("push button") if n.name.startswith("Edit ") and
            title_of(n) in TITLES]


def search_and_clear(session, field, rows, what):
    """Narrows the list to one row by typing into its search field, then empties the field
    with Backspace; returns what is heard and shown once every row is back."""
    session.type_into(field, NARROWED)
    session.wait_for(lambda: len(rows()) == 1, f"the {what} narrowed to one row")
    for _ in NARROWED:
        session.key(BACKSPACE)
    session.wait_for(lambda: len(rows()) == len(TITLES), f"every {what} row back")
    session.settle(0.5)
    return heard_and_shown(session, rows())



def check_order(heard, shown, what):
    if heard != shown:
        raise bridge.Failure(f"the {what} is heard as {heard}\n  but shown as {shown}")


def set_table_view(session, on):
    box = session.find("check box", "Table view")
    if ("checked" in bridge.state_names(box)) != on:
        session.act(box)
    session.wait_for(lambda: ("checked" in bridge.state_names(
        session.find("check box", "Table view"))) == on, "the Table view switch")


# Each list: what it is, its page, the name of its search field, its rows in sight, and how
# the page is set up to show it (None: as it opens).
LISTS = [
    ("work table", "Work", "Search work", table_title_nodes, lambda s: set_table_view(s, True)),
    ("card list", "Work", "Search work", card_nodes, lambda s: set_table_view(s, False)),
    ("server grid", "Servers", "Search servers", server_row_nodes, None),
]


def rows_are_heard_in_the_order_shown_after_a_search_is_cleared(session):
    add_rows(session)
    # A page reads the store again on its search, so the first narrowing also brings the rows
    # written beside it.
    for what, page, field_name, rows, set_up in LISTS:
        session.go_to(page)
        if set_up:
            set_up(session)
        field = session.find("text", field_name)
        check_order(*search_and_clear(session, field, lambda: rows(session), what),
                    f"{what} after the search was cleared")


CASES = [rows_are_heard_in_the_order_shown_after_a_search_is_cleared]

if __name__ == "__main__":
    sys.exit(bridge.run(CASES))
