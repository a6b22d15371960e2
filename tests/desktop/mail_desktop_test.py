"""The mail duty of the window on a desktop with a StatusNotifierItem tray, a notification
service and a Secret Service, against dovecot's POP3 server in the desktop's namespace: the
first pass comes at start-up and the next after the interval; the new mail raises a desktop
notice whose action opens the New Mail window; the new-mail icon's menu is read and clicked over
D-Bus; the password lives in the keyring, not in Tarnwick.db, and the pass logs in with it. A
second test starts without a keyring: the password is kept in Tarnwick.db until a keyring
appears, and then moves there.

Usage: mail_desktop_test.py BUILD_DIR"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as dt
import sni_tray_test as sni

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SHOTS = os.path.join(BUILD, "screenshots", "desktop")
POP = "127.0.110.1"
PASSWORD = "wonder-Pw7"
SETTINGS = ("[Mail]\nCheck For New Mail=dword:1\nTimeout=dword:1\nCheck At Startup=dword:1\n"
            "Add An Icon To The Tray=dword:1\n")


def message(number):
    return (f"From: sender@example.test\nTo: alice@example.test\nSubject: note {number}\n\n"
            "Hello.\n")


def scrambled(text, field_length=255):
    """The bytes a text field of Tarnwick.db holds for the text (the record format's
    scramble)."""
    table, state = [], 0x2F6B1C35
    for _ in range(256):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        table.append((state >> 16) & 0xFF)
    key = table[field_length % 256]
    return bytes(b ^ table[i % 256] ^ key for i, b in enumerate(text.encode()))


class MailDesktopTest(unittest.TestCase):
    def make(self, name, **services):
        d = dt.Desktop(name, **services)
        self.addCleanup(d.close)
        d.start_dovecot(POP, {"alice": (PASSWORD, [message(i) for i in (1, 2, 3)])})
        return d

    def cli(self, d, *args, input=None):
        return d.cli(os.path.join(BUILD, "tarnwick-cli"), args, input=input)

    def database(self, d):
        with open(d.path("data/Tarnwick/Tarnwick.db"), "rb") as f:
            return f.read()

    def keyring_password(self, d):
        return d.run(["secret-tool", "lookup", "profile", "Alice", "host", POP, "port", "110",
                      "user", "alice"]).stdout

    def test_passes_notices_tray_menu_and_keyring_on_a_whole_desktop(self):
        d = self.make("mail", tray="sni", notifications=True,
                      keyring_password="test-keyring-password")
        d.settings(SETTINGS + "[Options]\nMinimize To Tray=dword:1\n")
        added = self.cli(d, "--add-mail-account", "Alice", POP, "110", "alice",
                         input=PASSWORD + "\n")
        self.assertEqual(added.returncode, 0, added.stderr)
        self.assertEqual(self.keyring_password(d), PASSWORD)
        stored = self.database(d)
        self.assertNotIn(PASSWORD.encode(), stored)
        self.assertNotIn(scrambled(PASSWORD), stored)

        started = time.monotonic()
        d.start_app(os.path.join(BUILD, "tarnwick"))
        dt.wait_for(lambda: d.logins("alice"), 10, "the pass at start-up")
        first = time.monotonic() - started
        self.assertLess(first, 8.0)

        # The pass found three messages: the notice, with the action that opens the window.
        def notice():
            with open(d.notify_log) as f:
                return [line for line in f if " Notify " in line]
        line = dt.wait_for(notice, 10, "the new-mail notice")[0]
        self.assertIn('"New Mail" "There are 3 new messages for you!"', line)
        self.assertRegex(line, r'\["default", "New Mail Dialog"\]')
        self.assertIn('"Tarnwick"', line)

        # The new-mail icon: its menu over D-Bus, grayed as the window's state says.
        tray = sni.SniTrayTest("test_the_tray_menu_is_read_over_dbus_and_works")
        tray.d = d

        def new_mail_item():
            for item in tray.items():
                if "New Mail Dialog" in tray.menu(item)[1]:
                    return item
            return None
        item = dt.wait_for(new_mail_item, 10, "the new-mail icon")
        self.assertFalse(tray.enabled(item, "Close New Mail Dialog"))
        tray.click(item, "New Mail Dialog")
        window = d.wait_window("^New Mail$")
        time.sleep(0.5)
        d.screenshot(SHOTS, "sni-tray-new-mail")
        dt.wait_for(lambda: tray.enabled(item, "Close New Mail Dialog"), 10, "Close offered")
        tray.click(item, "Close New Mail Dialog")
        d.wait_no_window("^New Mail$")

        # The notice's action (the service tells which notice it was: the first one, id 1).
        from gi.repository import GLib
        d.call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
               "org.freedesktop.DBus.Mock", "EmitSignal",
               GLib.Variant("(sssav)", ("org.freedesktop.Notifications", "ActionInvoked", "us",
                                        [GLib.Variant("u", 1), GLib.Variant("s", "default")])))
        window = d.wait_window("^New Mail$")
        d.close_window(window)
        d.wait_no_window("^New Mail$")

        # The next pass one interval (a minute) after the start, with the keyring's password.
        dt.wait_for(lambda: len(d.logins("alice")) >= 2, 80, "the pass after the interval")
        second = time.monotonic() - started
        print(f"\nlogins {first:.1f} s and {second:.1f} s after the start", file=sys.stderr)
        self.assertGreater(second, 55.0)
        self.assertTrue(d.app_running(), d.output())
        self.assertNotIn(PASSWORD.encode(), self.database(d))
        self.assertNotIn(scrambled(PASSWORD), self.database(d))

        # The Mail Accounts page, which says where the password is kept (for review).
        d.key(d.wait_window(dt.MAIN_TITLE), "F9")
        sheet = d.wait_window("^Tarnwick Settings$")
        for _ in range(3):
            d.key(sheet, "ctrl+Tab")
        time.sleep(0.5)
        d.screenshot(SHOTS, "mail-accounts-keyring")
        d.key(sheet, "Escape")
        d.wait_no_window("^Tarnwick Settings$")

    def test_without_a_keyring_the_password_stays_in_the_database_until_one_appears(self):
        d = self.make("nokeyr")
        d.settings(SETTINGS)
        added = self.cli(d, "--add-mail-account", "Alice", POP, "110", "alice",
                         input=PASSWORD + "\n")
        self.assertEqual(added.returncode, 0, added.stderr)
        self.assertIn(scrambled(PASSWORD), self.database(d))
        checked = self.cli(d, "--check-mail")
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(len(d.logins("alice")), 1)

        d.start_keyring("test-keyring-password")
        checked = self.cli(d, "--check-mail")
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(len(d.logins("alice")), 2)
        self.assertEqual(self.keyring_password(d), PASSWORD)
        self.assertNotIn(scrambled(PASSWORD), self.database(d))
        # And the next pass logs in with the keyring's password.
        checked = self.cli(d, "--check-mail")
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(len(d.logins("alice")), 3)


if __name__ == "__main__":
    dt.needs("Xvfb", "openbox", "xdotool", "dovecot", "gnome-keyring-daemon", "secret-tool",
             "status-notifier-watcher", "gtk-sni-tray-standalone")
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
