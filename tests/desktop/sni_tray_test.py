"""The window under a StatusNotifierItem host (status-notifier-watcher and
gtk-sni-tray-standalone on a private session bus), as GNOME's and KDE's trays meet it: the
tray menu is read over D-Bus (com.canonical.dbusmenu) as the host reads it, its gray rules
follow the state (the clipboard, a modal window) without a click, and its items work when the
host sends their "clicked" events.

Usage: sni_tray_test.py BUILD_DIR"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as dt

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
MENU = "com.canonical.dbusmenu"


def flatten(layout, into=None):
    """{label without the mnemonic's "_": (id, properties)} of every item of a layout."""
    into = {} if into is None else into
    item_id, properties, children = layout
    if "label" in properties:
        into[properties["label"].replace("_", "")] = (item_id, properties)
    for child in children:
        flatten(child, into)
    return into


class SniTrayTest(unittest.TestCase):
    def setUp(self):
        self.d = dt.Desktop("sni", tray="sni")
        self.addCleanup(self.d.close)
        self.d.settings("[Options]\nMinimize To Tray=dword:1\n")
        self.d.start_app(os.path.join(BUILD, "tarnwick"))
        self.main = self.d.wait_window(dt.MAIN_TITLE)

    def items(self):
        """The items the watcher knows: (bus name, object path)."""
        registered = self.d.property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                     "org.kde.StatusNotifierWatcher",
                                     "RegisteredStatusNotifierItems")
        found = []
        for item in registered:
            name, slash, path = item.partition("/")
            found.append((name, "/" + path if slash else "/StatusNotifierItem"))
        return found

    def menu(self, item):
        """The item's menu as the host shows it: AboutToShow, then the whole layout."""
        from gi.repository import GLib
        name, path = item
        menu_path = self.d.property(name, path, "org.kde.StatusNotifierItem", "Menu")
        self.d.call(name, menu_path, MENU, "AboutToShow", GLib.Variant("(i)", (0,)), "(b)")
        _, layout = self.d.call(name, menu_path, MENU, "GetLayout",
                                GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        return menu_path, flatten(layout)

    def click(self, item, label):
        from gi.repository import GLib
        menu_path, entries = self.menu(item)
        item_id = entries[label][0]
        self.d.call(item[0], menu_path, MENU, "Event",
                    GLib.Variant("(isvu)", (item_id, "clicked", GLib.Variant("i", 0), 0)), None)

    def enabled(self, item, label):
        return self.menu(item)[1][label][1].get("enabled", True)

    def test_the_tray_menu_is_read_over_dbus_and_works(self):
        d = self.d
        item = dt.wait_for(self.items, 10, "the program's StatusNotifierItem")[0]
        tip = d.property(item[0], item[1], "org.kde.StatusNotifierItem", "ToolTip")
        self.assertEqual(tip[2], "Tarnwick")
        _, entries = self.menu(item)
        for label in ("Restore to Ping", "Restore to DBScanner", "Paste in ...",
                      "Paste as Query in ...", "Check for Mail", "Settings", "Exit"):
            self.assertIn(label, entries)
        self.assertFalse(entries["Check for Mail"][1].get("enabled", True))  # checking is off
        self.assertTrue(entries["Settings"][1].get("enabled", True))

        # Text on the clipboard: the paste items are offered, with no click on the icon.
        with open(d.path("clip.txt"), "w") as f:
            f.write("whois.example.test")
        # -quiet: xclip serves the selection in the foreground, ended with the desktop.
        d.start("xclip", ["xclip", "-quiet", "-selection", "clipboard", "-i", d.path("clip.txt")])
        dt.wait_for(lambda: self.enabled(item, "WhoIs"), 10, "the paste items enabled")

        # While the Settings sheet (opened from the menu) is open, every item is grayed.
        d.xdotool("windowminimize", "--sync", self.main)
        dt.wait_for(lambda: not d.windows(dt.MAIN_TITLE), 10, "the window hidden in the tray")
        self.click(item, "Settings")
        sheet = d.wait_window("^Tarnwick Settings$")
        dt.wait_for(lambda: not self.enabled(item, "Exit"), 10, "the items grayed")
        d.key(sheet, "Escape")
        d.wait_no_window("^Tarnwick Settings$")
        dt.wait_for(lambda: self.enabled(item, "Exit"), 10, "the items offered again")

        # "Restore to WhoIs" brings the window back on that function; Exit ends the program.
        self.click(item, "Restore to WhoIs")
        d.wait_window("^WhoIs( |$)")
        self.click(item, "Exit")
        self.assertEqual(d.app.wait(10), 0, d.output())


if __name__ == "__main__":
    dt.needs("Xvfb", "openbox", "xdotool", "xclip", "status-notifier-watcher",
             "gtk-sni-tray-standalone")
    unittest.main(argv=sys.argv[:1], verbosity=2)
