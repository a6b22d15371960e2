"""The real tarnwick window's dial-up items against a NetworkManager on a private system bus:
the File menu's Dial and Hang Up worked with the mouse, the progress window, the failure
messages, the Dial key at start-up, a mail account bound to a connection on the Mail Accounts
page (checked afterwards by tarnwick-cli), and the window without the service.

Run with Debian's /usr/bin/python3; TARNWICK and TARNWICK_CLI name the programs, SCREENSHOTS a
folder for the pictures of the windows.
"""

import os
import socketserver
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nm_fixture import PrivateSystemBus, wait_for  # noqa: E402
from window_session import WindowSession  # noqa: E402


def gi_selected():
    from gi.repository import Atspi
    return Atspi.StateType.SELECTED

TARNWICK = os.environ.get('TARNWICK', 'tarnwick')
CLI = os.environ.get('TARNWICK_CLI', 'tarnwick-cli')
SCREENSHOTS = os.environ.get('SCREENSHOTS', '')
# The settings of this version (an older one's are migrated, and its dial-up section goes).
VERSION = subprocess.run([CLI, '--version'], capture_output=True, text=True).stdout.strip()
NO_TIPS = f'[Version]\n@=sz:{VERSION}\n[Tip Of The Day]\nShow At StartUp=dword:0\n'


class Pop3Handler(socketserver.StreamRequestHandler):
    """A mailbox server of the test's own: an empty mailbox for every user."""

    sessions = 0

    def handle(self):
        Pop3Handler.sessions += 1
        self.wfile.write(b'+OK ready\r\n')
        for line in self.rfile:
            command = line.strip().split(b' ')[0].upper()
            self.wfile.write(b'+OK 0 0\r\n' if command == b'STAT' else b'+OK\r\n')
            if command == b'QUIT':
                return


class DialUpWindowTest(unittest.TestCase):
    def service(self, **kw):
        bus = PrivateSystemBus(**kw)
        self.addCleanup(bus.close)
        return bus

    def window(self, bus, arguments=(), config=NO_TIPS, tray=False):
        session = WindowSession(TARNWICK, arguments, bus, config, tray)
        self.addCleanup(session.close)
        session.window(r'Ping.*')
        return session

    def shoot(self, session, name):
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            session.screenshot(os.path.join(SCREENSHOTS, name + '.png'))

    def test_dial_and_hang_up_from_the_file_menu(self):
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')
        bus.add_profile('Wired', '802-3-ethernet')
        bus.add_profile('Phone', 'gsm')
        session = self.window(bus)
        dial = session.menu_item('File', 'Dial ...')
        entries = [n.get_name() for n in session.walk(dial, depth=2)
                   if n.get_role_name() == 'menu item' and n is not dial]
        self.assertEqual(entries, ['Office', 'Phone'])
        self.assertFalse(session.enabled(session.menu_item('File', 'Hang Up')))
        session.menu('File', 'Dial ...')
        self.shoot(session, 'dialup-file-menu')
        session.click(session.need('menu item', 'Office', root=dial))
        wait_for(lambda: bus.active_ids() == ['Office'], what='Office up')
        self.assertTrue(bus.called('ActivateConnection', f'"{office}" "/" "/"'))
        wait_for(lambda: session.enabled(session.menu_item('File', 'Hang Up')),
                 what='Hang Up enabled')
        session.menu('File', 'Hang Up')
        wait_for(lambda: bus.active_ids() == [], what='Office down')
        self.assertTrue(bus.called('DeactivateConnection'))
        wait_for(lambda: not session.enabled(session.menu_item('File', 'Hang Up')),
                 what='Hang Up disabled again')

    def test_dial_and_hang_up_from_the_tray_menu(self):
        # The tray's menu has no parent window, and AT-SPI does not reach it: keys work it, as
        # a person does. From the bottom, Up skips the grayed "Check for Mail" and "Hang Up".
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')
        session = self.window(bus, config=NO_TIPS + '[Options]\nMinimize To Tray=dword:1\n',
                              tray=True)
        session.click_tray(3)
        time.sleep(0.5)
        session.key('Up', 'Up', 'Up', 'Right')
        time.sleep(0.5)
        self.shoot(session, 'dialup-tray-menu')
        session.key('Return')
        wait_for(lambda: bus.active_ids() == ['Office'], what='Office up')
        self.assertTrue(bus.called('ActivateConnection', office))
        session.click_tray(3)
        time.sleep(0.5)
        session.key('h')  # "&Hang Up", now that Office is up
        wait_for(lambda: bus.active_ids() == [], what='Office down')
        self.assertTrue(bus.called('DeactivateConnection'))

    def test_the_tray_shows_the_dialling_picture_while_a_dial_runs(self):
        bus = self.service()
        bus.add_profile('Office', 'pppoe')
        bus.stall_activation()
        session = self.window(bus, config=NO_TIPS + '[Options]\nMinimize To Tray=dword:1\n',
                              tray=True)
        badge = '#E07B1F'  # the orange of the dialling badge
        wait_for(lambda: session.tray_colours(), what='the tray picture')
        self.assertNotIn(badge, session.tray_colours())
        session.menu('File', 'Dial ...', 'Office')
        session.window('Office')
        wait_for(lambda: badge in session.tray_colours(), what='the dialling picture')
        self.shoot(session, 'dialup-tray-dialling')
        bus.fail_active('/org/freedesktop/NetworkManager/ActiveConnection/stalled', 9)
        box = session.window('Tarnwick')
        self.assertIn('The secrets the connection needs (a password, a PIN) were not given.',
                      session.labels(box))
        session.click(session.need('push button', 'OK', root=box))
        wait_for(lambda: badge not in session.tray_colours(), what='the idle picture again')

    def test_a_failed_dial_shows_its_progress_then_the_reason(self):
        bus = self.service()
        bus.add_profile('Office', 'pppoe')
        bus.stall_activation()
        session = self.window(bus)
        session.menu('File', 'Dial ...', 'Office')
        progress = session.window('Office')
        wait_for(lambda: 'Dialing ...' in session.labels(progress), what='"Dialing ..."')
        self.assertIn('Status:', session.labels(progress))
        self.shoot(session, 'dialup-progress')
        session.key('Return')  # Enter does not end the progress window
        time.sleep(0.3)
        self.assertTrue(session.showing(session.window('Office')))
        self.assertFalse(bus.called('DeactivateConnection'))
        # Dial items are not offered while the dial runs.
        self.assertFalse(session.enabled(session.menu_item('File', 'Dial ...', 'Office')))
        bus.fail_active('/org/freedesktop/NetworkManager/ActiveConnection/stalled', 10)
        box = session.window('Tarnwick')
        wait_for(lambda: 'The login to the server failed.' in session.labels(box),
                 what='the failure message')
        self.shoot(session, 'dialup-failed')
        session.click(session.need('push button', 'OK', root=box))
        session.no_window('Tarnwick')
        session.no_window('Office')
        self.assertEqual(bus.active_ids(), [])

    def test_a_refused_dial_and_a_cancelled_one(self):
        bus = self.service()
        bus.add_profile('Office', 'pppoe')
        bus.refuse_activation('Not authorized to control networking.')
        session = self.window(bus)
        session.menu('File', 'Dial ...', 'Office')
        box = session.window('Tarnwick')
        wait_for(lambda: 'Not authorized to control networking.' in session.labels(box),
                 what='the refusal')
        session.key('Return')
        session.no_window('Tarnwick')

        bus.stall_activation()
        session.menu('File', 'Dial ...', 'Office')
        progress = session.window('Office')
        wait_for(lambda: 'Dialing ...' in session.labels(progress), what='"Dialing ..."')
        session.click(session.need('push button', 'Cancel', root=progress))
        session.no_window('Office')
        wait_for(lambda: bus.called('DeactivateConnection',
                                    '/org/freedesktop/NetworkManager/ActiveConnection/stalled'),
                 what='the hang-up of the cancelled dial')

    def test_more_than_ten_entries_are_chosen_in_the_dial_up_connections_window(self):
        bus = self.service()
        paths = {f'Line {n:02}': bus.add_profile(f'Line {n:02}', 'pppoe') for n in range(11, 0, -1)}
        session = self.window(bus, config=NO_TIPS + '[RAS]\nLast Used Connection=sz:Line 05\n')
        session.menu('File', 'Dial')
        chooser = session.window('DialUp Connections')
        rows = session.need('list', 'Connections', root=chooser)
        names = [n.get_name() for n in session.walk(rows, depth=1) if n is not rows]
        self.assertEqual(names, sorted(paths))
        selected = [n.get_name() for n in session.walk(rows, depth=1) if n is not rows and
                    n.get_state_set().contains(gi_selected())]
        self.assertEqual(selected, ['Line 05'])
        session.click(session.need('list item', 'Line 07', root=rows))
        self.shoot(session, 'dialup-connections')
        session.click(session.need('push button', 'Dial', root=chooser))
        wait_for(lambda: bus.active_ids() == ['Line 07'], what='Line 07 up')
        self.assertTrue(bus.called('ActivateConnection', paths['Line 07']))
        session.menu('File', 'Exit')
        wait_for(lambda: session.app.poll() is not None, what='the window to end')
        with open(os.path.join(session.folder, 'config', 'Quorvane', 'Tarnwick.conf'),
                  encoding='utf-8') as conf:
            self.assertIn('Last Used Connection=sz:Line 07', conf.read())

    def test_the_dial_key_dials_at_start_up(self):
        bus = self.service()
        bus.add_profile('Phone', 'gsm')
        office = bus.add_profile('Office', 'pppoe')
        self.window(bus, ['Ping://?Dial=Office'])
        wait_for(lambda: bus.active_ids() == ['Office'], what='Office up after the start')
        self.assertTrue(bus.called('ActivateConnection', office))

    def test_a_mail_account_bound_to_a_connection_is_checked_only_while_it_is_up(self):
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')
        server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Pop3Handler)
        self.addCleanup(server.server_close)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.shutdown)
        session = self.window(bus, config=NO_TIPS + '[Mail]\nCheck For New Mail=dword:1\n'
                              'Check At Startup=dword:0\nTimeout=dword:60\n')

        def cli(*arguments, **kw):
            return subprocess.run([CLI, '--config-dir', os.path.join(session.folder, 'config',
                                                                     'Quorvane'),
                                   '--data-dir', session.data] + list(arguments),
                                  env=bus.env, capture_output=True, text=True, timeout=60, **kw)

        session.key('F9')
        sheet = session.window('Tarnwick Settings')
        session.click(session.need('page tab', 'Mail Accounts', root=sheet))
        available = session.need('list', 'Available Connections', root=sheet)
        names = [n.get_name() for n in session.walk(available, depth=1) if n is not available]
        self.assertEqual(names, ['Office', 'Permanent Connection'])
        for field, text in [('Profile', 'work'), ('POP Host', '127.0.0.1'),
                            ('Username', 'me'), ('Password', 'secret')]:
            node = session.need('password text' if field == 'Password' else 'text', field,
                                root=sheet)
            node.set_text_contents(text)
        port = session.need('spin button', 'POP Port', root=sheet)
        port.set_current_value(server.server_address[1])
        session.click(session.need('push button', 'Add', root=sheet))
        session.click(session.need('list item', 'Office', root=available))
        session.click(session.need('push button', '<< Add', root=sheet))
        account = session.need('list', 'Connections', root=sheet)
        wait_for(lambda: [n.get_name() for n in session.walk(account, depth=1)
                          if n is not account] == ['Office'], what='Office in the account list')
        self.shoot(session, 'dialup-mail-accounts')
        session.click(session.need('push button', 'Close', root=sheet))
        session.no_window('Tarnwick Settings')

        # A dial that brings the entry up is followed by a mail check, which now finds the
        # account's connection up.
        log = os.path.join(session.data, 'CheckForMail.log')
        session.menu('File', 'Dial ...', 'Office')
        wait_for(lambda: Pop3Handler.sessions == 1, what='the mail check after the dial')
        wait_for(lambda: os.path.exists(log), what='the mail log')
        with open(log, encoding='latin-1', newline='') as text:
            self.assertIn('Checking Account: work\r\nLooking for Active RAS Connection\r\n'
                          '  - Office: Active\r\n', text.read())
        session.menu('File', 'Hang Up')
        wait_for(lambda: bus.active_ids() == [], what='Office down')
        session.menu('File', 'Exit')
        wait_for(lambda: session.app.poll() is not None, what='the window to end')

        held = cli('--check-mail', '--log-files', 'yes')
        self.assertEqual(held.returncode, 0, held.stderr)
        with open(log, encoding='latin-1', newline='') as text:
            logged = text.read()
        self.assertIn('Looking for Active RAS Connection\r\n  - Office: Not Active\r\n'
                      'None of the required RAS connections are active\r\n', logged)
        bus.activate(office)
        checked = cli('--check-mail', '--log-files', 'yes')
        self.assertEqual(checked.returncode, 0, checked.stderr)
        self.assertIn('work\t0 messages', checked.stdout)
        with open(log, encoding='latin-1', newline='') as text:
            self.assertIn('  - Office: Active\r\n', text.read())

    def test_without_the_service_the_window_has_no_dial_items_and_says_why(self):
        bus = self.service(with_service=False)
        session = self.window(bus)
        file_items = [n.get_name() for n in session.walk(session.menu_item('File'), depth=2)
                      if n.get_role_name() == 'menu item']
        self.assertNotIn('Dial ...', file_items)
        self.assertNotIn('Hang Up', file_items)
        self.assertIn('Dial-up networking is not offered: NetworkManager is not running',
                      session.status_line())
        session.key('F9')
        sheet = session.window('Tarnwick Settings')
        session.click(session.need('page tab', 'KeepAlive', root=sheet))
        session.need('check box', 'Only when a dial-up link is up', root=sheet)
        session.click(session.need('page tab', 'Mail Accounts', root=sheet))
        session.need('list', 'Accounts', root=sheet)
        self.assertIsNone(session.find('list', 'Available Connections', root=sheet,
                                       showing=False))
        session.click(session.need('push button', 'Close', root=sheet))
        session.key('ctrl+shift+d')
        diagnostics = session.window('Tarnwick Diagnostics')
        session.need('check box', 'Disable dial-up features', root=diagnostics)
        self.shoot(session, 'dialup-diagnostics')
        session.key('Escape')


def run_each_in_a_process_of_its_own():
    """The accessibility library keeps the buses of its first use: one window a process."""
    names = unittest.TestLoader().getTestCaseNames(DialUpWindowTest)
    failed = [name for name in names
              if subprocess.run([sys.executable, __file__, 'DialUpWindowTest.' + name]).returncode]
    print('failed: ' + ', '.join(failed) if failed else f'all {len(names)} passed')
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) == 1:
        sys.exit(run_each_in_a_process_of_its_own())
    unittest.main(verbosity=2)
