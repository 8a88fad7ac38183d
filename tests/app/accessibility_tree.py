"""Reads the running client's controls through the desktop accessibility bus, as a screen reader does.

Waits for the client on the bus, closes the message boxes of the start by pressing their OK button, then walks
both windows and prints every control with its role, name and description. Exit status 1 when a button, field,
box or choice has no name or is named by its object name; 2 when the client never appears on the bus.
"""
import os
import re
import sys
import time

import pyatspi

CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text", "spin button",
    "password text",
}
# Object names of the program's own controls: "BtnNext", "ComboLanguage", "EditKmDep", ...
OBJECT_NAME = re.compile(r"^(Btn|Combo|Edit|Spin|Check|Radio|Label|List|CB|Msk)[A-Z0-9]\w*$")


def client_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and "corvane" in (app.name or "").lower():
            return app
    return None


def role(node):
    try:
        return node.getRoleName()
    except Exception:  # the node went away while it was read
        return ""


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def is_inner_part(node):
    # The editor inside a box, a spinner's text and a tab bar's arrows are Qt's own parts.
    parent = node.parent
    return parent is not None and role(parent) in {"combo box", "spin button", "page tab list", "table"}


def press_ok_in_alerts(app):
    pressed = False
    for node in walk(app):
        if role(node) != "alert":
            continue
        for button in walk(node):
            if role(button) == "push button":
                action = button.queryAction()
                action.doAction(0)
                pressed = True
                break
    return pressed


def client_ended():
    # The script that starts the client gives its process number; a client that has ended will not appear.
    pid = os.environ.get("CLIENT_PID")
    return pid is not None and not os.path.exists(f"/proc/{pid}")


def main():
    app = None
    deadline = time.time() + 90
    while time.time() < deadline and not client_ended():
        app = client_app()
        if app is not None and app.childCount >= 2:
            break
        time.sleep(0.5)
    if app is None:
        print("the client did not appear on the accessibility bus")
        return 2
    # The start reports the demo's unreadable scans, one box at a time.
    quiet_since = time.time()
    while time.time() - quiet_since < 3 and time.time() < deadline:
        if press_ok_in_alerts(app):
            quiet_since = time.time()
        time.sleep(0.5)

    faults = []
    for node in walk(app):
        r = role(node)
        if r not in CONTROL_ROLES or is_inner_part(node):
            continue
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        print(f"{r}: {node.name!r} / {node.description!r}{'' if showing else ' (hidden)'}")
        if not showing:
            continue
        if not node.name.strip():
            faults.append(f"unnamed {r} (description {node.description!r})")
        elif OBJECT_NAME.match(node.name):
            faults.append(f"{r} named by its object name: {node.name}")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
