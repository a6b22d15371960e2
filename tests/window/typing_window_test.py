#!/usr/bin/python3
"""Typing into every field of every page, as a person does (a click into the field, the keys),
and the same texts set as a screen reader or a voice tool sets them (AT-SPI EditableText): the
field shows the text, the run gets it (a peer of the test's own sees the request), and the page
model keeps it (its recent lists and numbers in the settings file at the end).

    typing_window_test.py TARNWICK
"""
import sys
import time

import window_session as ws

PAGE_ORDER = ["Ping", "TraceRoute", "Finger", "WhoIs", "NSLookUp", "QoD", "Time", "NetScanner",
              "DBScanner"]


def peers():
    """The servers the runs go to, on the private loopback where the fixed ports are free."""
    tcp = ws.Recorder()
    found = {"tcp": tcp, "time": None, "dns": None}
    if ws.private_network():
        found["time"] = ws.Recorder(port=37, answer=(3_900_000_000).to_bytes(4, "big"),
                                    listens_first=False)
        found["dns"] = ws.NameServer("127.0.0.53")
    return found


def table(port):
    """Per page: the fields with the text put in, and the settings the model must keep."""
    server = f"127.0.0.1:{port}"
    return [
        ("Ping", [("Host or Address", "127.0.0.1"), ("Packets", "2"), ("Timeout", "3")],
         {("Ping", "Recent List"): "127.0.0.1;", ("Ping", "Number of Pings"): "dword:2",
          ("Ping", "Timeout"): "dword:3"}),
        ("TraceRoute", [("Host or Address", "127.0.0.1"), ("End With Hop", "4")],
         {("TraceRoute", "Recent List"): "127.0.0.1;", ("TraceRoute", "Hops"): "dword:4"}),
        ("Finger", [("Host or Address", server), ("Query", "alice")],
         {("Finger", "Recent List"): "alice@" + server + ";"}),
        ("WhoIs", [("Follow Referrals", None), ("Host or Address", server),
                   ("Query", "example.test")],
         {("WhoIs", "Recent Host List"): server + ";",
          ("WhoIs", "Recent Query List"): "example.test;",
          ("WhoIs", "Follow Referrals"): "dword:1"}),
        ("NSLookUp", [("Type of Search", "A - Address"), ("Name Server", "127.0.0.53"),
                      ("Query", "name.example.test")],
         {("Name Server LookUp", "Recent List"): "name.example.test;",
          ("Name Server LookUp", "Name Servers"): "127.0.0.53;"}),
        ("QoD", [("Host or Address", server)], {("Quote Of The Day", "Recent List"): server + ";"}),
        ("Time", [("Host or Address", "127.0.0.1")], {("Time", "Recent List"): "127.0.0.1;"}),
        ("NetScanner", [("Port Range", "7 - 9"), ("Ping Addresses", None),
                        ("Address Range", "127.0.0.1 - 127.0.0.3")],
         {("NetScanner", "Address Recent List"): "127.0.0.1 - 127.0.0.3;"}),
        ("DBScanner", [("Scan Protocols", None), ("Scan Services", None),
                       ("Start with service", "20"), ("End with service", "25")],
         {("DBScanner", "Start With Service"): "dword:20",
          ("DBScanner", "End With Service"): "dword:25"}),
    ]


def choose(s, name, item):
    """A choice from a drop-down list, with the mouse and the keys."""
    combo = s.need(("combo box",), name)
    s.click(combo)  # opens the list; Escape closes it and leaves the keys to the box
    time.sleep(0.3)
    s.keys("Escape", "Home")
    for _ in range(30):
        if combo.get_text(0, -1) == item:
            return
        s.keys("Down")
    raise ws.Failure(f"{item!r} is not in {name!r}")


def put(s, name, text, how):
    if text is None:
        return s.click(s.need(("radio button", "check box"), name))
    if name == "Type of Search":
        return choose(s, name, text)
    if how == "keys":
        s.click_field(name)
        s.keys("ctrl+a")
        s.type(text)
    else:
        field = s.field(name)
        if not field.set_text_contents(text):
            raise ws.Failure(f"{name}: the text could not be set")
        time.sleep(0.1)
    ws.wait_for(lambda: s.text(name) == text, 5, f"{name!r} to show {text!r}")


def answer_boxes(s, seen):
    """Closes the message boxes a run ends with, keeping their texts."""
    box = s.dialog()
    if box is not None:
        seen.append(s.dialog_text(box))
        s.keys("Return")
        time.sleep(0.3)
    return box is None


def run_page(s, page, how):
    """Go as a person presses it: Return in the page's last field."""
    s.keys("Return")
    time.sleep(0.3)
    boxes = []
    ws.wait_for(lambda: answer_boxes(s, boxes) and "sensitive" not in s.states(
        s.need(("push button",), "Stop")), 30, f"the {page} run ({how}) to end")
    return boxes


def check_run(s, page, found, boxes):
    """What the run got, as its peer or its output shows it."""
    tcp, dns, clock = found["tcp"], found["dns"], found["time"]
    if page == "Ping":
        rows = s.rows("Ping results")
        assert len(rows) == 2 and rows[0][1] == "127.0.0.1", rows
    elif page == "TraceRoute":
        assert any("127.0.0.1" in row for row in s.rows("TraceRoute results")), s.rows()
    elif page == "Finger":
        assert tcp.requests[-1].startswith("alice"), tcp.requests
    elif page == "WhoIs":
        assert tcp.requests[-1] == "example.test\r\n", tcp.requests
        # Following referrals, the answer is headed by the server asked.
        pane = s.need(("text",), "WhoIs results")
        ws.wait_for(lambda: pane.get_text(0, -1).startswith(f"[127.0.0.1:{tcp.port}]"), 5,
                    "the answer headed by its server")
    elif page == "NSLookUp" and dns:
        assert dns.names[-1] == "name.example.test", dns.names
    elif page == "QoD":
        pane = s.need(("text",), "Quote Of The Day results")
        ws.wait_for(lambda: "answer line one" in pane.get_text(0, -1), 5, "the quote")
    elif page == "Time" and clock:
        assert clock.requests, "no connection to the time service"
    elif page == "NetScanner":
        rows = s.rows("NetScanner results")
        assert [r[1] for r in rows] == ["127.0.0.1", "127.0.0.2", "127.0.0.3"], rows
    elif page == "DBScanner":
        rows = s.rows("DBScanner results")
        assert rows and all(20 <= int(r[0]) <= 25 for r in rows), rows
    return boxes


def test_pages(s, how):
    found = peers()
    try:
        s.fresh_home()
        s.launch()
        report = []
        for page, fields, settings in table(found["tcp"].port):
            s.select_tab(page)
            for name, text in fields:
                put(s, name, text, how)
                report.append(f"{how:5} {page:10} {name:20} {text!r}")
            if page == "Time" and not found["time"] or page == "NSLookUp" and not found["dns"]:
                continue  # the fixed ports are ours only on a private loopback
            boxes = run_page(s, page, how)
            ws.wait_for(lambda: check_run(s, page, found, boxes) or True, 10,
                        f"the {page} run ({how}) to show what was put in")
        s.quit()
        stored = s.settings()
        for page, fields, settings in table(found["tcp"].port):
            if page == "Time" and not found["time"] or page == "NSLookUp" and not found["dns"]:
                continue
            for (section, key), value in settings.items():
                got = stored.get(section, key, fallback=None)
                assert got == (value if value.startswith("dword:") else "sz:" + value), \
                    f"{page}: [{section}] {key} is {got!r}, not {value!r}"
        print("\n".join(report))
    finally:
        for peer in found.values():
            if peer:
                peer.close()


def test_typed_keys(s):
    test_pages(s, "keys")


def test_text_set_through_accessibility(s):
    test_pages(s, "a11y")


def test_settings_fields(s):
    """The Settings sheet's text fields, typed and set through AT-SPI: the sheet keeps them in
    the settings file when it closes; Mail Accounts' Add comes on once its fields are filled,
    however they were filled."""
    s.fresh_home()
    s.launch()
    s.activate()
    s.keys("F9")
    sheet = ws.wait_for(lambda: s.dialog("Settings"), 10, "the Settings sheet")
    s.click(s.field("Finger Firewall", sheet))
    s.type("fw.example.test")
    if not s.field("WhoIs Firewall", sheet).set_text_contents("wfw.example.test"):
        raise ws.Failure("WhoIs Firewall: the text could not be set")
    for _ in range(3):
        s.keys("ctrl+Tab")
    add = s.need(("push button",), "Add", sheet)
    assert "sensitive" not in s.states(add), "Add is on before the fields are filled"
    for name, text in (("Profile", "home"), ("POP Host", "127.0.0.1"), ("Username", "carol"),
                       ("Password", "looking-glass")):
        if not s.field(name, sheet).set_text_contents(text):
            raise ws.Failure(f"{name}: the text could not be set")
    ws.wait_for(lambda: "sensitive" in s.states(add), 5, "Add on once the fields are filled")
    s.keys("Escape")
    ws.wait_for(lambda: s.dialog("Settings") is None, 5, "the sheet to close")
    stored = s.settings()
    assert stored.get("Finger", "FireWall", fallback="") == "sz:fw.example.test", \
        stored.get("Finger", "FireWall", fallback=None)
    assert stored.get("WhoIs", "FireWall", fallback="") == "sz:wfw.example.test", \
        stored.get("WhoIs", "FireWall", fallback=None)


if __name__ == "__main__":
    ws.run([test_typed_keys, test_text_set_through_accessibility, test_settings_fields],
           sys.argv[1])
