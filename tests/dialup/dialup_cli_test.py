"""tarnwick-cli's dial-up commands against a NetworkManager on a private system bus.

Run with Debian's /usr/bin/python3 (dbus, dbusmock); TARNWICK_CLI names the program. The
keep-alive case needs root for its network namespace and is skipped without it.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from nm_fixture import PrivateSystemBus, wait_for  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_run_output  # noqa: E402  the package's schemas


def document(result, kind):
    """The command's JSON document, checked against the schema of its kind."""
    parsed = json.loads(result.stdout)
    check_run_output.valid(parsed, kind, kind)
    return parsed


CLI = os.environ.get('TARNWICK_CLI', 'tarnwick-cli')


class CliFolders:
    """Settings and program folder of one test."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix=f'tarnwick-dialup-cli-{os.getpid()}-')

    def settings(self, text):
        with open(os.path.join(self.root, 'Tarnwick.conf'), 'w', encoding='utf-8') as conf:
            conf.write(text)

    def run(self, bus, *arguments, env=None, wrap=(), timeout=60):
        environment = dict(bus.env if bus else os.environ)
        if not bus:
            environment['DBUS_SYSTEM_BUS_ADDRESS'] = 'unix:path=' + os.path.join(self.root, 'none')
        environment.update(env or {})
        return subprocess.run(list(wrap) + [CLI, '--config-dir', self.root, '--data-dir',
                                            self.root] + list(arguments),
                              env=environment, capture_output=True, text=True, timeout=timeout)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


class DialUpCliTest(unittest.TestCase):
    def setUp(self):
        self.folders = CliFolders()
        self.addCleanup(self.folders.close)

    def service(self, **kw):
        bus = PrivateSystemBus(**kw)
        self.addCleanup(bus.close)
        return bus

    def test_the_entries_are_the_dialled_profiles_in_the_services_order(self):
        bus = self.service()
        for name, kind in [('Office', 'pppoe'), ('Wired', '802-3-ethernet'), ('Phone', 'gsm'),
                           ('Home Wi-Fi', '802-11-wireless'), ('Work VPN', 'vpn'),
                           ('Tunnel', 'wireguard'), ('Handy', 'bluetooth'), ('Line', 'adsl'),
                           ('Old', 'cdma')]:
            bus.add_profile(name, kind)
        result = self.folders.run(bus, '--dial-entries')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.splitlines(),
                         ['Entry\tActive', 'Office\tno', 'Phone\tno', 'Work VPN\tno', 'Tunnel\tno',
                          'Handy\tno', 'Line\tno', 'Old\tno'])
        bus.activate(bus.add_profile('Second', 'pppoe'))
        entries = document(self.folders.run(bus, '--dial-entries', '--format', 'json'),
                           'dial-entries')
        self.assertTrue(entries['available'])
        self.assertIsNone(entries['notice'])
        self.assertEqual(entries['entries'][-1], {'name': 'Second', 'active': True})
        self.assertEqual(entries['entries'][0], {'name': 'Office', 'active': False})

    def test_without_the_service_or_switched_off_dialling_is_not_offered(self):
        cases = [
            ('no system bus', None, '', 'there is no system bus'),
            ('no NetworkManager', 'bus', '', 'NetworkManager is not running'),
            ('the Diagnostics switch', 'service', '[Diagnostic]\nDisable RAS Features=dword:1\n',
             'the dial-up features are disabled (Diagnostics)'),
            ('only permanent links', 'wired', '', 'NetworkManager has no dial-up profiles'),
            ('a service too slow to answer', 'slow', '',
             'NetworkManager does not list its profiles'),
        ]
        for title, kind, settings, reason in cases:
            with self.subTest(title):
                bus = None
                if kind:
                    bus = self.service(with_service=kind != 'bus')
                    if kind == 'service':
                        bus.add_profile('Office', 'pppoe')
                    if kind == 'wired':
                        bus.add_profile('Wired', '802-3-ethernet')
                    if kind == 'slow':
                        bus.add_profile('Office', 'pppoe')
                        bus.slow_listing(2)
                started = time.monotonic()
                self.folders.settings(settings)
                result = self.folders.run(bus, '--dial-entries', '--format', 'json')
                offered = document(result, 'dial-entries')
                self.assertLess(time.monotonic() - started, 2)  # the start waits a second at most
                self.assertFalse(offered['available'])
                self.assertEqual(offered['entries'], [])
                self.assertIn('Dial-up networking is not offered: ' + reason, offered['notice'])
                dial = self.folders.run(bus, '--dial', 'Office')
                self.assertEqual(dial.returncode, 1)
                self.assertIn(reason, dial.stderr)
                if kind == 'service':
                    self.assertFalse(bus.called('ActivateConnection'))
                    self.assertFalse(bus.called('GetSettings'))  # the switch reads nothing

    def test_dial_brings_the_entry_up_and_hang_up_takes_it_down(self):
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')
        bus.add_profile('Phone', 'gsm')
        result = self.folders.run(bus, '--dial', 'Office', '--verbose', '--format', 'json')
        self.assertEqual(result.returncode, 0, result.stderr)
        dialled = document(result, 'dial')
        self.assertEqual((dialled['entry'], dialled['done'], dialled['end']['reason']),
                         ('Office', True, 'finished'))
        self.assertIn('Connecting to Office\nStatus: Idle\nStatus: Opening Port ...\n'
                      'Status: Connected\n', result.stderr)
        self.assertTrue(bus.called('ActivateConnection', f'"{office}" "/" "/"'))
        self.assertEqual(bus.active_ids(), ['Office'])

        refused = self.folders.run(bus, '--hang-up', 'Phone')  # not up
        self.assertEqual(refused.returncode, 1)
        self.assertIn('"Phone" is not up', refused.stderr)
        self.assertEqual(self.folders.run(bus, '--dial', 'office').returncode, 1)  # exact names
        result = self.folders.run(bus, '--hang-up', '--format', 'json')
        self.assertEqual(result.returncode, 0, result.stderr)
        hung_up = document(result, 'hang-up')
        self.assertEqual((hung_up['entry'], hung_up['done'], hung_up['end']['text']),
                         (None, True, None))
        self.assertTrue(bus.called('DeactivateConnection'))
        self.assertEqual(bus.active_ids(), [])

    def test_a_refused_a_failed_and_a_stalled_dial_say_why_and_leave_nothing_up(self):
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')

        bus.refuse_activation('Not authorized to control networking.')
        result = self.folders.run(bus, '--dial', 'Office', '--format', 'json')
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, 'Not authorized to control networking.\n')
        self.assertEqual(document(result, 'dial')['end']['text'],
                         'Not authorized to control networking.')

        # The activation starts, then ends with NetworkManager's reason 10 (login failed).
        bus.stall_activation()
        stalled = '/org/freedesktop/NetworkManager/ActiveConnection/stalled'

        def fail_soon():
            wait_for(lambda: stalled in bus.active_paths(), what='the activation')
            time.sleep(0.3)
            bus.fail_active(stalled, 10)

        failer = threading.Thread(target=fail_soon)
        failer.start()
        result = self.folders.run(bus, '--dial', 'Office', '--verbose')
        failer.join()
        self.assertEqual(result.returncode, 1)
        self.assertIn('Status: Dialing ...\nStatus: Disconnected\n'
                      'The login to the server failed.\n', result.stderr)

        # The activation ended before its states could be followed: no reason is known.
        bus.vanish_activation()
        result = self.folders.run(bus, '--dial', 'Office')
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, 'Undefined RAS Dial Error (1)\n')

        # Nothing more happens: the dial is given up and what was started is hung up.
        bus.stall_activation()
        started = time.monotonic()
        result = self.folders.run(bus, '--dial', 'Office', env={'TARNWICK_DIAL_TIMEOUT': '1'})
        self.assertLess(time.monotonic() - started, 10)
        self.assertEqual(result.returncode, 1)
        self.assertIn('The connection was not made within 1 seconds.', result.stderr)
        wait_for(lambda: bus.called('DeactivateConnection', stalled), what='the hang-up')
        self.assertTrue(bus.called('ActivateConnection', office))

    def test_ctrl_c_cancels_the_dial_and_hangs_up_what_was_started(self):
        bus = self.service()
        bus.add_profile('Office', 'pppoe')
        bus.stall_activation()
        stalled = '/org/freedesktop/NetworkManager/ActiveConnection/stalled'
        environment = dict(bus.env)
        process = subprocess.Popen([CLI, '--config-dir', self.folders.root, '--data-dir',
                                    self.folders.root, '--dial', 'Office', '--format', 'json'],
                                   env=environment, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        wait_for(lambda: stalled in bus.active_paths(), what='the activation')
        process.send_signal(signal.SIGINT)
        out, _ = process.communicate(timeout=20)
        self.assertEqual(process.returncode, 1)
        self.assertEqual(json.loads(out)['end']['text'], 'the dial was cancelled')
        wait_for(lambda: bus.called('DeactivateConnection', stalled), what='the hang-up')

    def test_a_dial_ends_when_the_system_bus_goes(self):
        bus = self.service()
        bus.add_profile('Office', 'pppoe')
        bus.stall_activation()
        process = subprocess.Popen([CLI, '--config-dir', self.folders.root, '--data-dir',
                                    self.folders.root, '--dial', 'Office'], env=dict(bus.env),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        wait_for(lambda: bus.active_paths(), what='the activation')
        bus.daemon.terminate()
        _, err = process.communicate(timeout=20)
        self.assertEqual(process.returncode, 1)
        self.assertIn('The connection to the system bus was lost', err)

    @unittest.skipUnless(os.geteuid() == 0, 'the keep-alive ping runs in a namespace of its own')
    def test_keep_alive_only_while_a_dial_up_link_is_up(self):
        bus = self.service()
        office = bus.add_profile('Office', 'pppoe')
        namespace = f'tarnwick-dialup-{os.getpid()}'
        subprocess.run(['ip', 'netns', 'add', namespace], check=True)
        self.addCleanup(subprocess.run, ['ip', 'netns', 'delete', namespace])
        subprocess.run(['ip', 'netns', 'exec', namespace, 'ip', 'link', 'set', 'lo', 'up'],
                       check=True)
        self.folders.settings('[Keep Alive]\nKeep Alive=dword:1\nProtocol=dword:0\n'
                              'Ping Host=sz:127.0.0.1\nOnly When RAS Is Active=dword:1\n')
        wrap = ['ip', 'netns', 'exec', namespace]
        held = self.folders.run(bus, '--keep-alive', wrap=wrap)
        self.assertEqual(held.stdout, 'No keep-alive attempt was made.\n', held.stderr)
        bus.activate(office)
        sent = self.folders.run(bus, '--keep-alive', wrap=wrap)
        self.assertEqual(sent.returncode, 0, sent.stderr)
        self.assertEqual(sent.stdout, 'Keep alive: error code 0, light dark\n')


if __name__ == '__main__':
    unittest.main(verbosity=2)
