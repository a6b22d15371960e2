"""The window with an XEmbed tray (trayer), driven by real X input: hidden in the tray, the
program keeps running while its other windows (New Mail, the Settings sheet, Bookmarks, Winsock
Information) open and close; only Exit in the tray menu ends it.

Usage: tray_window_test.py BUILD_DIR"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as dt

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SHOTS = os.path.join(BUILD, "screenshots", "desktop")


class TrayWindowTest(unittest.TestCase):
    def setUp(self):
        self.d = dt.Desktop("tray", tray="xembed")
        self.addCleanup(self.d.close)
        self.d.settings("[Options]\nMinimize To Tray=dword:1\n")
        self.d.start_app(os.path.join(BUILD, "tarnwick"))
        self.main = self.d.wait_window(dt.MAIN_TITLE)

    def hide_to_tray(self):
        self.d.xdotool("windowminimize", "--sync", self.main)
        dt.wait_for(lambda: not self.d.windows(dt.MAIN_TITLE), 10,
                    "the main window hidden in the tray")

    def still_running(self, what):
        time.sleep(1.0)
        self.assertTrue(self.d.app_running(), f"the program ended after {what}:\n" +
                        self.d.output())

    def test_hidden_in_the_tray_the_program_outlives_its_other_windows(self):
        d = self.d
        d.tray_icon()
        # The New Mail window (Ctrl+M), then the main window into the tray; the New Mail window
        # stays and closes by its close button.
        d.key(self.main, "ctrl+m")
        mail = d.wait_window("^New Mail$")
        self.hide_to_tray()
        d.close_window(mail)
        d.wait_no_window("^New Mail$")
        self.still_running("the New Mail window closed")

        # The Settings sheet from the tray menu (right button, then its mnemonic).
        d.click_tray(3)
        time.sleep(0.5)
        d.screenshot(SHOTS, "xembed-tray-menu")
        d.xdotool("key", "s")
        sheet = d.wait_window("^Tarnwick Settings$")
        d.key(sheet, "Escape")
        d.wait_no_window("^Tarnwick Settings$")
        self.still_running("the Settings sheet closed")

        # Back from the tray by a click; Bookmarks (F12) and Winsock Information (F11) open from
        # the window, which goes into the tray again before they close.
        d.click_tray(1)
        self.main = d.wait_window(dt.MAIN_TITLE)
        for keys, title in (("F12", "^Bookmarks$"), ("F11", "^Winsock Information$")):
            d.key(self.main, keys)
            window = d.wait_window(title)
            if d.windows(dt.MAIN_TITLE):
                self.hide_to_tray()
            d.close_window(window)
            d.wait_no_window(title)
            self.still_running(f"{title} closed")
            d.click_tray(1)
            self.main = d.wait_window(dt.MAIN_TITLE)

        # Exit in the tray menu ends it, with status 0.
        self.hide_to_tray()
        d.click_tray(3)
        time.sleep(0.5)
        d.xdotool("key", "x")
        self.assertEqual(d.app.wait(10), 0, d.output())


if __name__ == "__main__":
    dt.needs("Xvfb", "openbox", "xdotool", "trayer")
    unittest.main(argv=sys.argv[:1], verbosity=2)
