#!/usr/bin/python3
"""Pictures of every page and dialog as a person sees them, under the window manager: at scale
1, at scale 2 (QT_SCALE_FACTOR=2 on a screen 1280 pixels wide) and on a dark theme (the GTK
theme Adwaita-dark through Qt's GTK platform theme, when installed). Each window must fit the
screen. The PNG files go to the folder given (default: window-screenshots in the working
folder), one name per window and look.

    screenshots_window_test.py TARNWICK [FOLDER]
"""
import os
import sys
import time

import window_session as ws

LOOKS = [("scale1", {}), ("scale2", {"QT_SCALE_FACTOR": "2"}),
         ("dark", {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"})]
if os.environ.get("TARNWICK_LOOKS"):
    LOOKS = [look for look in LOOKS if look[0] in os.environ["TARNWICK_LOOKS"].split(",")]
PAGES = ["Ping", "TraceRoute", "Finger", "WhoIs", "NSLookUp", "QoD", "Time", "NetScanner",
         "DBScanner"]


def folder():
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.getcwd(), "window-screenshots")
    os.makedirs(path, exist_ok=True)
    return path


def window_id(s, title):
    """The X window of that title, waited for. Only X is asked here: with some platform themes
    the accessibility tree answers too slowly for pictures of every window."""
    return ws.wait_for(lambda: next(iter(s.x(["xdotool", "search", "--onlyvisible", "--name",
                                               title]).split()), None), 10, f"the window {title!r}")


def gone(s, title):
    ws.wait_for(lambda: not s.x(["xdotool", "search", "--onlyvisible", "--name", title]).split(),
                10, f"the window {title!r} to close")


def shoot(s, look, name, title):
    """The window with its frame; it must lie on the screen."""
    wid = window_id(s, title)
    time.sleep(0.5)
    geometry = dict(line.split("=", 1) for line in
                    s.x(["xdotool", "getwindowgeometry", "--shell", wid]).split() if "=" in line)
    screen = s.x(["xdotool", "getdisplaygeometry"]).split()
    x, y = int(geometry["X"]), int(geometry["Y"])
    width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    assert x >= 0 and x + width <= int(screen[0]), f"{look} {name}: {width} px wide at {x}"
    assert y >= 0 and y + height <= int(screen[1]), f"{look} {name}: {height} px high at {y}"
    path = os.path.join(folder(), f"{look}-{name}.png")
    s.x(["import", "-frame", "-window", wid, path], check=True, timeout=30)
    print(f"  {look:7} {name:20} {width}x{height}", flush=True)
    return wid


def dialog_shot(s, look, name, keys, title, close=("Escape",)):
    s.x(["xdotool", "windowactivate", "--sync", window_id(s, MAIN)])
    s.keys(*keys)
    shoot(s, look, name, title)
    s.keys(*close)
    gone(s, title)


MAIN = "^(" + "|".join(PAGES) + ") "


def test_every_window_in_every_look(s):
    server = ws.Recorder(answer=b"Domain Name: EXAMPLE.TEST\r\nRegistrar: Example\r\n" * 4)
    try:
        for look, env in LOOKS:
            if look == "dark" and not os.path.exists(
                    "/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so"):
                print("  (no GTK platform theme: the dark look is left out)")
                continue
            s.fresh_home()
            s.launch(["Ping://127.0.0.1?Packets=2?Activate"], wait=False, extra_env=env)
            window_id(s, "^Ping")
            time.sleep(2.5)  # two echoes a second apart
            shoot(s, look, "ping-run", "^Ping")
            # Keys only: at a scale other than 1 the places AT-SPI gives are not the screen's.
            for page in PAGES[1:]:
                s.x(["xdotool", "windowactivate", "--sync", window_id(s, MAIN)])
                s.keys("ctrl+Tab")
                window_id(s, "^" + page)
                if page == "WhoIs":
                    s.type(f"127.0.0.1:{server.port}")
                    s.keys("Tab")
                    s.type("example.test")
                    s.keys("Return")
                    time.sleep(1.5)
                shoot(s, look, page.lower(), "^" + page)
            for _ in range(5):
                s.keys("ctrl+shift+Tab")
            window_id(s, "^WhoIs")
            dialog_shot(s, look, "find", ["ctrl+f"], "^Find$")
            dialog_shot(s, look, "settings", ["F9"], "Settings$")
            dialog_shot(s, look, "winsock-information", ["F11"], "^Winsock Information$")
            dialog_shot(s, look, "bookmarks", ["F12"], "^Bookmarks$", ("alt+F4",))
            dialog_shot(s, look, "diagnostics", ["ctrl+shift+d"], "Diagnostics$")
            dialog_shot(s, look, "about", ["alt+h", "a"], "^About Tarnwick$")
            dialog_shot(s, look, "tip-of-the-day", ["alt+h", "t"], "Tip of the Day$")
            for _ in range(4):
                s.keys("ctrl+Tab")
            window_id(s, "^NetScanner")
            dialog_shot(s, look, "address-range", ["Tab", "space"], "Address Range")
            s.x(["xdotool", "windowactivate", "--sync", window_id(s, MAIN)])
            s.keys("alt+F4")
            s.app.wait(15)
    finally:
        server.close()
    print("  pictures in " + folder())


if __name__ == "__main__":
    ws.run([test_every_window_in_every_look], sys.argv[1])
