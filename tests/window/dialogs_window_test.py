#!/usr/bin/python3
"""The small dialogs under the keys alone: Find on a text pane (Ctrl+F, typing, Return finds,
F3 finds the next, Escape closes; the focus goes back to the pane and the pane selects what was
found), the NetScanner page's Address Range and Port Range dialogs (Alt+letter, Tab, typing,
Return is OK, Escape is Cancel; the page's field gets the range), and the Bookmarks window's
fields (typing, Tab, Return, Update by its key; the database keeps the bookmark as typed, read
back with tarnwick-cli).

    dialogs_window_test.py TARNWICK
"""
import glob
import os
import subprocess
import sys

import window_session as ws

ANSWER = b"alpha beta\r\ngamma Beta delta\r\nbetamax beta\r\n"


def focus_in(s, acc, what):
    ws.wait_for(lambda: "focused" in s.states(acc) or any(
        "focused" in s.states(child) for child in s.walk(acc) if child is not acc), 5,
        f"the focus in {what} (it is in {s.focused_name()!r})")


def selected(pane):
    if pane.get_n_selections() == 0:
        return None
    part = pane.get_selection(0)
    return part.start_offset, part.end_offset


def selects(s, pane, span, what):
    ws.wait_for(lambda: selected(pane) == span, 5,
                f"{what} selected {span} (the selection is {selected(pane)})")


def find_dialog(s):
    return ws.wait_for(lambda: s.dialog("^Find$"), 10, "the Find dialog")


def test_find_by_keys(s):
    server = ws.Recorder(answer=ANSWER)
    try:
        s.start()
        s.run_against("Finger", server)
        pane = s.need(("text",), "Finger results")
        ws.wait_for(lambda: "betamax" in pane.get_text(0, -1), 5, "the answer in the pane")
        text = pane.get_text(0, -1)
        s.click(pane)
        focus_in(s, pane, "the pane")
        s.keys("ctrl+Home")
        # Typed and found with Return: the first "beta" from the top, a whole word or not.
        field = s.field("Find what", find_dialog_after(s, "ctrl+f"))
        focus_in(s, field, "Find what")
        s.type("beta")
        s.keys("Return")
        ws.wait_for(lambda: s.dialog("^Find$") is None, 5, "the Find dialog to close")
        focus_in(s, pane, "the pane after Find")
        first = text.index("beta")
        selects(s, pane, (first, first + 4), "the first match")
        # F3 goes on after the selection, case-blind: "Beta" on the second line.
        second = text.casefold().index("beta", first + 4)
        s.keys("F3")
        selects(s, pane, (second, second + 4), "the next match")
        # Match case and whole word, by their keys: "beta" after "betamax".
        dialog = find_dialog_after(s, "ctrl+f")
        assert s.text("Find what", dialog) == "beta", s.text("Find what", dialog)
        s.keys("alt+c", "alt+w")
        for box in ("Match case", "Match whole word only"):
            check = s.need(("check box",), box, dialog)
            ws.wait_for(lambda: "checked" in s.states(check), 5, f"{box!r} ticked")
        s.keys("Return")
        last = text.rindex("beta")
        selects(s, pane, (last, last + 4), "the whole word with its case")
        # Nothing more: the box says so, and Return gives the keys back to the pane.
        s.keys("F3")
        box = ws.wait_for(lambda: alert(s), 10, "the end-of-search box")
        assert "Tarnwick has finished searching the document!" in s.dialog_text(box), \
            s.dialog_text(box)
        s.keys("Return")
        ws.wait_for(lambda: s.dialog() is None, 5, "the box to close")
        focus_in(s, pane, "the pane after the box")
        # Escape: the dialog closes, the pane keeps its selection and the keys.
        # The last text comes selected, so what is typed replaces it.
        dialog = find_dialog_after(s, "ctrl+f")
        s.type("alpha")
        ws.wait_for(lambda: s.text("Find what", dialog) == "alpha", 5,
                    f"'alpha' in place of 'beta' (the field holds {s.text('Find what', dialog)!r})")
        s.keys("Escape")
        ws.wait_for(lambda: s.dialog("^Find$") is None, 5, "Escape to close the Find dialog")
        focus_in(s, pane, "the pane after Escape")
        selects(s, pane, (last, last + 4), "the match kept")
        s.quit()
        stored = s.settings()
        for key, value in (("Recent List", "sz:beta;"), ("Match Case", "dword:1"),
                           ("Match Whole Word", "dword:1")):
            got = stored.get("Find", key, fallback=None)
            assert got == value, f"[Find] {key} is {got!r}, not {value!r}"
    finally:
        server.close()


def find_dialog_after(s, key):
    s.keys(key)
    return find_dialog(s)


def range_dialog(s, button, title):
    s.press(button)
    return ws.wait_for(lambda: s.dialog(title), 10, f"the {title} dialog")


def closed(s, title):
    ws.wait_for(lambda: s.dialog(title) is None, 5, f"the {title} dialog to close")


def type_into(s, dialog, name, text):
    """Tab to the field, as a person goes from one field to the next, and type over it."""
    s.keys("Tab")
    field = s.field(name, dialog)
    focus_in(s, field, name)
    s.keys("ctrl+a")
    s.type(text)
    return field


def alert(s):
    """The message box that shows, or None."""
    return next((w for w in s.windows() if w.get_role_name() == "alert" and s.showing(w)), None)


def page_text(s, name):
    return s.text(name, s.main_window())


def test_range_dialogs_by_keys(s):
    s.start()
    s.select_tab("NetScanner")
    cases = [
        # button, dialog, page field, typed into the two fields, what the field shows after
        ("Choose the address range", "Address Range", "Address Range",
         [("From Address", "10.1.2.3"), ("To Address", "10.1.2.40")], "10.1.2.3 - 10.1.2.40"),
        ("Choose the port range", "Port Range", "Port Range",
         [("From Port", "7"), ("To Port", "19")], "7 - 19"),
    ]
    for button, title, page_field, fields, expected in cases:
        # A fresh page holds no range: the dialog opens on its file; Alt+R takes the range.
        dialog = range_dialog(s, button, title)
        s.keys("alt+r")
        use_range = s.need(("radio button",), "Use Range", dialog)
        ws.wait_for(lambda: "checked" in s.states(use_range), 5, "Use Range chosen")
        focus_in(s, use_range, "Use Range")
        for name, text in fields:
            field = type_into(s, dialog, name, text)
            ws.wait_for(lambda: s.text(name, dialog).replace(" ", "") == text, 5,
                        f"{name!r} to show {text!r} (it shows {s.text(name, dialog)!r})")
        s.keys("Return")
        closed(s, title)
        ws.wait_for(lambda: page_text(s, page_field) == expected, 5,
                    f"{page_field!r} to hold {expected!r} (it holds {page_text(s, page_field)!r})")
        # Opened again it shows the range; what is typed and then cancelled changes nothing.
        dialog = range_dialog(s, button, title)
        assert s.text(fields[0][0], dialog).replace(" ", "") == fields[0][1], \
            s.text(fields[0][0], dialog)
        field = s.field(fields[0][0], dialog)
        s.action(field, ("SetFocus",))
        focus_in(s, field, fields[0][0])
        s.keys("ctrl+a")
        s.type("1")
        s.keys("Escape")
        closed(s, title)
        assert page_text(s, page_field) == expected, page_text(s, page_field)
    # An address out of range: the dialog says so and stays, with the keys in it.
    dialog = range_dialog(s, "Choose the address range", "Address Range")
    field = s.field("To Address", dialog)
    s.action(field, ("SetFocus",))
    focus_in(s, field, "To Address")
    s.keys("ctrl+a")
    s.type("10.1.2.300")
    s.keys("Return")
    box = ws.wait_for(lambda: alert(s), 10, "the box about the address")
    assert "four numbers from 0 to 255" in s.dialog_text(box), s.dialog_text(box)
    s.keys("Return")
    ws.wait_for(lambda: alert(s) is None, 5, "the box to close")
    focus_in(s, s.field("To Address", s.dialog("^Address Range$")), "To Address after the box")
    s.keys("Escape")
    closed(s, "Address Range")
    assert page_text(s, "Address Range") == "10.1.2.3 - 10.1.2.40", page_text(s, "Address Range")


# Tab from the field that has the keys when the dialog opens: the controls in turn, round to
# the first again (in range mode the file name and its button are off).
TAB_ORDER = [
    ("^Find$", ["find what", "match whole word only", "match case", "find", "cancel"]),
    ("^Address Range$", ["use range", "from address", "to address", "ok", "cancel"]),
    ("^Port Range$", ["use range", "from port", "to port", "ok", "cancel"]),
]


def tab_order(s, title, order):
    ws.wait_for(lambda: s.focused_name() == order[0], 5,
                f"{title}: the keys in {order[0]!r} (they are in {s.focused_name()!r})")
    seen = [s.focused_name()]
    for _ in order:
        s.keys("Tab")
        seen.append(s.focused_name())
    assert seen == order + order[:1], f"{title}: {seen}"
    s.keys("shift+Tab")
    assert s.focused_name() == order[-1], f"{title} backwards: {s.focused_name()}"
    s.keys("Escape")
    closed(s, title)


def test_tab_order_of_the_dialogs(s):
    server = ws.Recorder(answer=ANSWER)
    try:
        s.start()
        s.run_against("Finger", server)
    finally:
        server.close()
    for title, order in TAB_ORDER:
        if title == "^Find$":
            find_dialog_after(s, "ctrl+f")
        else:
            s.select_tab("NetScanner")
            field = title.strip("^$")
            s.field(field).set_text_contents("127.0.0.1 - 127.0.0.3" if field ==
                                             "Address Range" else "7 - 9")
            range_dialog(s, "Choose the " + field.lower(), title)
        tab_order(s, title, order)


def cli(s, *args):
    """tarnwick-cli on the window's settings and database."""
    program = os.path.join(os.path.dirname(s.program), "tarnwick-cli")
    databases = glob.glob(os.path.join(s.home, "data", "**", "Tarnwick.db"), recursive=True)
    assert len(databases) == 1, databases
    result = subprocess.run([program, "--data-dir", os.path.dirname(databases[0]),
                             "--config-dir", os.path.dirname(s.config_path())] + list(args),
                            capture_output=True, text=True, timeout=30)
    assert result.returncode == 0, result.stderr
    return result.stdout


# Per page: the bookmark's label, the pane's fields in Tab order with what is typed over
# them, and what its parameter string must then hold.
BOOKMARKS = [
    ("Ping", "ping mark",
     [("Host or Address", "127.0.0.9"), ("Timeout", "4"), ("Delay", "250"), ("Packets", "6"),
      ("Packet Size", "100")],
     ["Ping://127.0.0.9?", "Timeout=4", "Delay=250", "Packets=6", "Packet Size=100"]),
    ("TraceRoute", "trace mark",
     [("Host or Address", "127.0.0.8"), ("Timeout", "3"), ("Start From Hop", "2"),
      ("End With Hop", "9"), ("Packet Size", "90")],
     ["TraceRoute://127.0.0.8?", "Timeout=3", "Start From Hop=2", "End With Hop=9",
      "Packet Size=90"]),
    ("Finger", "finger mark", [("Host or Address", "finger.test"), ("Query", "alice")],
     ["Finger://finger.test?", "Query=alice"]),
    ("NetScanner", "scan mark",
     [("Address Range", "10.0.0.1 - 10.0.0.9"), ("Port Range", "1 - 1024")],
     ["NetScanner://10.0.0.1 - 10.0.0.9?", "Port Range=1 - 1024"]),
]


def test_bookmark_fields_by_keys(s):
    s.start()
    for page, label, fields, expected in BOOKMARKS:
        s.select_tab(page)
        dialog = s.add_bookmark("127.0.0.1", label,
                                "Address Range" if page == "NetScanner" else "Host or Address")
        # The first field clicked, the others reached with Tab; Return ends nothing.
        first, text = fields[0]
        field = s.field(first, dialog)
        s.click(field)
        focus_in(s, field, first)
        s.keys("ctrl+a")
        s.type(text)
        for name, text in fields[1:]:
            type_into(s, dialog, name, text)
        s.keys("Return")
        assert s.dialog("^Bookmarks$"), "Return ended the Bookmarks window"
        notes = f"notes of the {page} mark"
        s.click(s.field("Notes", dialog))
        s.type(notes)
        for name, text in fields + [("Notes", notes)]:
            ws.wait_for(lambda: s.text(name, dialog) == text, 5,
                        f"{name!r} to show {text!r} (it shows {s.text(name, dialog)!r})")
        # Update by its key, then Close by its key.
        s.keys("alt+a")
        s.keys("alt+c")
        ws.wait_for(lambda: s.dialog("^Bookmarks$") is None, 5, "the window to close")
    s.quit()
    listing = cli(s, "--list-bookmarks")
    export = os.path.join(s.home, "marks.cbm")
    cli(s, "--export-bookmarks", export)
    with open(export, "rb") as f:
        exported = f.read()
    for page, label, fields, expected in BOOKMARKS:
        line = next((l for l in listing.splitlines() if l.strip().startswith(label + "\t")),
                    None)
        assert line is not None, f"no {label!r} in\n{listing}"
        parameters = line.split("\t", 1)[1]
        for part in expected:
            assert part in parameters, f"{page}: {part!r} not in {parameters!r}"
        assert f"notes of the {page} mark".encode() in exported, f"{page}: the notes"


def test_use_by_its_key(s):
    """Alt+U uses the bookmark selected: the window closes and the page takes its host."""
    s.start()
    s.press("Close", s.add_bookmark("127.0.0.7", "seven"))
    ws.wait_for(lambda: s.dialog("^Bookmarks$") is None, 5, "the window to close")
    s.click_field("Host or Address")
    s.keys("ctrl+a")
    s.type("other.test")
    s.keys("F12")
    dialog = ws.wait_for(lambda: s.dialog("^Bookmarks$"), 10, "the Bookmarks window")
    tree = s.need(("tree", "tree table"), "Bookmarks", dialog)
    cell = ws.wait_for(lambda: next((c for c in (tree.get_accessible_at(r, 0) for r in range(
        tree.get_n_rows())) if c.get_name() == "seven"), None), 5, "the bookmark in the tree")
    s.click(cell)
    s.keys("alt+u")
    ws.wait_for(lambda: s.dialog("^Bookmarks$") is None, 5, "Alt+U to use the bookmark")
    ws.wait_for(lambda: s.text("Host or Address") == "127.0.0.7", 5,
                f"the bookmark's host in the page (it holds {s.text('Host or Address')!r})")


if __name__ == "__main__":
    ws.run([test_find_by_keys, test_range_dialogs_by_keys, test_tab_order_of_the_dialogs,
            test_bookmark_fields_by_keys, test_use_by_its_key],
           sys.argv[1])
