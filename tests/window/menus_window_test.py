#!/usr/bin/python3
"""The menus under the keys: Alt+letter opens a menu, the arrows move in it and to the next
menu, Return runs the item under the highlight, a letter runs its item, Escape closes the menu
and the keys go back to the field they were in; Return on the bar opens its menu. On a page
that never ran, Save, Print and Copy say there is nothing to give.

    menus_window_test.py TARNWICK
"""
import sys

import window_session as ws


def shown_menu(s):
    """The menu that shows, or None."""
    bar = s.need(("menu bar",), None, s.main_window())
    return next((m for m in s.walk(bar) if m.get_role_name() == "popup menu"), None)


def open_menu(s):
    return ws.wait_for(lambda: shown_menu(s), 5, "a menu to open")


def menu_of(s, menu):
    return menu.get_parent().get_name()


def highlighted(s, menu):
    for item in s.walk(menu):
        if item is not menu and item.get_parent() is menu and (
                {"selected", "focused"} & s.states(item)):
            return item.get_name()
    return None


def host_has_the_keys(s, typed):
    """The keys are in the host field: what is typed replaces what it held."""
    ws.wait_for(lambda: s.focused_name() == "host or address", 5,
                f"the keys in the host field (they are in {s.focused_name()!r})")
    s.keys("ctrl+a")
    s.type(typed)
    ws.wait_for(lambda: s.text("Host or Address") == typed, 5,
                f"the host field to hold {typed!r} (it holds {s.text('Host or Address')!r})")


def box_says(s, text):
    box = ws.wait_for(s.dialog, 10, f"the box {text!r}")
    assert text in s.dialog_text(box), s.dialog_text(box)
    s.keys("Return")
    ws.wait_for(lambda: s.dialog() is None, 5, "the box to close")


# Keys from the host field, the menu and item reached, and the box the item shows on a page
# that never ran (the items are on once any page has shown an answer).
NOTHING_TO_GIVE = [
    (["alt+f"], "File", "Save", "There is no output to save"),
    (["alt+f", "Down"], "File", "Print", "There is no output to print"),
    (["alt+f", "Right"], "Edit", "Copy results to Clipboard",
     "There is no output to copy to the clipboard"),
    (["alt+e"], "Edit", "Copy results to Clipboard",
     "There is no output to copy to the clipboard"),
]


def test_menu_items_run_by_the_keys(s):
    server = ws.Recorder(answer=b"a quote\r\n")
    try:
        s.start()
        s.run_against("QoD", server)
    finally:
        server.close()
    s.select_tab("Finger")
    host_has_the_keys(s, "first.test")
    for keys, menu_name, item, message in NOTHING_TO_GIVE:
        s.keys(*keys)
        menu = open_menu(s)
        assert menu_of(s, menu) == menu_name, (keys, menu_of(s, menu))
        ws.wait_for(lambda: highlighted(s, menu) == item, 5,
                    f"{item!r} highlighted after {keys} (it is {highlighted(s, menu)!r})")
        s.keys("Return")
        box_says(s, message)
        host_has_the_keys(s, f"after.{item.split()[0].lower()}.test")


def test_escape_gives_the_keys_back(s):
    s.start()
    s.select_tab("Finger")
    host_has_the_keys(s, "before.menu.test")
    # Escape closes the menu and leaves the bar; the second gives the keys back.
    s.keys("alt+o")
    assert menu_of(s, open_menu(s)) == "Options"
    s.keys("Escape", "Escape")
    host_has_the_keys(s, "after.escape.test")
    # On the bar, Return opens the menu under the highlight (it presses no Go).
    s.keys("alt+v")
    open_menu(s)
    s.keys("Escape")
    ws.wait_for(lambda: shown_menu(s) is None, 5, "the menu to close")
    s.keys("Return")
    assert menu_of(s, open_menu(s)) == "View"
    s.keys("Escape", "Escape")
    host_has_the_keys(s, "after.return.test")
    # A letter in the open menu runs its item; Escape closes what it opened.
    for keys, title in ((["alt+h", "a"], "^About"), (["alt+o", "s"], "Settings")):
        s.keys(*keys)
        ws.wait_for(lambda: s.dialog(title), 10, f"{title} from {keys}")
        s.keys("Escape")
        ws.wait_for(lambda: s.dialog(title) is None, 5, f"{title} to close")
        host_has_the_keys(s, f"after.{keys[0][-1]}.{keys[1]}.test")


if __name__ == "__main__":
    ws.run([test_menu_items_run_by_the_keys, test_escape_gives_the_keys_back], sys.argv[1])
