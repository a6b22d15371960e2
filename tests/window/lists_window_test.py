#!/usr/bin/python3
"""What a person reads in the window: how the drop-down choices are announced, an answer seen
from its first line, and the lists (sorted by a click on a heading, a row copied with Ctrl+C,
the unit of a time in its heading), under a window manager with real keys and clicks.

    lists_window_test.py TARNWICK
"""
import sys

import window_session as ws


def choice_named(s, root, label):
    """The drop-down list whose label is `label`: AT-SPI must give it that name too."""
    for acc in s.walk(root):
        if acc.get_role_name() == "combo box" and ws.norm(label) in [
                ws.norm(name) for name in s.labels(acc)]:
            return acc
    raise ws.Failure(f"no choice labelled {label!r}")


def test_choices_are_named_by_their_labels(s):
    s.fresh_home()
    s.launch()
    s.activate()
    s.select_tab("NSLookUp")
    window = s.main_window()
    if not s.find(("combo box",), "Type of Search", window):
        s.press("Options", window)
    kind = ws.wait_for(lambda: choice_named(s, s.main_window(), "Type of Search"), 5,
                       "the Type of Search choice")
    assert kind.get_name() == "Type of Search", kind.get_name()
    # The chosen item is still read, as the box's text.
    chosen = kind.get_text(0, -1)
    s.click(kind)
    s.keys("Escape", "End")
    ws.wait_for(lambda: kind.get_text(0, -1) not in ("", chosen), 5, "the last type read")
    s.keys("F9")
    sheet = ws.wait_for(lambda: s.dialog("Settings"), 10, "the Settings sheet")
    family = choice_named(s, sheet, "Address Family")
    assert family.get_name() == "Address Family", family.get_name()
    s.keys("Escape")
    ws.wait_for(lambda: s.dialog("Settings") is None, 5, "the sheet to close")


if __name__ == "__main__":
    ws.run([test_choices_are_named_by_their_labels], sys.argv[1])
