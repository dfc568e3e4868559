"""atspi_check.py: velmora's main dialog as the accessibility bus shows it, checked, and a spin step done through an action as an assistive tool would.

    /usr/bin/python3 atspi_check.py PID tree     checks the application's name, roles, names and the spin bars' actions
    /usr/bin/python3 atspi_check.py PID step     presses Increase on the Reverse Power spin bar
    /usr/bin/python3 atspi_check.py PID blocked  with the About box open: writes into the main dialog, every
                                                 way the bus offers, and checks that nothing changed

Prints what it found; exits 1 when something is not as it should be.
"""
import sys
import time

import pyatspi


def application(pid):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit("no application of process %d on the accessibility bus" % pid)


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def values(accessible):
    try:
        return accessible.queryValue()
    except NotImplementedError:
        return None


def find(main, role, name):
    return next((a for a in walk(main) if a.getRoleName() == role and a.name == name), None)


def check_tree(main):
    failures = 0
    expected = [
        ("dialog", "Velmora", None),
        ("text", "Forward Power", None),
        ("text", "Reverse Power", None),
        ("text", "Result", None),
        ("push button", "Calculate", None),
        ("push button", "Close", None),
        ("scroll bar", "Step Forward Power", ["Increase", "Decrease"]),
        ("scroll bar", "Step Reverse Power", ["Increase", "Decrease"]),
    ]
    for role, name, wanted_actions in expected:
        found = main if (role, name) == ("dialog", "Velmora") and main.getRoleName() == role else find(main, role, name)
        if found is None:
            print("MISSING: %s %r" % (role, name))
            failures += 1
            continue
        line = "%s %r" % (role, name)
        if wanted_actions is not None:
            line += " actions %s" % actions(found)
            if actions(found) != wanted_actions:
                print("WRONG ACTIONS: " + line)
                failures += 1
                continue
        print("ok: " + line)
    names = [a.name for a in walk(main) if a.name]
    shared = sorted({n for n in names if names.count(n) > 1})
    if shared:
        print("SHARED NAMES: %s" % shared)
        failures += 1
    else:
        print("ok: no two share a name")
    images = [a for a in walk(main) if a.getRoleName() in ("image", "icon")]
    if images:
        print("DECORATION SHOWN: %s" % [(a.getRoleName(), a.name) for a in images])
        failures += 1
    return failures


def texts(main):
    return {name: find(main, "text", name).queryText().getText(0, -1) for name in ("Forward Power", "Reverse Power", "Result")}


def check_blocked(main):
    """Every write the bus offers, into a dialog that takes no input."""
    field = find(main, "text", "Forward Power")
    editable = field.queryEditableText()
    writes = [
        ("SetTextContents", lambda: editable.setTextContents("999")),
        ("InsertText", lambda: editable.insertText(0, "9", 1)),
        ("DeleteText", lambda: editable.deleteText(0, 2)),
        ("CutText", lambda: editable.cutText(0, 2)),
        ("PasteText", lambda: (editable.copyText(0, 3), editable.pasteText(0))),
    ]
    for part in walk(main):
        for i, name in enumerate(actions(part)):
            writes.append(("%s on %s %r" % (name, part.getRoleName(), part.name),
                           lambda part=part, i=i: part.queryAction().doAction(i)))
        value = values(part)
        if value is not None:
            writes.append(("Value on %s %r" % (part.getRoleName(), part.name),
                           lambda value=value: setattr(value, "currentValue", value.maximumValue)))
    before = texts(main)
    failures = 0
    for name, write in writes:
        write()
        time.sleep(0.1)
        after = texts(main)
        if after != before:
            print("CHANGED by %s: %s" % (name, after))
            failures += 1
            before = after
        else:
            print("ok: refused: %s" % name)
    return failures


def main():
    pid, what = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    dialog = next((w for w in app if w is not None and w.name == "Velmora"), None)
    if dialog is None:
        sys.exit("no window named Velmora")
    if what == "tree":
        # Screen readers call the application, and title their settings
        # for it, by this name.
        named = app.name == "Velmora"
        print(("ok: " if named else "WRONG NAME: ") + "application %r" % app.name)
        sys.exit(1 if check_tree(dialog) or not named else 0)
    if what == "blocked":
        sys.exit(1 if check_blocked(dialog) else 0)
    bar = find(dialog, "scroll bar", "Step Reverse Power")
    if bar is None:
        sys.exit("no Step Reverse Power scroll bar")
    action = bar.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("step: Increase on Reverse Power: %s" % action.doAction(names.index("Increase")))


if __name__ == "__main__":
    main()
