"""The keep-alive duty of the window against a host of the desktop's namespace: the first
attempt (one interval, a minute, after the start) is answered; then the host goes away, and the
next attempt's failure raises a desktop notice, once.

Usage: keep_alive_desktop_test.py BUILD_DIR"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as dt

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
HOST = "10.0.77.7"


class KeepAliveDesktopTest(unittest.TestCase):
    def test_a_keep_alive_that_stops_working_is_told_to_the_desktop(self):
        d = dt.Desktop("kalive", notifications=True)
        self.addCleanup(d.close)
        d.run(["ip", "addr", "add", HOST + "/32", "dev", "lo"], check=True)
        d.settings("[Options]\nGenerate Log Files=sz:Yes\n"
                   "[Keep Alive]\nKeep Alive=dword:1\nKeep Alive Timeout=dword:1\n"
                   f"Only When RAS Is Active=dword:0\nProtocol=dword:0\nPing Host=sz:{HOST}\n")
        d.start_app(os.path.join(BUILD, "tarnwick"))
        d.wait_window(dt.MAIN_TITLE)
        log = d.path("data/Tarnwick/KeepAlive.log")

        def notices():
            if not os.path.exists(d.notify_log):
                return []
            with open(d.notify_log) as f:
                return [line for line in f if " Notify " in line]
        # The first attempt, answered: no notice.
        dt.wait_for(lambda: os.path.exists(log), 75, "the first keep-alive attempt")
        time.sleep(2)
        self.assertEqual(notices(), [])
        d.run(["ip", "addr", "del", HOST + "/32", "dev", "lo"], check=True)

        dt.wait_for(notices, 75, "the keep-alive notice")
        with open(d.notify_log) as f:
            told = f.read()  # a call's body may hold line ends
        self.assertEqual(len(notices()), 1)
        self.assertIn('Notify "Tarnwick" 0 "tarnwick" "KeepAlive" "Windows Socket Error:', told)
        # The engine's own message: the echo request could not be sent. No action.
        self.assertIn("The function 'sendto' returned error 10051 (Network is unreachable)\" []",
                      told)
        self.assertTrue(d.app_running(), d.output())


if __name__ == "__main__":
    dt.needs("Xvfb", "openbox", "xdotool")
    unittest.main(argv=sys.argv[:1], verbosity=2)
