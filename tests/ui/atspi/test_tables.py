#!/usr/bin/python3
"""Every table of the window is a table to a screen reader: the table role with its row and
column counts, its header cells, each cell with its row and column and named with its row's
record; one Tab enters it and one leaves it, and the arrow keys move inside it."""

import json
import os
import sqlite3
import sys

import bridge
from bridge import DOWN, TAB, UP

LEFT = 0xFF51
RIGHT = 0xFF53
HOME = 0xFF50
END = 0xFF57


def show_work_table(session):
    box = session.find("check box", "Table view")
    if "checked" not in bridge.state_names(box):
        session.act(box, "Toggle")


# Each table: its page, its name, the first captions of its header row, the field the focus
# starts in before it (None: the page's sidebar entry), whether its header row takes the focus
# (its columns sort), and what else its page needs to show it. The demo workspace fills them.
TABLES = [
    ("Servers", "Servers", ["NAME", "IP ADDRESS", "ENVIRONMENT"], "Search servers", True, None),
    ("Sites", "Sites", ["NAME", "URL"], "Search sites", True, None),
    ("Services", "Services", ["Service", "Hosting servers"], "Search inventory", True, None),
    ("Domains", "Domains", ["Domain", "Origin servers"], "Search inventory", True, None),
    ("Businesses", "Businesses", ["Business", "Tags"], "Search businesses", True, None),
    ("Work", "Work items", ["Title", "Type", "Owner"], "Search work", True, show_work_table),
    ("Projects", "Projects", ["PROJECT", "DESC"], None, False, None),
    ("Operations", "Operations", ["PUBLISH@", "MEDIA"], None, False, None),
    ("Due", "Due", ["Date", "Due", "What", "Record"], None, False, None),
]


def sidebar_entry(session, page):
    # The Due entry says how many rows are overdue after its name.
    return session.find_starting("page tab", page)


def go_to(session, page):
    session.act(sidebar_entry(session, page), "Press")
    session.wait_for(lambda: session.shown_page() == page, f"the page {page} to be shown")
    session.quiet(0.4)


def inside(node, table):
    for _ in range(12):
        if node is None:
            return False
        if node == table:
            return True
        node = node.parent
    return False


def check_structure(session, page, table, headers):
    """The counts, the header row and a cell's place and name, as the table reports them."""
    problems = []
    grid = table.queryTable()
    rows, columns = grid.nRows, grid.nColumns
    if rows < 1 or columns < 2:
        return [f"{page}: the table has {rows} rows and {columns} columns"]
    if page == "Servers":
        # The rows out of sight count too: as many as the header's "N SERVERS" says.
        listed = next(int(n.name.split()[0]) for n in session.find_all("label")
                      if n.name.endswith(" SERVERS"))
        if rows != listed:
            problems.append(f"{page}: the table has {rows} rows for {listed} servers")
    # A sortable header says its sort after its caption ("NAME, sorted ascending").
    captions = [header.name.split(",")[0] if header else None
                for header in (grid.getColumnHeader(c) for c in range(columns))]
    if captions[:len(headers)] != headers:
        problems.append(f"{page}: the column headers are {captions}, not {headers}...")
    header_cells = session.find_all("table column header", root=table)
    if len(header_cells) != columns:
        problems.append(f"{page}: {len(header_cells)} column header cells for {columns} columns")
    # Each cell of the last row in sight, by its place: the table and the cell agree on it.
    last = min(rows, 3) - 1
    row_node = None
    for column in range(columns):
        cell = grid.getAccessibleAt(last, column)
        if cell is None:
            problems.append(f"{page}: no cell at row {last}, column {column}")
            continue
        if cell.getRoleName() != "table cell":
            problems.append(f"{page}: the cell at {last}, {column} is a {cell.getRoleName()}")
        ok, row, col, row_span, col_span, _ = grid.getRowColumnExtentsAtIndex(
            last * columns + column)
        if not ok or (row, col, row_span, col_span) != (last, column, 1, 1):
            problems.append(f"{page}: the cell at {last}, {column} says it is at {row}, {col} "
                            f"spanning {row_span} x {col_span}")
        parent = cell.parent
        if parent.getRoleName() != "table row":
            problems.append(f"{page}: the cell at {last}, {column} is in a {parent.getRoleName()}")
            continue
        row_node = row_node or parent
        if parent != row_node:
            problems.append(f"{page}: the cells of row {last} are in different rows")
        record = row_node.name if page != "Due" else row_node.name.split(", ")[2]
        if record not in cell.name:
            problems.append(f"{page}: the cell at {last}, {column} is named {cell.name!r}, "
                            f"without its record {record!r}")
    return problems


def focused_cell(session, table):
    node = session.focused
    if node is None or not inside(node, table):
        return None
    grid = table.queryTable()
    # The rows in sight are the first ones here: the table has made no others.
    for row in range(min(grid.nRows, 30)):
        for column in range(grid.nColumns):
            if grid.getAccessibleAt(row, column) == node:
                return row, column
    return node.name


def in_header(session):
    node = session.focused
    return node is not None and "table column header" in (node.getRoleName(),
                                                           node.parent.getRoleName())


def check_keys(session, page, table, before, header_stops):
    """One Tab in, one Tab out, Shift+Tab the same way back; the arrows inside."""
    problems = []
    start = session.find("text", before) if before else sidebar_entry(session, page)
    session.act(start, "SetFocus")
    session.wait_for(lambda: session.focus_is(start.getRoleName(), start.name),
                     f"the focus in front of the {page} table")
    # The stops before the table, then one Tab enters it.
    for _ in range(40):
        session.keys(TAB)
        if inside(session.focused, table):
            break
    else:
        return [f"{page}: Tab never reached the table"]
    entered = focused_cell(session, table)
    if entered != (0, 0):
        problems.append(f"{page}: Tab entered the table at {entered} "
                        f"({bridge.describe(session.focused)}), not at its first cell")
    session.keys(TAB)
    if inside(session.focused, table):
        problems.append(f"{page}: a second Tab stayed in the table, on "
                        f"{bridge.describe(session.focused)}")
    session.keys(TAB, shift=True)
    if focused_cell(session, table) != (0, 0):
        problems.append(f"{page}: Shift+Tab came back to {bridge.describe(session.focused)}, "
                        "not to the cell the table was left on")
    rows = table.queryTable().nRows
    moves = [("Right", RIGHT, (0, 1)), ("Left", LEFT, (0, 0)), ("End", END, None),
             ("Home", HOME, (0, 0))]
    if rows > 1:
        moves += [("Down", DOWN, (1, 0)), ("Right", RIGHT, (1, 1)), ("Up", UP, (0, 1)),
                  ("Left", LEFT, (0, 0))]
    # Above the first row: the header row where its columns sort, else nothing.
    moves += [("Up", UP, "header"), ("Down", DOWN, (0, 0))] if header_stops else \
        [("Up", UP, (0, 0))]
    for name, key, place in moves:
        session.keys(key)
        at = "header" if in_header(session) else focused_cell(session, table)
        if place is not None and at != place:
            problems.append(f"{page}: after {name} the focus is at {at} "
                            f"({bridge.describe(session.focused)}), not at {place}")
    session.keys(TAB, shift=True)
    if inside(session.focused, table):
        problems.append(f"{page}: Shift+Tab stayed in the table, on "
                        f"{bridge.describe(session.focused)}")
    return problems


def every_table_is_a_table(session):
    session.go_to("Settings")
    session.press("push button", "Open demo")
    session.settle(2)
    problems = []
    for page, name, headers, before, header_stops, show in TABLES:
        go_to(session, page)
        if show:
            show(session)
        session.quiet(0.5)
        table = session.find("table", name, required=False)
        if table is None:
            near = sorted({bridge.describe(n) for n in session.find_all("table")})
            problems.append(f"{page}: no table {name!r} in sight (tables: {near})")
            continue
        problems += check_structure(session, page, table, headers)
        problems += check_keys(session, page, table, before, header_stops)
    if problems:
        raise bridge.Failure("\n  ".join(problems))


# The tables whose page holds one chosen record, opened from its row: the page, the table, what
# else the page needs to show it, and whether the table stays in sight when a record opens (the
# Work table gives way to the editor: its rows are made anew, selected or not, when it is shown
# again, so there is no change of theirs to hear).
def add_a_business(session):
    # The demo lists one business: a second one to move the selection to.
    session.press("push button", "New business")
    session.type_into(session.find("text", "Business name"), "Aster Row Bakery")
    session.press("push button", "Save business")
    # The demo is a store of its own: the table shows what it holds.
    session.wait_for(lambda: 1 in list_rows(session, "Businesses"), "the business stored")
    session.press("push button", "Close")


CHOOSING_TABLES = [
    ("Businesses", "Businesses", add_a_business, True),
    ("Work", "Work items", show_work_table, False),
]


def selected(node):
    return "selected" in bridge.state_names(node)


def list_rows(session, name):
    """The rows in sight below the header of the table of that name, by their place in the list
    (opening a record lays the page out again: the table is found anew each time)."""
    table = session.find("table", name, required=False)
    if table is None:
        return {}
    grid = table.queryTable()
    rows = {}
    for index in range(min(grid.nRows, 30)):
        cell = grid.getAccessibleAt(index, 0)
        if cell is not None:
            rows[index] = cell.parent
    return rows


def row_is_selected(session, name, index):
    row = list_rows(session, name).get(index)
    return row is not None and selected(row)


def open_from_row(session, row):
    buttons = session.find_all("push button", root=row)
    if not buttons:
        raise bridge.Failure(f"{bridge.describe(row)} has no button to open its record")
    session.act(buttons[0])


def the_chosen_record_is_the_selected_row(session):
    """Opening a row's record makes that row the selected one, and only it; opening another
    moves the selection, and a screen reader hears both rows change."""
    changes = []

    def on_selected(event):
        try:
            changes.append((event.source.name, event.detail1))
        except Exception:
            pass

    session.pyatspi.Registry.registerEventListener(on_selected, "object:state-changed:selected")
    session.go_to("Settings")
    session.press("push button", "Open demo")
    session.settle(2)
    problems = []
    for page, name, show, stays in CHOOSING_TABLES:
        go_to(session, page)
        if show:
            show(session)
        session.quiet(0.5)
        rows = list_rows(session, name)
        if 0 not in rows or 1 not in rows:
            grid = session.find("table", name).queryTable()
            problems.append(f"{page}: rows {sorted(rows)} in sight of {grid.nRows}, the first two needed")
            continue
        first, second = rows[0].name, rows[1].name
        open_from_row(session, rows[0])
        if show and not stays:
            show(session)
        session.wait_for(lambda: row_is_selected(session, name, 0),
                         f"the row {first!r} selected on {page}")
        del changes[:]
        open_from_row(session, list_rows(session, name)[1])
        if show and not stays:
            show(session)
        session.wait_for(lambda: row_is_selected(session, name, 1),
                         f"the row {second!r} selected on {page}")
        session.settle(0.5)
        now = list_rows(session, name)
        chosen = [row.name for row in now.values() if selected(row)]
        if chosen != [second]:
            problems.append(f"{page}: the selected rows are {chosen}, not [{second!r}]")
        if "selectable" not in bridge.state_names(now[0]):
            problems.append(f"{page}: the row {first!r} is not selectable")
        grid = session.find("table", name).queryTable()
        if not grid.isRowSelected(1) or grid.isRowSelected(0):
            problems.append(f"{page}: the table does not say its second row is the selected one")
        for row_name, on in ((second, 1), (first, 0)) if stays else ():
            if (row_name, on) not in changes:
                problems.append(f"{page}: no selected change to {on} for {row_name!r} "
                                f"(heard {changes})")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


def details(name):
    """A service's stored record, every text the store requires present."""
    fields = dict.fromkeys(("address", "version", "ports", "parent", "registrar", "registered",
                            "expires", "cdn", "tags", "notes"), "")
    fields["name"] = name
    return json.dumps(fields)


def what_another_program_writes_is_read_whole(session):
    """Rows another program writes reach the tables at the watch's next look, and are read
    whole: on Due the first entry never verified says where they begin, after the dated row;
    on Sites a hidden site's cell says to restore the site before editing it."""
    with sqlite3.connect(os.path.join(session.data_dir, "norva.db"), timeout=5) as store:
        for index in range(3):
            store.execute("INSERT INTO operational_inventory (kind, data) VALUES (0, ?)",
                          (details(f"imported-{index}"),))
        store.execute("INSERT INTO work_items (title, kind, status, priority, due_at) "
                      "VALUES ('Renew the certificate', 'task', 'planned', 'P1', "
                      "date('now', 'localtime', '+2 days'))")
        store.execute("INSERT INTO sites (name, url, archived_at) "
                      "VALUES ('Old intranet', 'https://intranet.example', CURRENT_TIMESTAMP)")
    go_to(session, "Due")
    session.wait_for(lambda: len(list_rows(session, "Due")) >= 4, "the rows written elsewhere")
    rows = list_rows(session, "Due")
    problems = []
    if not rows[0].name.endswith("Renew the certificate, 2 days left"):
        problems.append(f"Due: the dated row is not first, {rows[0].name!r} is")
    if rows[1].description != "First of 3 never verified":
        problems.append(f"Due: the first entry never verified says {rows[1].description!r}")
    if rows[2].description:
        problems.append(f"Due: a later entry says {rows[2].description!r}")
    go_to(session, "Sites")
    session.press("push button", "Hidden (1)")
    name = "Old intranet, URL: https://intranet.example"
    session.wait_for(lambda: session.find("table cell", name, required=False),
                     "the hidden site's row")
    cell = session.find("table cell", name)
    if cell.description != "Press Space to copy. Restore the site to edit it.":
        problems.append(f"Sites: a hidden site's cell says {cell.description!r}")
    if problems:
        raise bridge.Failure("\n  ".join(problems))


if __name__ == "__main__":
    sys.exit(bridge.run([every_table_is_a_table, the_chosen_record_is_the_selected_row,
                         what_another_program_writes_is_read_whole]))
