#!/usr/bin/python3
"""Finds the program's controls over the accessibility bus, as a screen reader does.

  ui.py find [options] NAME        prints "X Y WIDTH HEIGHT" (screen pixels) of the
                                   first showing control of that accessible name or text
  ui.py gone [options] NAME        succeeds once no such control is showing
  ui.py text [options] NAME        prints the text held by that control (a text box)
  ui.py row [options] NAME         prints "X Y WIDTH HEIGHT NAME" of each showing push
                                   button in the lowest row inside the control NAME
  ui.py names [options]            prints role and name of every showing control

Options: --window TITLE (only inside that window), --role ROLE (for example
"push button", "check box", "label"; the items of a list or table are looked at
only when their role, "list item" or "table cell", is given), --enabled (only an enabled
control), --checked (only a checked one), --focused (only the one with the
keyboard focus), --expect TEXT (text: look until the
control holds exactly that text), --wait SECONDS (how long to look; default 10). find and gone look again until the answer appears or time runs out.

Only names, roles and states are read, one property at a time (reading all
properties of one of Qt's objects at once can end the program).
"""
import argparse
import sys
import time

import pyatspi

APP = "fudemaru4"


def showing(acc):
    try:
        s = acc.getState()
    except Exception:
        return False
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def windows(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != APP:
            continue
        for j in range(app.childCount):
            w = app.getChildAtIndex(j)
            if w is not None and (title is None or w.name == title) and showing(w):
                yield w


# containers whose many items cost one question over the bus each: looked into
# only for the role of their items
ITEMS = {"table": "table cell", "tree table": "table cell", "list": "list item"}


def controls(acc, role=None):
    """The showing controls below acc, depth first (hidden branches are skipped,
    and the items of lists and tables unless their role is asked for)."""
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is None or not showing(c):
            continue
        yield c
        item = ITEMS.get(c.getRoleName())
        if item is None or item == role:
            yield from controls(c, role)


def matches(args):
    for w in windows(args.window):
        for c in controls(w, args.role):
            if args.name is not None and c.name != args.name:
                continue
            if args.role and c.getRoleName() != args.role:
                continue
            s = c.getState()
            if args.enabled and not s.contains(pyatspi.STATE_ENABLED):
                continue
            if args.checked and not s.contains(pyatspi.STATE_CHECKED):
                continue
            if args.focused and not s.contains(pyatspi.STATE_FOCUSED):
                continue
            x, y, width, height = extents(c)
            if width <= 0 or height <= 0:
                continue
            yield c, (x, y, width, height)


def first(args):
    for found in matches(args):
        return found
    return None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("command", choices=["find", "gone", "text", "row", "names"])
    p.add_argument("name", nargs="?")
    p.add_argument("--window")
    p.add_argument("--role")
    p.add_argument("--enabled", action="store_true")
    p.add_argument("--checked", action="store_true")
    p.add_argument("--focused", action="store_true")
    p.add_argument("--expect")
    p.add_argument("--wait", type=float, default=10.0)
    args = p.parse_intermixed_args()
    if args.command == "text" and not args.role:
        args.role = "text"  # not the label beside the box, which may bear the same words

    if args.command == "names":
        for w in windows(args.window):
            print("%s %r" % (w.getRoleName(), w.name))
            for c in controls(w, "list item"):
                print("  %s %r %s" % (c.getRoleName(), c.name, extents(c)))
        return 0

    deadline = time.monotonic() + args.wait
    last = None
    while True:
        try:
            found = first(args)
        except Exception:  # a window closing under our feet: look again
            found = None
        if args.command == "find" and found:
            print("%d %d %d %d" % found[1])
            return 0
        if args.command == "text" and found:
            t = found[0].queryText()
            text = t.getText(0, t.characterCount)
            if args.expect is None or text == args.expect:
                print(text)
                return 0
            last = text
        if args.command == "row" and found:
            buttons = [(extents(c), c.name) for c in controls(found[0]) if c.getRoleName() == "push button"]
            if buttons:
                lowest = max(e[1] for e, _ in buttons)
                for e, name in sorted(b for b in buttons if b[0][1] == lowest):
                    print("%d %d %d %d %s" % (e + (name,)))
                return 0
        if args.command == "gone" and not found:
            return 0
        if time.monotonic() >= deadline:
            what = "%s%s%s" % (args.name, " (%s)" % args.role if args.role else "",
                               " in '%s'" % args.window if args.window else "")
            if last is not None:
                what += ": holds %r, not %r" % (last, args.expect)
            print("%s: %s" % ("still showing" if args.command == "gone" else "not found", what),
                  file=sys.stderr)
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
