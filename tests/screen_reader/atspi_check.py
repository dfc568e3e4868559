"""atspi_check.py: velmora's main dialog as the accessibility bus shows it, checked, and a spin step done through an action as an assistive tool would.

    /usr/bin/python3 atspi_check.py PID tree     checks the application's name, roles, names and the spin bars' actions
    /usr/bin/python3 atspi_check.py PID step     presses Increase on the Reverse Power spin bar
    /usr/bin/python3 atspi_check.py PID blocked  with the About box open: writes into the main dialog, every
                                                 way the bus offers, and checks that nothing changed and
                                                 that each write that answers was answered as refused
    /usr/bin/python3 atspi_check.py PID hostile  requests no screen reader sends but any client may: a range
                                                 of every offset, an insert longer than its text, writes
                                                 into the read-only result; checks the answers, and that
                                                 the window stays responsive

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
    # Each write, and whether it answers (a setting of a value answers
    # nothing); a refused one must answer False, so that the tool can tell.
    writes = [
        ("SetTextContents", True, lambda: editable.setTextContents("999")),
        ("InsertText", True, lambda: editable.insertText(0, "9", 1)),
        ("DeleteText", True, lambda: editable.deleteText(0, 2)),
        ("CutText", True, lambda: editable.cutText(0, 2)),
        ("PasteText", True, lambda: (editable.copyText(0, 3), editable.pasteText(0))[1]),
    ]
    for part in walk(main):
        for i, name in enumerate(actions(part)):
            writes.append(("%s on %s %r" % (name, part.getRoleName(), part.name), True,
                           lambda part=part, i=i: part.queryAction().doAction(i)))
        value = values(part)
        if value is not None:
            writes.append(("Value on %s %r" % (part.getRoleName(), part.name), False,
                           lambda value=value: setattr(value, "currentValue", value.maximumValue)))
    before = texts(main)
    failures = 0
    for name, answers, write in writes:
        answer = write()
        time.sleep(0.1)
        after = texts(main)
        if after != before:
            print("CHANGED by %s: %s" % (name, after))
            failures += 1
            before = after
        elif answers and answer is not False:
            print("ANSWERED %r, unchanged, by %s" % (answer, name))
            failures += 1
        else:
            print("ok: refused: %s" % name)
    return failures


def timed(call, limit=5.0):
    """What a call answers and whether it answered within the limit; the
    window is frozen for as long as the call takes."""
    started = time.monotonic()
    try:
        answer = call()
    except Exception as error:  # a call the bus gave up on
        answer = error
    return answer, time.monotonic() - started <= limit


def check_hostile(main):
    """Requests any client may send: each must be answered truly, at once."""
    failures = 0

    def expect(what, got, wanted, in_time=True):
        nonlocal failures
        if got == wanted and in_time:
            print("ok: %s: %r" % (what, got))
        else:
            print("WRONG: %s: %r%s, not %r" % (what, got, "" if in_time else " (too late)", wanted))
            failures += 1

    field = find(main, "text", "Forward Power")
    text, editable = field.queryText(), field.queryEditableText()
    kept = text.getText(0, -1)
    # An insert whose length is longer than its text: only the text goes in.
    editable.setTextContents("")
    expect("insertText(0, '1', length 20) answers", editable.insertText(0, "1", 20), True)
    expect("and leaves", text.getText(0, -1), "1")
    expect("insertText(1, '234', length 2) answers", editable.insertText(1, "234", 2), True)
    expect("and leaves", text.getText(0, -1), "123")

    result = find(main, "text", "Result")
    shown = result.queryText().getText(0, -1)
    read_only = result.queryEditableText()
    for name, write in [("setTextContents", lambda: read_only.setTextContents("Fwd: 1")),
                        ("insertText", lambda: read_only.insertText(0, "1", 1)),
                        ("deleteText", lambda: read_only.deleteText(0, -1)),
                        ("cutText", lambda: read_only.cutText(0, -1)),
                        ("pasteText", lambda: read_only.pasteText(0))]:
        expect("%s on the read-only result answers" % name, write(), False)
    expect("the result after them", result.queryText().getText(0, -1), shown)

    # Last, as a window that walks every offset stays frozen for hours.
    whole = text.getRangeExtents(0, 3, pyatspi.DESKTOP_COORDS)
    for start, end in [(-2 ** 31, 2 ** 31 - 1), (0, 2 ** 31 - 1), (-2 ** 31, -1)]:
        extents, in_time = timed(lambda: text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS))
        expect("the extents of offsets %d to %d" % (start, end), extents, whole, in_time)
    every, in_time = timed(lambda: text.getText(-2 ** 31, 2 ** 31 - 1))
    expect("the text of offsets -2^31 to 2^31-1", every, "123", in_time)
    editable.setTextContents(kept)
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
    if what == "hostile":
        sys.exit(1 if check_hostile(dialog) else 0)
    bar = find(dialog, "scroll bar", "Step Reverse Power")
    if bar is None:
        sys.exit("no Step Reverse Power scroll bar")
    action = bar.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("step: Increase on Reverse Power: %s" % action.doAction(names.index("Increase")))


if __name__ == "__main__":
    main()
