#!/usr/bin/python3
"""Uses the running program as a screen reader does, over AT-SPI: finds the calculator's
controls by role and name, fills in the entries, presses the buttons through their actions and
reads what the program shows.

    screen_reader.py PROGRAM_NAME

The program must already run on the AT-SPI bus of the current D-Bus session, showing its
calculator window. Prints what it does; exits non-zero at the first thing that does not hold."""
import sys
import time

import pyatspi

PATIENCE = 30
MESSAGE_BOX = ("alert", "dialog")  # seconds before something that has not happened counts as never happening


def fail(message):
    print(f"FAIL [screen_reader]: {message}", file=sys.stderr)
    sys.exit(1)


def log(message):
    print(f"[screen_reader] {message}", flush=True)


def wait_for(description, find):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object that went away while we looked: look again
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(f"timed out after {PATIENCE}s waiting for {description}")


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def application(name):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == name:
            return candidate
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def find(within, role, name):
    for accessible in descendants(within):
        if accessible.getRoleName() == role and accessible.name == name and showing(accessible):
            return accessible
    return None


def window(app, roles, name):
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.getRoleName() in roles and child.name == name \
                and showing(child):
            return child
    return None


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def expect_equal(what, actual, expected):
    if actual != expected:
        fail(f"{what}: got {actual!r}, expected {expected!r}")


def press(button):
    action = button.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "Press" not in names:
        fail(f"{button.name} offers no press action, only {names}")
    action.doAction(names.index("Press"))


def main():
    program = sys.argv[1]
    app = wait_for(f"{program} on the AT-SPI bus", lambda: application(program))
    calculator = wait_for("the calculator window", lambda: window(app, ("frame",), "Varrowen"))
    log("found the calculator window")

    buttons = {}
    for name, shortcut in (("Compute", "Return"), ("Clear", "Esc"), ("Help", "F1")):
        button = wait_for(f"the push button {name}", lambda n=name: find(calculator, "push button", n))
        action = button.queryAction()
        expect_equal(f"key binding of {name}", action.getKeyBinding(0), shortcut)
        buttons[name] = button
    log("found the push buttons Compute, Clear and Help, with their shortcuts")

    entries = {}
    for name in ("Reliability of first test", "Reliability of second test",
                 "Correlation between tests"):
        entries[name] = wait_for(f"the entry {name}", lambda n=name: find(calculator, "text", n))
    heading = find(calculator, "text", "Varrowen")
    if heading is None:
        fail("the heading has no name")
    if find(calculator, "image", "Varrowen logo") is None:
        fail("the logo is not announced as an image with its name")

    for name, value in zip(entries, (".9", ".8", "-.6")):
        entries[name].queryEditableText().setTextContents(value)
    press(buttons["Compute"])
    result = wait_for("the result", lambda: find(calculator, "text", "Reliability of difference score"))
    wait_for("the result .9063", lambda: text_of(result) == ".9063")
    log("Compute through its action shows .9063 for .9, .8 and -.6")

    press(buttons["Clear"])
    wait_for("the result to be hidden",
             lambda: find(calculator, "text", "Reliability of difference score") is None)
    for name, entry in entries.items():
        expect_equal(f"{name} after Clear", text_of(entry), "")
    log("Clear through its action empties the entries and hides the result")

    press(buttons["Compute"])
    box = wait_for("a message box", lambda: window(app, MESSAGE_BOX, "Varrowen"))
    message = wait_for("the text of the message box", lambda: find(
        box, "label", "Please enter the Reliability of the first test"))
    log(f"Compute on empty entries is refused with '{message.name}'")
    press(wait_for("the OK button", lambda: find(box, "push button", "OK")))
    wait_for("the message box to close", lambda: window(app, MESSAGE_BOX, "Varrowen") is None)

    press(buttons["Help"])
    wait_for("the help window", lambda: window(app, ("frame",), "Pellmark Info"))
    log("Help through its action opens the help window")


if __name__ == "__main__":
    main()
