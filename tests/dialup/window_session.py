"""The real tarnwick window for the dial-up tests: on an X server of its own (Xvfb) with
openbox as its window manager, a session bus and an accessibility bus of its own, and the
private system bus of the fixture. The tests read the window through AT-SPI and work it with
real X input (xdotool). Every process started is ended by its id when the session closes.

Run with Debian's /usr/bin/python3 (python3-gi with Atspi).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

from nm_fixture import wait_for  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from session_bus import session_bus_command  # noqa: E402


class WindowSession:
    def __init__(self, program, arguments, system_bus, config='', tray=False):
        self.folder = tempfile.mkdtemp(prefix=f'tarnwick-dialup-window-{os.getpid()}-')
        self.processes = []
        env = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS',
                            'WAYLAND_DISPLAY', 'SESSION_MANAGER')}
        for name in ('runtime', 'config', 'data', 'cache'):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        env.update(XDG_RUNTIME_DIR=os.path.join(self.folder, 'runtime'),
                   XDG_CONFIG_HOME=os.path.join(self.folder, 'config'),
                   XDG_DATA_HOME=os.path.join(self.folder, 'data'),
                   XDG_CACHE_HOME=os.path.join(self.folder, 'cache'),
                   LANG='C.UTF-8', LC_ALL='C.UTF-8',
                   DBUS_SYSTEM_BUS_ADDRESS=system_bus.address)
        if config:
            os.makedirs(os.path.join(self.folder, 'config', 'Quorvane'))
            with open(os.path.join(self.folder, 'config', 'Quorvane', 'Tarnwick.conf'), 'w',
                      encoding='utf-8') as conf:
                conf.write(config)
        self.data = os.path.join(self.folder, 'data', 'Tarnwick')

        read, write = os.pipe()
        self.spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24',
                    '-nolisten', 'tcp', '-noreset'], env, pass_fds=(write,))
        os.close(write)
        env['DISPLAY'] = ':' + self.read_line(read)
        self.spawn(['openbox', '--sm-disable'], env)
        if tray:  # an XEmbed tray, so that the window puts its icon there
            self.spawn(['trayer', '--edge', 'top', '--align', 'right', '--widthtype', 'pixel',
                        '--width', '120', '--height', '24', '--SetDockType', 'true'], env)
            wait_for(lambda: '"trayer"' in subprocess.run(
                ['xwininfo', '-root', '-tree'], env=env, capture_output=True,
                text=True).stdout, what='the tray')
            time.sleep(0.3)  # the tray's selection is taken right after its window is mapped
        read, write = os.pipe()
        self.spawn(session_bus_command(self.folder, write), env, pass_fds=(write,))
        os.close(write)
        env['DBUS_SESSION_BUS_ADDRESS'] = self.read_line(read)
        a11y = wait_for(lambda: subprocess.run(
            ['dbus-send', '--session', '--print-reply=literal', '--dest=org.a11y.Bus',
             '/org/a11y/bus', 'org.a11y.Bus.GetAddress'], env=env, capture_output=True,
            text=True).stdout.strip(), what='the accessibility bus')
        # Our own libatspi talks to the same buses; set before its first use.
        for name in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR'):
            os.environ[name] = env[name]
        os.environ['AT_SPI_BUS_ADDRESS'] = a11y
        Atspi.set_timeout(3000, 10000)
        self.env = env
        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1',
                       QT_QPA_PLATFORM='xcb')
        self.app = self.spawn([program] + list(arguments), app_env,
                              log=os.path.join(self.folder, 'tarnwick.log'))
        self.app_acc = wait_for(self.find_app, 20, what='tarnwick in the AT-SPI registry')

    def spawn(self, argv, env, pass_fds=(), log=None):
        output = open(log, 'w', encoding='utf-8') if log else subprocess.DEVNULL
        process = subprocess.Popen(argv, env=env, pass_fds=pass_fds, stdout=output,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        if log:
            output.close()
        self.processes.append(process)
        return process

    @staticmethod
    def read_line(fd):
        with os.fdopen(fd) as stream:
            return stream.readline().strip()

    def close(self):
        # In the reverse order of their start; each by its own id and its own session.
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def output(self):
        with open(os.path.join(self.folder, 'tarnwick.log'), encoding='utf-8',
                  errors='replace') as log:
            return log.read()

    # ------------------------------------------------------------------ AT-SPI
    def find_app(self):
        if self.app.poll() is not None:
            raise AssertionError('tarnwick ended: ' + self.output())
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.app.pid:
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except Exception:  # an application that went meanwhile
                continue
        return None

    def walk(self, root=None, depth=40):
        root = root or self.app_acc
        stack = [(root, 0)]
        while stack:
            node, level = stack.pop()
            yield node
            if level >= depth:
                continue
            try:
                count = node.get_child_count()
            except Exception:
                continue
            for i in reversed(range(count)):
                child = node.get_child_at_index(i)
                if child is not None:
                    stack.append((child, level + 1))

    @staticmethod
    def showing(node):
        return node.get_state_set().contains(Atspi.StateType.SHOWING)

    @staticmethod
    def enabled(node):
        return node.get_state_set().contains(Atspi.StateType.SENSITIVE)

    def find(self, role, name=None, root=None, showing=True):
        for node in self.walk(root):
            try:
                if node.get_role_name() != role:
                    continue
                if name is not None and not re.fullmatch(name, node.get_name() or ''):
                    continue
                if showing and not self.showing(node):
                    continue
                return node
            except Exception:
                continue
        return None

    def need(self, role, name=None, root=None, showing=True, seconds=10):
        return wait_for(lambda: self.find(role, name, root, showing), seconds,
                        what=f'{role} {name!r}')

    def windows(self):
        return [(w.get_role_name(), w.get_name() or '', w)
                for w in (self.app_acc.get_child_at_index(i)
                          for i in range(self.app_acc.get_child_count())) if w is not None]

    def window(self, title):
        return wait_for(lambda: next((w for _, name, w in self.windows()
                                      if re.fullmatch(title, name) and self.showing(w)), None),
                        what=f'the window {title!r}')

    def no_window(self, title):
        wait_for(lambda: not any(re.fullmatch(title, name) and self.showing(w)
                                 for _, name, w in self.windows()), what=f'{title!r} to close')

    def labels(self, root):
        return [node.get_name() for node in self.walk(root)
                if node.get_role_name() == 'label' and node.get_name()]

    def status_line(self):
        """The status line's text; it is hidden until the first run."""
        bar = self.need('status bar', showing=False)
        texts = [n.get_name() for n in self.walk(bar) if n.get_name()]
        if bar.get_name():
            texts.insert(0, bar.get_name())
        try:
            texts.append(bar.get_text(0, -1))
        except Exception:
            pass
        return ' '.join(texts)

    # ------------------------------------------------------------------ real input
    def xdotool(self, *arguments):
        subprocess.run(['xdotool'] + [str(a) for a in arguments], env=self.env, check=True,
                       timeout=10)

    def click(self, node):
        box = node.get_extents(Atspi.CoordType.SCREEN)
        self.xdotool('mousemove', '--sync', box.x + box.width // 2, box.y + box.height // 2)
        time.sleep(0.1)
        self.xdotool('click', 1)

    def key(self, *keys):
        self.xdotool('key', *keys)

    def menu(self, *path):
        """Opens the items of a menu path one after the other with the mouse."""
        node = self.need('menu bar')
        for name in path:
            item = wait_for(lambda: next(
                (n for n in self.walk(node, depth=3) if n is not node and
                 n.get_role_name() in ('menu item', 'menu') and
                 (n.get_name() or '').replace('&', '') == name and self.showing(n)), None),
                what=f'the menu item {name!r}')
            if not self.enabled(item):
                raise AssertionError(f'the menu item {name!r} is disabled')
            self.click(item)
            node = item

    def menu_item(self, *path):
        """The accessible item of a menu path, without opening anything."""
        node = self.need('menu bar')
        for name in path:
            node = next(n for n in self.walk(node, depth=3) if n is not node and
                        n.get_role_name() in ('menu item', 'menu') and
                        (n.get_name() or '').replace('&', '') == name)
        return node

    def tray_icon(self):
        """The X window of the program's tray icon: its small window in the tray."""
        def icon():
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--class', 'tarnwick'],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            for window in found:
                shape = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window],
                                       env=self.env, capture_output=True, text=True).stdout
                values = dict(line.split('=', 1) for line in shape.split() if '=' in line)
                if int(values.get('WIDTH', 999)) <= 64 and int(values.get('HEIGHT', 999)) <= 64:
                    return window
            return None
        return wait_for(icon, what='the tray icon')

    def click_tray(self, button):
        self.xdotool('mousemove', '--window', self.tray_icon(), 8, 8)
        time.sleep(0.1)
        self.xdotool('click', button)

    def tray_colours(self):
        """The colours of the tray icon's pixels, as "#RRGGBB" texts with their counts."""
        out = subprocess.run(['import', '-window', self.tray_icon(), '-depth', '8', 'txt:-'],
                             env=self.env, capture_output=True, text=True, timeout=20).stdout
        colours = {}
        for line in out.splitlines()[1:]:
            found = re.search(r'#[0-9A-Fa-f]{6}', line)
            if found:
                colours[found.group(0).upper()] = colours.get(found.group(0).upper(), 0) + 1
        return colours

    def screenshot(self, path):
        subprocess.run(['import', '-window', 'root', path], env=self.env, check=True, timeout=20)
