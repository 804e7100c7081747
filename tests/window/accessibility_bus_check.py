"""Walks the program's window over the AT-SPI bus.

Usage: accessibility_bus_check.py PROGRAM CONTROLS OPENED_LOG

Brings each tab page to the front through its page tab's action, lists every
push button, link and edit box seen on it by name, and checks them against the
window's own control table (CONTROLS, as tests/dump_controls prints it). Then
presses a reply button and a link through their actions: the reply must land
on the X clipboard (read with xclip) and in the big box, the link's address
must reach the open command (OPENED_LOG).
"""
import collections
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

PROGRAM, CONTROLS, OPENED_LOG = sys.argv[1:4]
# A sanitizer build on a busy machine may take seconds to answer (bringing
# the web view of the news page to the front starts its drawing): wait for
# answers up to 30 s, not the client's default of under a second.
Atspi.set_timeout(30000, 60000)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def pump(seconds):
    """Lets the bus's events in (they keep the client's view of the tree current)."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_for(predicate, seconds=20.0):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        pump(0.1)
    return predicate()


Control = collections.namedtuple(
    "Control", "name kind page left top width height accessible press address")
with open(CONTROLS, encoding="utf-8") as table:
    controls = [Control(*line.rstrip("\n").split("|")) for line in table if line.strip()]
pages = [c for c in controls if c.kind == "TabPage"]


def expected_on(page):
    """(role, name) of every push button, link and edit box on the page."""
    seen = []
    for c in controls:
        if c.page != page:
            continue
        if c.kind == "PushButton":
            seen.append(("button", c.accessible))
        elif c.press:
            seen.append(("link", c.accessible))
        elif c.kind in ("LineEdit", "MultiLineEdit"):
            seen.append(("edit", c.accessible))
    return sorted(seen)


def kind_of(node):
    role = node.getRole()
    if role == pyatspi.ROLE_PUSH_BUTTON:
        return "button"
    if role == pyatspi.ROLE_LINK:
        return "link"
    if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        return "edit"
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def action(node, wanted=("press", "click", "jump")):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() in wanted:
            return lambda: actions.doAction(i)
    return None


def clipboard():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                            capture_output=True, timeout=10, check=False)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""


def set_clipboard(text):
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10, check=True)


program = subprocess.Popen([PROGRAM], cwd=os.path.dirname(PROGRAM),
                           stderr=open(os.path.join(os.path.dirname(PROGRAM), "stderr.log"), "w"))
try:
    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "toolbox" and app.childCount > 0:
                # States change as pages turn: ask the program, not a cache.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    app = wait_for(find_app, 90)
    if app is None:
        print("FAIL: the program never appeared on the accessibility bus")
        sys.exit(1)
    frame = wait_for(lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_FRAME
                                   and n.name.startswith("Talvano")), None))
    tabs = {n.name: n for n in walk(frame) if n.getRole() == pyatspi.ROLE_PAGE_TAB}

    on_window = expected_on("")
    named_total = 0
    for page in pages:
        tab = tabs.get(page.accessible)
        if tab is None:
            fail("no page tab named %s" % page.accessible)
            continue
        action(tab, ("press", "click", "switch"))()
        wait_for(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), 5)
        pump(0.3)
        expected = expected_on(page.name)
        found = sorted((kind_of(n), n.name) for n in walk(frame) if kind_of(n) and showing(n))
        for beside in on_window:  # the big box on the right is seen with every page
            if beside in found:
                found.remove(beside)
        print("%s: %d push buttons, links and edit boxes named on the bus, %d expected" %
              (page.accessible, len(found), len(expected)))
        if found != expected:
            fail("on %s the bus shows %s, the table has %s" % (page.accessible, found, expected))
        named_total += len(found)
    print("named on the bus: %d push buttons, links and edit boxes on the pages, %d beside them" %
          (named_total, len(on_window)))

    def showing_named(role_kind, name):
        return next((n for n in walk(frame)
                     if kind_of(n) == role_kind and n.name == name and showing(n)), None)

    # A reply button pressed through the bus: its reply goes on the clipboard.
    action(tabs["销售话术"], ("press", "click", "switch"))()
    pump(0.3)
    button = showing_named("button", "5减肥")
    box = next(n for n in walk(frame) if kind_of(n) == "edit" and n.name == "内容")
    notice = box.queryText().getText(0, -1)
    set_clipboard("另一个程序复制的内容")
    action(button)()
    copied = wait_for(lambda: (lambda text: text if text != "另一个程序复制的内容" else "")(clipboard()), 10)
    shown = box.queryText().getText(0, -1).replace("\u2029", "\n")
    if not copied or copied != shown or shown == notice:
        fail("5减肥 through the bus: clipboard %r, big box %r" % (copied[:40], shown[:40]))
    else:
        print("5减肥 through the bus: its reply is on the clipboard (%d characters)" % len(copied))

    # A link followed through the bus opens its address.
    action(tabs["最新资讯"], ("press", "click", "switch"))()
    pump(0.3)
    tutorial = next(c for c in controls if c.page == "最新资讯" and c.press)
    action(showing_named("link", tutorial.accessible))()
    opened = wait_for(lambda: os.path.exists(OPENED_LOG) and open(OPENED_LOG).read().split("\n")[0])
    if opened != tutorial.address:
        fail("the link %s opened %r, not %s" % (tutorial.accessible, opened, tutorial.address))
    else:
        print("%s through the bus: opened %s" % (tutorial.accessible, opened))
finally:
    program.terminate()
    program.wait(30)

sys.exit(1 if failures else 0)
