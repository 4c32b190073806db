#!/usr/bin/python3
"""Prints the window's tree over the bridge, page by page (for writing the expected tables)."""
import sys

import bridge


def dump(session):
    pages = sys.argv[2:] or ["Servers"]
    if pages[0] == "demo":
        pages = pages[1:]
        session.go_to("Settings")
        session.press("push button", "Open demo")
        session.settle(2)
    for page in pages:
        if page.startswith("press:"):
            role, name = page[6:].split("=", 1)
            session.press(role, name)
            session.settle(1)
        else:
            session.go_to(page)
            session.settle(1)
        print("=====", page)
        for node in session.nodes():
            depth = 0
            up = node
            while up is not None and up != session.app and depth < 40:
                up = up.parent
                depth += 1
            print("  " * depth + f"{node.getRoleName()} {node.name!r} "
                  f"{sorted(bridge.state_names(node))} {bridge.action_names(node)}")


if __name__ == "__main__":
    dump.__name__ = "dump"
    sys.exit(bridge.run([dump]))
