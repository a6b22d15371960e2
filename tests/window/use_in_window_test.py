#!/usr/bin/python3
""""Use in ..." of a field's right-button menu, with the mouse and the menu's mnemonics: the
target page's field gets the text, its tab comes up, the run takes the text, and the clipboard
keeps what the user had put there (the clipboard is held by xclip, which ends when another
program takes it over).

    use_in_window_test.py TARNWICK
"""
import os
import sys
import time

import window_session as ws

KEPT = "kept by the user"


def hold_clipboard(s, text):
    path = os.path.join(s.tmp, "clipboard.txt")
    with open(path, "w") as f:
        f.write(text)
    # -quiet: xclip serves the selection in the foreground until another owner takes it.
    holder = s._spawn("xclip", ["xclip", "-quiet", "-selection", "clipboard", "-i", path], s.env)
    ws.wait_for(lambda: clipboard(s) == text, 5, "xclip to hold the clipboard")
    return holder


def clipboard(s):
    return s.x(["xclip", "-o", "-selection", "clipboard"], timeout=5)


def use_in(s, field, text, *menu_keys):
    """Types the text into the field of the page shown, selects it, and picks the menu item."""
    acc = s.click_field(field)
    s.keys("ctrl+a")
    s.type(text)
    s.keys("ctrl+a")
    s.click(acc, button=3)
    time.sleep(0.5)  # the menu opens
    s.keys(*menu_keys)


def tab_is(s, name):
    ws.wait_for(lambda: ws.norm(s.need(("page tab list",), None, s.main_window()).get_name())
                == ws.norm(name), 5, f"tab {name!r}")


def test_use_in_fills_the_target_and_leaves_the_clipboard(s):
    server = ws.Recorder(answer=b"whois answer\r\n")
    try:
        s.fresh_home()
        s.launch()
        s.activate()
        holder = hold_clipboard(s, KEPT)
        s.select_tab("WhoIs")
        s.click_field("Host or Address")
        s.type(f"127.0.0.1:{server.port}")

        # "Use as Query in ..." > "WhoIs" from the Ping host field.
        s.select_tab("Ping")
        use_in(s, "Host or Address", "example.test", "q", "w")
        tab_is(s, "WhoIs")
        ws.wait_for(lambda: s.text("Query") == "example.test", 5,
                    f"the WhoIs query to hold the text (it holds {s.text('Query')!r})")
        assert s.text("Host or Address") == f"127.0.0.1:{server.port}", s.text("Host or Address")
        assert clipboard(s) == KEPT, f"the clipboard holds {clipboard(s)!r}"
        assert holder.poll() is None, "the clipboard was taken from its owner"
        # The run takes the query as the page model holds it.
        s.keys("Return")
        ws.wait_for(lambda: server.requests, 10, "the WhoIs request")
        assert server.requests[-1] == "example.test\r\n", server.requests
        s.idle()

        # "Use in ..." > "Finger" from the Ping host field: the host, not the query.
        s.select_tab("Ping")
        use_in(s, "Host or Address", "use.example.test", "u", "f")
        tab_is(s, "Finger")
        ws.wait_for(lambda: s.text("Host or Address") == "use.example.test", 5,
                    "the Finger host to hold the text")
        assert s.text("Query") == "", s.text("Query")
        # The text replaced what the field held, and Ping's own field keeps its text.
        s.select_tab("Ping")
        assert s.text("Host or Address") == "use.example.test", s.text("Host or Address")
        assert clipboard(s) == KEPT, f"the clipboard holds {clipboard(s)!r}"
        assert holder.poll() is None, "the clipboard was taken from its owner"
    finally:
        server.close()


if __name__ == "__main__":
    ws.run([test_use_in_fills_the_target_and_leaves_the_clipboard], sys.argv[1])
