#!/usr/bin/python3
"""Prints the accessibility tree of the application named argv[1] as AT-SPI
shows it, one node a line: depth, role, name, description. Waits up to ten
seconds for the application to appear on the bus."""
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


def walk(node, depth):
    print(f"{depth}\t{node.getRoleName()}\t{node.name}\t{node.description}")
    for child in node:
        if child is not None:
            walk(child, depth + 1)


walk(find(sys.argv[1]), 0)
