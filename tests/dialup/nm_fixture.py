"""A NetworkManager on a private system bus for the dial-up tests.

A dbus-daemon of the test's own stands in for the system bus (its address goes to the
programs as DBUS_SYSTEM_BUS_ADDRESS) and python3-dbusmock's networkmanager template serves
NetworkManager on it, logging every call it gets. Nothing here touches the machine's own
buses. Every process started is ended by its id when the fixture closes.
"""

import os
import shutil
import subprocess
import tempfile
import time

import dbus

NM = 'org.freedesktop.NetworkManager'
NM_PATH = '/org/freedesktop/NetworkManager'
SETTINGS_PATH = '/org/freedesktop/NetworkManager/Settings'
ACTIVE_IFACE = 'org.freedesktop.NetworkManager.Connection.Active'
MOCK = 'org.freedesktop.DBus.Mock'
PYTHON = '/usr/bin/python3'


def wait_for(condition, seconds=10.0, what='the condition'):
    """Polls until the condition gives a true value, and returns it."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f'timed out waiting for {what}')


class PrivateSystemBus:
    """A bus daemon of its own; with_service=False leaves NetworkManager out."""

    def __init__(self, with_service=True):
        self.folder = tempfile.mkdtemp(prefix=f'tarnwick-dialup-{os.getpid()}-')
        self.log_path = os.path.join(self.folder, 'nm-calls.log')
        # A socket in the file system: it is reached from other network namespaces too.
        self.daemon = subprocess.Popen(
            ['dbus-daemon', '--session', '--nofork', '--print-address=1',
             '--address=unix:path=' + os.path.join(self.folder, 'system_bus_socket')],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.mock = None
        self.bus = dbus.bus.BusConnection(self.address)
        if with_service:
            self.mock = subprocess.Popen(
                [PYTHON, '-m', 'dbusmock', '--system', '-t', 'networkmanager', '-l',
                 self.log_path],
                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: self.bus.name_has_owner(NM), what='NetworkManager on the bus')
            # Without a device the template's DeactivateConnection removes nothing.
            self.main().AddEthernetDevice('mock_Ethernet1', 'eth0', 100, dbus_interface=MOCK)

    def close(self):
        self.bus.close()
        for process in (self.mock, self.daemon):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.daemon.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def object(self, path):
        return self.bus.get_object(NM, path)

    def main(self):
        return self.object('/org/freedesktop')

    def manager(self):
        return self.object(NM_PATH)

    def add_profile(self, name, kind):
        settings = {'connection': {'id': dbus.String(name), 'type': dbus.String(kind)}}
        return str(self.object(SETTINGS_PATH).AddConnection(
            dbus.Dictionary(settings, signature='sa{sv}'),
            dbus_interface='org.freedesktop.NetworkManager.Settings'))

    def active_paths(self):
        return [str(p) for p in self.manager().Get(NM, 'ActiveConnections',
                                                   dbus_interface=dbus.PROPERTIES_IFACE)]

    def active_ids(self):
        return sorted(str(self.object(p).Get(ACTIVE_IFACE, 'Id',
                                             dbus_interface=dbus.PROPERTIES_IFACE))
                      for p in self.active_paths())

    def activate(self, profile_path):
        """Brings a profile up from outside the program (as another tool would)."""
        return str(self.manager().ActivateConnection(profile_path, '/', '/', dbus_interface=NM))

    def refuse_activation(self, message):
        """ActivateConnection answers as NetworkManager does when polkit says no."""
        self.manager().AddMethod(
            NM, 'ActivateConnection', 'ooo', 'o',
            'raise dbus.exceptions.DBusException(%r, name="%s.PermissionDenied")' % (message, NM),
            dbus_interface=MOCK)

    def stall_activation(self):
        """ActivateConnection starts an activation that stays in progress."""
        self.manager().AddMethod(
            NM, 'ActivateConnection', 'ooo', 'o',
            "objects['/org/freedesktop'].AddActiveConnection([], args[0], '/', 'stalled', 1)\n"
            "ret = dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/stalled')",
            dbus_interface=MOCK)

    def slow_listing(self, seconds):
        """ListConnections answers only after the seconds (the service is busy)."""
        self.object(SETTINGS_PATH).AddMethod(
            'org.freedesktop.NetworkManager.Settings', 'ListConnections', '', 'ao',
            f'import time\ntime.sleep({seconds})\nret = []', dbus_interface=MOCK)

    def vanish_activation(self):
        """ActivateConnection answers with an activation that has already gone."""
        self.manager().AddMethod(
            NM, 'ActivateConnection', 'ooo', 'o',
            "ret = dbus.ObjectPath('/org/freedesktop/NetworkManager/ActiveConnection/gone')",
            dbus_interface=MOCK)

    def fail_active(self, path, reason):
        """The activation ends as NetworkManager ends a failed one: state 4 with its reason."""
        self.object(path).EmitSignal(ACTIVE_IFACE, 'StateChanged', 'uu',
                                     [dbus.UInt32(4), dbus.UInt32(reason)], dbus_interface=MOCK)
        self.main().RemoveActiveConnection('/org/freedesktop/NetworkManager/Devices/mock_Ethernet1',
                                           path, dbus_interface=MOCK)

    def called(self, method, argument=''):
        """Whether the call log holds the method (with the argument, when one is given)."""
        return any(method in line and argument in line for line in self.calls().splitlines())

    def calls(self):
        try:
            with open(self.log_path, encoding='utf-8') as log:
                return log.read()
        except FileNotFoundError:
            return ''
