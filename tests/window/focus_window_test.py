#!/usr/bin/python3
"""Where the keys go: after each message box, after a run (one that ends well and one that ends
with an error box), on a tab change; what the host fields complete from their recent lists; and
the Tab order of every page, with real keys under a window manager.

    focus_window_test.py TARNWICK
"""
import socket
import sys
import time

import window_session as ws


def focus_is(s, name):
    ws.wait_for(lambda: s.focused_name() == ws.norm(name), 5,
                f"the focus in {name!r} (it is in {s.focused_name()!r})")


def replaces_on_typing(s, name, text):
    """The field has the focus with its text selected: what is typed replaces it."""
    focus_is(s, name)
    s.type(text)
    ws.wait_for(lambda: s.text(name) == text, 5,
                f"{name!r} to hold {text!r} (it holds {s.text(name)!r})")


def close_box(s, expected):
    box = ws.wait_for(s.dialog, 10, f"the box {expected!r}")
    text = s.dialog_text(box)
    assert expected in text, text
    s.keys("Return")
    ws.wait_for(lambda: s.dialog() is None, 5, "the box to close")


def clear_field(s, name):
    s.click_field(name)
    s.keys("ctrl+a", "BackSpace")


def test_focus_after_the_input_boxes(s):
    s.fresh_home()
    s.launch()
    no_host = "Please, enter a host name or address"
    cases = [("Ping", "Host or Address"), ("TraceRoute", "Host or Address"),
             ("Finger", "Host or Address"), ("WhoIs", "Host or Address"),
             ("QoD", "Host or Address"), ("Time", "Host or Address"),
             ("NSLookUp", "Query")]
    for tab, field in cases:
        s.select_tab(tab)
        clear_field(s, field)
        s.keys("Return")
        close_box(s, no_host)
        replaces_on_typing(s, field, "typed.after.box")
        clear_field(s, field)
        # Go clicked with the mouse, the box closed with Return: the keys go to the field, and
        # the next Return does not press Go again.
        s.press("Go")
        close_box(s, no_host)
        replaces_on_typing(s, field, "typed.after.click")
        clear_field(s, field)
    # A search type that asks a name server, without one: the focus goes to the name server.
    s.select_tab("NSLookUp")
    combo = s.need(("combo box",), "Type of Search")
    s.click(combo)
    time.sleep(0.3)
    s.keys("Escape", "Home", "Down")
    s.click_field("Query")
    s.type("name.example.test")
    s.keys("Return")
    close_box(s, "A name server is required for this action!")
    focus_is(s, "Name Server")


def test_focus_after_a_run(s):
    s.fresh_home()
    s.launch()
    # A run that ends well: the host again, selected.
    s.select_tab("Ping")
    s.click_field("Host or Address")
    s.type("127.0.0.1")
    s.click_field("Packets")
    s.keys("ctrl+a")
    s.type("1")
    s.keys("Return")
    time.sleep(0.3)
    s.idle()
    replaces_on_typing(s, "Host or Address", "127.0.0.1")
    # A run that ends with an error box: a port bound but not listening refuses the connection.
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    try:
        s.select_tab("WhoIs")
        s.click_field("Host or Address")
        s.type(f"127.0.0.1:{closed.getsockname()[1]}")
        s.click_field("Query")
        s.type("example.test")
        s.keys("Return")
        close_box(s, "10061")
        s.idle()
        replaces_on_typing(s, "Host or Address", "after.the.error")
    finally:
        closed.close()


def test_a_tab_change_selects_the_recalled_host(s):
    s.fresh_home()
    s.write_settings("[Tip Of The Day]\nShow At StartUp=dword:00000000\n"
                     "[Finger]\nRecent List=sz:services.test;\n")
    s.launch()
    s.select_tab("Finger")
    focus_is(s, "Host or Address")
    assert s.text("Host or Address") == "services.test", s.text("Host or Address")
    replaces_on_typing(s, "Host or Address", "other.test")
    s.select_tab("WhoIs")
    s.select_tab("Finger")
    replaces_on_typing(s, "Host or Address", "third.test")


def test_typing_is_not_completed_from_the_recent_list(s):
    s.fresh_home()
    s.write_settings("[Tip Of The Day]\nShow At StartUp=dword:00000000\n"
                     "[Ping]\nRecent List=sz:127.0.30.1xample.test;127.0.30.12;\n")
    s.launch()
    s.click_field("Host or Address")
    s.keys("ctrl+a", "BackSpace")
    s.type("127.0.30.1")
    time.sleep(0.3)
    assert s.text("Host or Address") == "127.0.30.1", s.text("Host or Address")
    # The recent items are still there, in the drop-down.
    s.keys("alt+Down")
    time.sleep(0.3)
    s.keys("Down", "Return")
    ws.wait_for(lambda: s.text("Host or Address") in ("127.0.30.1xample.test", "127.0.30.12"), 5,
                f"a recent item chosen (the field holds {s.text('Host or Address')!r})")


TAB_ORDER = {
    "Ping": ["host or address", "timeout", "delay", "packets", "packet size",
             "resolve ip addresses", "don't fragment", "keep pinging", "show chart", "ping", "go",
             "clear"],
    "Finger": ["host or address", "query", "clear output", "verbose format", "finger", "go",
               "clear"],
    "WhoIs": ["host or address", "query", "protocol", "clear output", "follow referrals", "whois",
              "go", "clear"],
    "QoD": ["host or address", "clear output", "qod", "go", "clear"],
    "Time": ["host or address", "service", "synchronize local clock", "time", "go", "clear"],
}


def test_tab_order(s):
    s.fresh_home()
    s.launch()
    for tab, order in TAB_ORDER.items():
        s.select_tab(tab)
        focus_is(s, order[0])
        seen = [s.focused_name()]
        for _ in range(len(order)):
            s.keys("Tab")
            seen.append(s.focused_name())
        assert seen == order + order[:1], f"{tab}: {seen}"
        back = []
        for _ in range(2):
            s.keys("shift+Tab")
            back.append(s.focused_name())
        assert back == [order[-1], order[-2]], f"{tab} backwards: {back}"


def test_the_options_toggle_stays_in_place(s):
    """NSLookUp's options toggle is where it was in the other view, so a second click finds it."""
    s.fresh_home()
    s.launch()
    s.select_tab("NSLookUp")
    places = []
    for _ in range(3):
        toggle = s.need(("toggle button", "push button", "check box"), "Options", s.main_window())
        extents = toggle.get_extents(ws.Atspi.CoordType.SCREEN)
        places.append((extents.x, extents.y))
        s.click(toggle)
        time.sleep(0.4)
    assert len(set(places)) == 1, places


if __name__ == "__main__":
    ws.run([test_focus_after_the_input_boxes, test_focus_after_a_run,
            test_a_tab_change_selects_the_recalled_host,
            test_typing_is_not_completed_from_the_recent_list, test_tab_order,
            test_the_options_toggle_stays_in_place], sys.argv[1])
