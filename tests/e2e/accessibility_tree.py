#!/usr/bin/python3
"""Prints the accessibility tree of the application named argv[1] as AT-SPI
shows it, one node a line: depth, role, name, description, and the actions
the node offers, space-separated. With --press NAME after it, instead does
the Press action of the node named NAME, as a screen reader's user does.
Waits up to ten seconds for the application to appear on the bus."""
import sys
import time

import pyatspi


def find(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    sys.exit(f"no application {name!r} on the accessibility bus")


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def nodes(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from nodes(child, depth + 1)


application = find(sys.argv[1])
if sys.argv[2:3] == ["--press"]:
    for _, node in nodes(application):
        if node.name == sys.argv[3] and "Press" in actions(node):
            node.queryAction().doAction(actions(node).index("Press"))
            sys.exit(0)
    sys.exit(f"no node {sys.argv[3]!r} that can be pressed")
for depth, node in nodes(application):
    print(f"{depth}\t{node.getRoleName()}\t{node.name}\t{node.description}\t{' '.join(actions(node))}")
