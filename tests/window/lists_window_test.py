#!/usr/bin/python3
"""What a person reads in the window: how the drop-down choices are announced, an answer seen
from its first line, and the lists (sorted by a click on a heading, a row copied with Ctrl+C,
the unit of a time in its heading), under a window manager with real keys and clicks.

    lists_window_test.py TARNWICK
"""
import sys
import time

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


def shows_offset(s, pane, offset):
    """The character at offset is drawn inside the pane's visible part."""
    box = pane.get_extents(ws.Atspi.CoordType.SCREEN)
    at = pane.get_character_extents(offset, ws.Atspi.CoordType.SCREEN)
    return at.height > 0 and box.y <= at.y and at.y + at.height <= box.y + box.height


def test_an_answer_is_shown_from_its_first_line(s):
    s.fresh_home()
    s.launch()
    s.activate()
    s.select_tab("Finger")
    for lines in (7, 40):
        answer = b"".join(b"finger line %d\r\n" % i for i in range(1, lines + 1))
        server = ws.Recorder(answer=answer)
        try:
            s.click_field("Host or Address")
            s.keys("ctrl+a")
            s.type(f"127.0.0.1:{server.port}")
            s.click_field("Query")
            s.keys("ctrl+a")
            s.type("alice")
            s.keys("Return")
            s.idle()
            pane = s.need(("text",), "Finger results", s.main_window())
            last = f"finger line {lines}"
            ws.wait_for(lambda: last in pane.get_text(0, -1), 5, f"{last!r} in the pane")
            assert pane.get_text(0, -1).startswith("finger line 1"), pane.get_text(0, 40)
            ws.wait_for(lambda: shows_offset(s, pane, 0), 5,
                        f"the first line of a {lines}-line answer in view")
        finally:
            server.close()


def click_heading(s, table, column):
    s.click(table.get_column_header(column))
    time.sleep(0.2)


def test_a_list_sorted_by_its_headings(s):
    """DBScanner's services 1 to 30: Port sorts as numbers (9 before 11), Service as text; a
    third click gives the run's order back. Ctrl+C copies the chosen row; a time is headed with
    its unit."""
    s.fresh_home()
    s.write_settings("[Tip Of The Day]\nShow At StartUp=dword:00000000\n[DBScanner]\n"
                     "Scan Protocols=dword:0\nScan Services=dword:1\n"
                     "Start With Service=dword:1\nEnd With Service=dword:30\n"
                     "[Ping]\nNumber of Pings=dword:1\n")
    s.launch()
    s.activate()
    s.select_tab("Ping")
    s.click_field("Host or Address")
    s.keys("ctrl+a")
    s.type("127.0.0.1")
    s.keys("Return")
    s.idle()
    assert "Time (ms)" in s.columns("Ping results"), s.columns("Ping results")
    s.select_tab("DBScanner")
    s.press("Go")
    s.idle()
    name = "DBScanner results"
    run = s.rows(name)
    assert len(run) > 5 and run[0][0] == "1", run
    table = s.need(("tree", "table", "tree table", "list"), name)
    ports = [int(row[0]) for row in run]
    click_heading(s, table, 0)
    assert s.rows(name) == sorted(run, key=lambda row: int(row[0])), s.rows(name)
    click_heading(s, table, 0)
    assert [int(row[0]) for row in s.rows(name)] == sorted(ports, reverse=True), s.rows(name)
    click_heading(s, table, 1)
    assert s.rows(name) == sorted(run, key=lambda row: row[1].casefold()), s.rows(name)
    click_heading(s, table, 1)
    click_heading(s, table, 1)
    assert s.rows(name) == run, s.rows(name)
    # The row chosen, copied whole with its cells between tabs. (The cells' places AT-SPI
    # gives are off on this Qt: the click goes just under the headings.)
    click_heading(s, table, 0)
    click_heading(s, table, 0)
    first = s.rows(name)[0]
    heading = table.get_column_header(1).get_extents(ws.Atspi.CoordType.SCREEN)
    s.x(["xdotool", "mousemove", str(heading.x + 10), str(heading.y + heading.height + 8),
         "sleep", "0.1", "click", "1"], check=True)
    s.keys("Home", "ctrl+c")
    copied = ws.wait_for(lambda: s.x(["xclip", "-o", "-selection", "clipboard"]), 5,
                         "the row on the clipboard")
    assert copied == "\t".join(first), (copied, first)


def test_output_font_keeps_the_stored_style(s):
    """Output Font, then OK in the font and the colour dialogs without a change: the pane's
    stored font stays as it was (it came back oblique)."""
    stored = "-13,0,0,0,400,0,0,0,0,0,0,0,1,DejaVu_Sans_Mono"
    s.fresh_home()
    s.write_settings("[Tip Of The Day]\nShow At StartUp=dword:00000000\n"
                     f"[Finger]\nFont=sz:{stored}\n")
    s.launch()
    s.activate()
    s.select_tab("Finger")
    s.click_field("Host or Address")
    s.keys("F10")
    ws.wait_for(lambda: s.dialog("^Font$"), 10, "the font dialog")
    s.keys("Return")
    ws.wait_for(lambda: s.dialog("Font Color"), 10, "the colour dialog")
    s.keys("Return")
    ws.wait_for(lambda: s.dialog() is None, 5, "the dialogs to close")
    s.quit()
    font = s.settings().get("Finger", "Font", fallback="")
    assert font == "sz:" + stored, font


if __name__ == "__main__":
    ws.run([test_choices_are_named_by_their_labels, test_an_answer_is_shown_from_its_first_line,
            test_a_list_sorted_by_its_headings, test_output_font_keeps_the_stored_style],
           sys.argv[1])
