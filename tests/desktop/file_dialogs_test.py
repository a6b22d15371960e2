"""The window's file dialogs as a user meets them: the first opens in the home folder (not the
folder the program was started in), and each kind of file opens where the user last chose one
of that kind. Driven by real keys into Qt's file dialog (Bookmarks > Export).

Usage: file_dialogs_test.py BUILD_DIR"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as dt

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SHOTS = os.path.join(BUILD, "screenshots", "desktop")


class FileDialogsTest(unittest.TestCase):
    def export(self, bookmarks, name, shot=None):
        """Export in the Bookmarks window, typing the name into the file dialog."""
        d = self.d
        d.key(bookmarks, "alt+e")
        dialog = d.wait_window("^Export Bookmarks$")
        time.sleep(0.3)
        if shot:
            d.screenshot(SHOTS, shot)
        d.xdotool("windowactivate", "--sync", dialog)
        d.xdotool("key", "ctrl+a")
        d.xdotool("type", "--delay", "20", name)
        d.xdotool("key", "Return")
        d.wait_no_window("^Export Bookmarks$")

    def test_each_kind_opens_where_it_was_last_used(self):
        self.d = d = dt.Desktop("files")
        self.addCleanup(d.close)
        d.settings("")
        other = d.path("home/exports")
        os.makedirs(other)
        d.start_app(os.path.join(BUILD, "tarnwick"))
        main = d.wait_window(dt.MAIN_TITLE)
        d.key(main, "F12")
        bookmarks = d.wait_window("^Bookmarks$")

        self.export(bookmarks, "first.cbm", shot="file-dialog-export")
        dt.wait_for(lambda: os.path.exists(d.path("home/first.cbm")), 10, "first.cbm at home")
        self.assertEqual(os.listdir(d.path("started-in")), [])
        self.export(bookmarks, os.path.join(other, "second.cbm"))
        dt.wait_for(lambda: os.path.exists(os.path.join(other, "second.cbm")), 10, "second.cbm")
        self.export(bookmarks, "third.cbm")
        dt.wait_for(lambda: os.path.exists(os.path.join(other, "third.cbm")), 10,
                    "third.cbm in the folder last used")
        d.close_window(bookmarks)
        d.wait_no_window("^Bookmarks$")
        # The folder is kept for the next start.
        d.close_window(main)
        self.assertEqual(d.app.wait(10), 0, d.output())
        with open(d.path("config/Quorvane/Tarnwick.conf")) as f:
            self.assertIn(f"Bookmarks=sz:{other}\n", f.read())


if __name__ == "__main__":
    dt.needs("Xvfb", "openbox", "xdotool")
    unittest.main(argv=sys.argv[:1], verbosity=2)
