#!/usr/bin/python3
"""The Alt+letter keys of every page, menu and dialog, read as a screen reader reads them (the
key binding AT-SPI reports for each control), one table per window: no letter may reach two
controls of one window. A combo box, whose key the accessibility tree does not report (it reports
its drop-down key), is found with the keys: Alt+letter for the free letters of its label until
the focus lands in it. Every other field is reached by its Alt+letter, pressed on a button.
Each window is read in the plain look and in the GTK platform theme's, whose standard buttons
(OK, Cancel, Close) bring letters of their own.

    mnemonics_window_test.py TARNWICK
"""
import os
import sys

import window_session as ws

PAGES = ["Ping", "TraceRoute", "Finger", "WhoIs", "NSLookUp", "QoD", "Time", "NetScanner",
         "DBScanner"]
GTK_THEME = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so"
LOOKS = [("plain", {})] + ([("gtk", {"QT_QPA_PLATFORMTHEME": "gtk3"})]
                           if os.path.exists(GTK_THEME) else [])
FIELD_ROLES = ("text", "entry", "password text", "combo box", "spin button")


def focused_in(s, acc):
    if "focused" in s.states(acc):
        return True
    return any("focused" in s.states(child) for child in s.walk(acc) if child is not acc)


def reached_by(s, start, acc, letter, timeout):
    """Alt+letter pressed with the focus on the button start (a button takes no text, so a
    letter that reaches nothing changes nothing): True when the focus lands in the field."""
    s.action(start, ("SetFocus",))
    ws.wait_for(lambda: "focused" in s.states(start), 5, "the focus on a button")
    s.keys(f"alt+{letter}")
    try:
        return ws.wait_for(lambda: focused_in(s, acc), timeout, f"Alt+{letter}")
    except ws.Failure:
        return False


def find_letter(s, start, acc, name, taken):
    """The letter of a combo box, whose key AT-SPI does not report: the free letters of its
    label, word initials first; a letter found is tried once more."""
    letters = [w[0] for w in name.split()] + list(name)
    for letter in dict.fromkeys(c.casefold() for c in letters if c.isalnum()):
        if letter not in taken and reached_by(s, start, acc, letter, 0.6) and \
                reached_by(s, start, acc, letter, 5):
            return letter
    return ""


def group_letter(s, entries, letter, acc):
    """The group title whose letter every radio button of the group reports, or None."""
    group = s.labels(acc)
    if not group or letter not in group[0].casefold():
        return None
    fellows = [e for e in entries if e[1] == "radio button" and e[3] is not acc and
               s.labels(e[3])[:1] == group[:1]]
    return ws.norm(group[0]) if fellows and all(e[0] == letter for e in fellows) else None


def table(s, root):
    """(letter, role, name) of every showing control of the window; each field that is on is
    reached by its Alt+letter."""
    entries = s.mnemonics(root)
    taken = {letter for letter, *_ in entries if letter}
    start = next((acc for letter, role, name, acc in entries
                  if role == "push button" and "sensitive" in s.states(acc)), None)
    rows = []
    for letter, role, name, acc in entries:
        if role in FIELD_ROLES and "sensitive" in s.states(acc) and start is not None:
            if role == "combo box" and not letter:
                letter = find_letter(s, start, acc, name, taken)
            elif letter and not reached_by(s, start, acc, letter, 5):
                raise ws.Failure(f"Alt+{letter} did not reach {name!r}")
        group = group_letter(s, entries, letter, acc) if role == "radio button" and letter \
            else None
        if group:
            role, name = "group", group
        if (letter, role, name) not in rows:
            rows.append((letter, role, name))
    return rows


def clashes(rows):
    by_letter = {}
    for letter, role, name in rows:
        if letter:
            by_letter.setdefault(letter, []).append(name)
    return {letter: names for letter, names in by_letter.items() if len(names) > 1}


def report(look, view, rows, faults):
    keys = " ".join(f"{letter}={name}" for letter, _, name in sorted(rows) if letter)
    none = ", ".join(name for letter, _, name in rows if not letter)
    print(f"  {look:5} {view:22} {keys}" + (f"  (none: {none})" if none else ""), flush=True)
    for letter, names in clashes(rows).items():
        faults.append(f"{look} {view}: Alt+{letter} reaches {' and '.join(names)}")


def open_dialog(s, keys, title):
    s.activate()
    s.keys(*keys)
    return ws.wait_for(lambda: s.dialog(title), 10, f"the window {title!r}")


def close_dialog(s, title, keys=("Escape",)):
    s.keys(*keys)
    ws.wait_for(lambda: s.dialog(title) is None, 10, f"the window {title!r} to close")


def stop_row(s):
    """Stop, read while a run (to a slow peer) has it on."""
    server = ws.Recorder(answer=b"slow\r\n", delay=4)
    try:
        s.run_against("QoD", server, wait=False)
        stop = s.need(("push button",), "Stop", s.main_window())
        ws.wait_for(lambda: "sensitive" in s.states(stop), 5, "Stop on during the run")
        row = (s.binding(stop), "push button", "stop")
        s.idle()
        return row
    finally:
        server.close()


def pages(s, look, faults):
    stop = stop_row(s)
    for page in PAGES:
        s.select_tab(page)
        if page == "NSLookUp":
            # A search type that asks a name server turns the server and the protocol on.
            s.keys("alt+t", "Down")
            server = s.need(("combo box",), "Name Server", s.main_window())
            ws.wait_for(lambda: "sensitive" in s.states(server), 5, "the name server on")
        rows = [row for row in table(s, s.main_window()) if row[2] != "stop"]
        report(look, page, rows + [stop], faults)


def menus(s, look, faults):
    """Each menu opened by its letter: the letters of its items (an item with a shortcut
    reports the shortcut, not its letter)."""
    bar = s.need(("menu bar",), None, s.main_window())
    for item in [s.need(("menu item",), None, bar, i) for i in range(bar.get_child_count())]:
        letter = s.binding(item)
        s.activate()
        s.keys(f"alt+{letter}")
        menu = ws.wait_for(lambda: next((m for m in s.walk(item) if m.get_role_name() ==
                                         "popup menu"), None), 5, f"the menu {item.get_name()}")
        rows = [(s.binding(a), a.get_role_name(), ws.norm(a.get_name()))
                for a in s.walk(menu) if a is not menu and a.get_parent() is menu and
                a.get_role_name() == "menu item"]
        report(look, "menu " + item.get_name(), rows, faults)
        s.keys("Escape", "Escape")


def text_pane_dialogs(s, look, faults):
    server = ws.Recorder(answer=b"alpha beta\r\n")
    try:
        s.run_against("Finger", server)
        find = open_dialog(s, ["ctrl+f"], "^Find$")
        report(look, "Find", table(s, find), faults)
        close_dialog(s, "^Find$")
    finally:
        server.close()


def range_dialogs(s, look, faults):
    s.select_tab("NetScanner")
    for field, text, button, title in (
            ("Address Range", "127.0.0.1 - 127.0.0.3", "Choose the address range",
             "^Address Range$"),
            ("Port Range", "7 - 9", "Choose the port range", "^Port Range$")):
        s.field(field).set_text_contents(text)
        s.press(button)
        dialog = ws.wait_for(lambda: s.dialog(title), 10, f"the window {title!r}")
        report(look, title.strip("^$"), table(s, dialog), faults)
        close_dialog(s, title)


def bookmarks(s, look, faults):
    """The Bookmarks window with a bookmark selected, so that every button is on."""
    s.select_tab("Ping")
    dialog = s.add_bookmark("127.0.0.1", "local")
    report(look, "Bookmarks", table(s, dialog), faults)
    s.press("Close", dialog)
    ws.wait_for(lambda: s.dialog("^Bookmarks$") is None, 10, "the Bookmarks window to close")


def settings(s, look, faults):
    sheet = open_dialog(s, ["F9"], "Settings")
    tabs = s.need(("page tab list",), None, sheet)
    seen = []
    while True:
        name = tabs.get_name()
        if name in seen:
            break
        seen.append(name)
        report(look, "Settings " + name, table(s, sheet), faults)
        s.action(tabs, ("SetFocus",))
        s.keys("ctrl+Tab")
        ws.wait_for(lambda: tabs.get_name() != name, 5, "the next sheet")
    close_dialog(s, "Settings")


def other_dialogs(s, look, faults):
    for keys, title in ((["F11"], "^Winsock Information$"), (["ctrl+m"], "^New Mail$"),
                        (["alt+h", "t"], "Tip of the Day"), (["alt+h", "a"], "^About"),
                        (["ctrl+shift+d"], "Diagnostics")):
        dialog = open_dialog(s, keys, title)
        report(look, title.strip("^$"), table(s, dialog), faults)
        close_dialog(s, title)


def test_every_window_has_letters_of_its_own(s):
    faults = []
    for look, env in LOOKS:
        s.start(env)
        for part in (pages, menus, text_pane_dialogs, range_dialogs, bookmarks, settings,
                     other_dialogs):
            part(s, look, faults)
        s.quit()
    assert not faults, "letters that reach two controls:\n" + "\n".join(faults)


if __name__ == "__main__":
    ws.run([test_every_window_has_letters_of_its_own], sys.argv[1])
