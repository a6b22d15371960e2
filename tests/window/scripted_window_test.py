#!/usr/bin/python3
"""Runs no person watches: a command line with Activate and Quit on a fresh install ends by
itself (the start-up tip waits for the next start), also when this machine's name does not
resolve (the start-up Local Info says so in the title, not in a box); and the status lights as
a run goes.

    scripted_window_test.py TARNWICK
"""
import os
import subprocess
import sys
import time

import window_session as ws


def ends_by_itself(s, timeout=30):
    try:
        return s.app.wait(timeout)
    except subprocess.TimeoutExpired:
        s.app_acc = s.app_acc or s._find_app()
        boxes = [w.get_name() for w in s.windows() if s.showing(w)] if s.app_acc else []
        raise ws.Failure(f"the window still runs after {timeout}s; open: {boxes}")


def test_activate_quit_on_a_fresh_install(s):
    s.fresh_home()
    s.launch(["Ping://127.0.0.1?Packets=1?Activate?Quit"], tips=True, wait=False)
    assert ends_by_itself(s) == 0, s.log_tail()
    # The tip was not shown: it comes at the next start a person makes.
    s.launch([], tips=True)
    tip = ws.wait_for(lambda: s.dialog("Tip of the Day"), 15, "the start-up tip")
    assert "Did you know" in s.dialog_text(tip)
    s.keys("Escape")


def test_local_info_failure_opens_no_box(s):
    """This machine's name made one no file knows, and names resolved from the files alone
    (no name server is asked)."""
    if os.geteuid() != 0:
        print("  (needs root for a host name of its own: left out)")
        return
    s.fresh_home()
    nsswitch = os.path.join(s.home, "nsswitch.conf")
    with open(nsswitch, "w") as f:
        f.write("hosts: files\n")
    wrapper = ["unshare", "--uts", "--mount", "--", "sh", "-c",
               f"hostname no-such-name-here && mount --bind {nsswitch} /etc/nsswitch.conf && "
               'exec "$0" "$@"']
    s.launch(["Ping://127.0.0.1?Packets=3?Activate?Quit"], tips=True, wrapper=wrapper)
    title = ws.wait_for(lambda: "11001" in (s.main_window().get_name() or "") and
                        s.main_window().get_name(), 20, "the failure in the title")
    assert "no-such-name-here" in title, title
    assert ends_by_itself(s) == 0, s.log_tail()


def test_no_icmp_box_stands_over_the_window(s):
    """Without an ICMP socket (no CAP_NET_RAW, no group in the namespace's ping_group_range)
    the start-up box comes over the shown window, worded in whole sentences, and the Ping and
    TraceRoute pages say themselves why Go is off."""
    if not ws.private_network():
        print("  (needs a network namespace of its own for ping_group_range: left out)")
        return
    with open("/proc/sys/net/ipv4/ping_group_range") as f:
        groups = f.read().split()
    subprocess.run(["sysctl", "-q", "-w", "net.ipv4.ping_group_range=1 0"], check=True)
    try:
        s.fresh_home()
        s.launch(wrapper=["setpriv", "--bounding-set=-net_raw", "--"])
        box = ws.wait_for(s.dialog, 15, "the no-ICMP box")
        window = s.main_window()
        assert window is not None, "the box came before the window"
        text = s.dialog_text(box)
        assert "does not have the required Socket version" in text, text
        assert "stack.\nOn Linux: run Tarnwick with CAP_NET_RAW" in text, text
        outer = window.get_extents(ws.Atspi.CoordType.SCREEN)
        inner = box.get_extents(ws.Atspi.CoordType.SCREEN)
        middle = (inner.x + inner.width // 2, inner.y + inner.height // 2)
        assert outer.x <= middle[0] <= outer.x + outer.width and \
            outer.y <= middle[1] <= outer.y + outer.height, \
            f"the box at {middle} is not over the window {outer.x, outer.y, outer.width}"
        s.keys("Return")
        ws.wait_for(lambda: s.dialog() is None, 5, "the box to close")
        for tab in ("Ping", "TraceRoute"):
            s.select_tab(tab)
            hints = [a.get_name() for a in s.walk(s.main_window())
                     if a.get_role_name() == "label" and "Go is off" in (a.get_name() or "")]
            assert hints and "ping_group_range" in hints[0], (tab, hints)
            assert not s.enabled(("push button",), "Go"), f"Go is on on {tab}"
    finally:
        subprocess.run(["sysctl", "-q", "-w", "net.ipv4.ping_group_range=" + " ".join(groups)],
                       check=True)


def light(s, name):
    return s.need(("image", "label", "icon"), name, s.main_window()).get_description()


def test_lights_during_a_run(s):
    s.fresh_home()
    s.launch()
    names = ["Client function", "Keep-alive", "Mail check"]
    assert [light(s, n) for n in names] == [n + ": idle" for n in names], \
        [light(s, n) for n in names]
    s.click_field("Host or Address")
    s.type("127.0.0.1")
    s.click_field("Packets")
    s.keys("ctrl+a")
    s.type("3")
    s.keys("Return")
    ws.wait_for(lambda: light(s, "Client function") == "Client function: running", 5,
                "light 1 on while the run goes")
    assert light(s, "Keep-alive") == "Keep-alive: idle"
    s.idle()
    ws.wait_for(lambda: light(s, "Client function") == "Client function: idle", 5,
                "light 1 off after the run")

    # The tip a person sees when the pointer rests on the light.
    target = s.need(("image", "label", "icon"), "Client function", s.main_window())
    extents = target.get_extents(ws.Atspi.CoordType.SCREEN)
    s.x(["xdotool", "mousemove", str(extents.x + extents.width // 2),
         str(extents.y + extents.height // 2)], check=True)
    tip = ws.wait_for(lambda: next((w for w in s.windows() if w.get_role_name() == "tool tip"
                                    and s.showing(w)), None), 10, "the light's tip")
    assert "Client function: idle" in (tip.get_name() or s.dialog_text(tip)), tip.get_name()
    time.sleep(0.2)


def test_a_menu_leaves_the_status_line(s):
    s.fresh_home()
    s.launch(["Ping://127.0.0.1?Packets=1?Activate"])
    ws.wait_for(lambda: "Ready" in s.status_text(), 15, "Ready after the run")
    s.activate()
    s.keys("alt+f")
    time.sleep(0.3)
    s.keys("Down", "Down", "Escape", "Escape")
    time.sleep(0.3)
    assert "Ready" in s.status_text(), f"the status line reads {s.status_text()!r}"


if __name__ == "__main__":
    ws.run([test_activate_quit_on_a_fresh_install, test_local_info_failure_opens_no_box,
            test_no_icmp_box_stands_over_the_window, test_lights_during_a_run, test_a_menu_leaves_the_status_line], sys.argv[1])
