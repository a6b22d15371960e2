"""The real window under a person's hands: a private desktop for one test program.

A Session starts its own X server (Xvfb, the display it picks itself through -displayfd),
the openbox window manager (focus, activation and frames as on a desktop), its own D-Bus
session bus and accessibility bus, and then `tarnwick` as many times as a test asks, each
start with XDG folders of its own (a fresh install unless the test writes settings first).
The window is worked with real X input (xdotool: XTEST keys and clicks at the places AT-SPI
reports) and read, or set as a screen reader sets it, through AT-SPI.

Runs under Debian's /usr/bin/python3 (python3-gi, gir1.2-atspi-2.0). One Session per Python
process: libatspi binds to the first accessibility bus it meets. Every process the session
starts is in one process group, led by Xvfb, which stop() ends by its id.
"""

import configparser
import ctypes
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from session_bus import session_bus_command  # noqa: E402

SKIP = 77  # the exit status CTest takes as "skipped"
NEEDED = ("Xvfb", "openbox", "xdotool", "dbus-daemon", "dbus-send", "xprop", "import", "xclip")

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36

TEXT_ROLES = ("text", "entry", "password text", "combo box", "spin button")
PRESS_ROLES = ("push button", "toggle button", "check box", "radio button", "page tab",
               "menu item", "check menu item", "radio menu item", "link")
DIALOG_ROLES = ("alert", "dialog", "file chooser")
Atspi = Gio = GLib = None


class Failure(AssertionError):
    pass


def skip_without_programs():
    """Ends the test as skipped, saying what is missing, when a program it needs is not here."""
    missing = [p for p in NEEDED if shutil.which(p) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        missing.append("gi Atspi (python3-gi, gir1.2-atspi-2.0)")
    if missing:
        print("SKIPPED: the window tests need " + ", ".join(missing) +
              " (scripts/install-deps installs them)")
        sys.exit(SKIP)


def wait_for(predicate, timeout=10.0, what="a condition"):
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # the tree changes under us while widgets come and go
            last = error
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout}s for {what}" + (f" (last: {last})" if last else ""))
        time.sleep(0.05)


def norm(name):
    """A visible label as compared: no mnemonic "&", no shortcut after a tab, no ":"."""
    name = (name or "").split("\t", 1)[0].replace("&&", "\0").replace("&", "").replace("\0", "&")
    return name.strip().rstrip(":").strip().casefold()


class Server:
    """What the servers of the tests share: their socket, closed at the end of the test."""

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


class Recorder(Server):
    """A TCP server that keeps what each connection sent (up to its first line end) and
    answers after a short wait, as a slow peer would. listens_first: the peer speaks first and
    the client sends nothing (the time service)."""

    def __init__(self, address="127.0.0.1", port=0, answer=b"answer line one\r\nline two\r\n",
                 delay=0.15, listens_first=True):
        self.requests = []
        self.answer = answer
        self.delay = delay
        self.listens_first = listens_first
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((address, port))
        self.sock.listen(8)
        self.address, self.port = self.sock.getsockname()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with conn:
                conn.settimeout(5)
                data = b""
                try:
                    while self.listens_first and b"\n" not in data:
                        chunk = conn.recv(4096)
                        if not chunk:
                            break
                        data += chunk
                    self.requests.append(data.decode(errors="replace"))
                    time.sleep(self.delay)
                    conn.sendall(self.answer)
                except OSError:
                    self.requests.append(data.decode(errors="replace"))


class NameServer(Server):
    """A UDP name server that keeps the names asked and answers each query, after a short
    wait, with the question alone (no records)."""

    def __init__(self, address):
        self.names = []
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((address, 53))
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                query, peer = self.sock.recvfrom(4096)
            except OSError:
                return
            if peer is None:
                return
            labels, at = [], 12
            while at < len(query) and query[at]:
                labels.append(query[at + 1:at + 1 + query[at]].decode(errors="replace"))
                at += 1 + query[at]
            self.names.append(".".join(labels))
            time.sleep(0.1)
            self.sock.sendto(query[:2] + b"\x81\x80" + query[4:6] + b"\0\0\0\0\0\0" +
                             query[12:], peer)


class Session:
    def __init__(self, program, screen="1280x1024x24", scale=None):
        self.program = program
        self.screen = screen
        self.scale = scale
        self.tmp = tempfile.mkdtemp(prefix="tarnwick-window-")
        self.pgid = None
        self.procs = {}
        self.app = None
        self.app_acc = None
        self.home = None
        self.starts = 0
        self._conn = None
        _libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        try:
            self._start_desktop()
        except BaseException:
            self.stop()
            raise

    # ------------------------------------------------------------------ the desktop
    def _spawn(self, name, argv, env, pass_fds=(), leader=False):
        log = open(os.path.join(self.tmp, name + ".log"), "ab")
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, env=env, pass_fds=pass_fds,
                                process_group=0 if leader else self.pgid,
                                preexec_fn=lambda: _libc.prctl(PR_SET_PDEATHSIG,
                                                               signal.SIGTERM, 0, 0, 0))
        log.close()
        if leader:
            self.pgid = proc.pid
        self.procs[name] = proc
        return proc

    def _read_line(self, fd, proc, what):
        data = b""
        os.set_blocking(fd, False)
        deadline = time.monotonic() + 15
        while b"\n" not in data:
            if proc.poll() is not None or time.monotonic() > deadline:
                raise Failure(f"{what} did not start (see {self.tmp})")
            try:
                data += os.read(fd, 4096)
            except BlockingIOError:
                time.sleep(0.02)
        os.close(fd)
        return data.split(b"\n", 1)[0].decode().strip()

    def _start_desktop(self):
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                            "WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORM",
                            "DBUS_SYSTEM_BUS_ADDRESS")}
        env.update(XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   HOME=os.path.join(self.tmp, "home"))
        os.makedirs(env["HOME"])
        read, write = os.pipe()
        xvfb = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen,
                                    "-nolisten", "tcp", "-noreset"], env, (write,), leader=True)
        os.close(write)
        env["DISPLAY"] = ":" + self._read_line(read, xvfb, "Xvfb")
        read, write = os.pipe()
        dbus = self._spawn("dbus", session_bus_command(self.tmp, write), env, (write,))
        os.close(write)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read, dbus, "dbus-daemon")
        self._spawn("openbox", ["openbox", "--sm-disable"], env)
        # The accessibility bus first: the program looks for it once, at its start.
        self.a11y = wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True,
            text=True, timeout=10).stdout.strip(), 15, "the accessibility bus")
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = env[key]
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y
        global Atspi, Gio, GLib
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi as _a, Gio as _g, GLib as _l
        Atspi, Gio, GLib = _a, _g, _l
        Atspi.set_timeout(3000, 10000)
        self.env = env
        wait_for(lambda: "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                 10, "the window manager")

    def x(self, argv, check=False, timeout=20):
        result = subprocess.run(argv, capture_output=True, text=True, env=self.env,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{argv[0]} failed: {result.stderr.strip()}")
        return result.stdout

    # ------------------------------------------------------------------ the program
    def fresh_home(self):
        """XDG folders of their own for the next start: a fresh install."""
        self.starts += 1
        self.home = os.path.join(self.tmp, f"user{self.starts}")
        for sub in ("config", "data", "cache"):
            os.makedirs(os.path.join(self.home, sub))
        return self.home

    def config_path(self):
        return os.path.join(self.home, "config", "Quorvane", "Tarnwick.conf")

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.config_path()), exist_ok=True)
        with open(self.config_path(), "w") as f:
            f.write(text)

    def settings(self):
        parser = configparser.RawConfigParser(strict=False, interpolation=None)
        parser.optionxform = str
        parser.read(self.config_path())
        return parser

    def launch(self, args=(), tips=False, wait=True, wrapper=(), extra_env=None):
        """Starts tarnwick. Unless tips, a fresh install gets settings without the start-up
        tip, so the window comes first."""
        if self.home is None:
            self.fresh_home()
        if not tips and not os.path.exists(self.config_path()):
            self.write_settings("[Tip Of The Day]\nShow At StartUp=dword:00000000\n")
        env = dict(self.env)
        env.update(XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   QT_QPA_PLATFORM="xcb",
                   # With the GTK platform theme, GTK would register a second accessible
                   # application of the same process, without the windows.
                   NO_AT_BRIDGE="1")
        if self.scale:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        env.update(extra_env or {})
        self.app = self._spawn(f"tarnwick{self.starts}", list(wrapper) + [self.program] +
                               list(args), env)
        self.app_acc = None
        if wait:
            self.app_acc = wait_for(self._find_app, 20, "tarnwick in the accessibility registry")
        return self.app

    def start(self, extra_env=None):
        """Starts tarnwick on a fresh install and waits for its window to have the keys."""
        self.fresh_home()
        self.launch(extra_env=extra_env)
        frame = wait_for(self.main_window, 20, "the main window")
        wait_for(lambda: self.activate() or "active" in self.states(frame), 10,
                 "the main window active")

    def _find_app(self):
        if self.app.poll() is not None:
            raise Failure(f"tarnwick ended with {self.app.returncode}: {self.log_tail()}")
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            acc = desktop.get_child_at_index(i)
            try:
                if acc is not None and self._pid_matches(acc):
                    acc.set_cache_mask(Atspi.Cache.NONE)
                    return acc
            except Exception:
                continue
        return None

    def _pid_matches(self, acc):
        pid = acc.get_process_id()
        if pid == self.app.pid:
            return True
        try:  # behind a wrapper (unshare) the program is a child of the process started
            with open(f"/proc/{pid}/stat") as f:
                return int(f.read().rsplit(")", 1)[1].split()[1]) == self.app.pid
        except (OSError, ValueError, IndexError):
            return False

    def log_tail(self, lines=8):
        try:
            with open(os.path.join(self.tmp, f"tarnwick{self.starts}.log"), errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def quit(self):
        """Ends the program as a person does (Alt+F4 to the main window) and waits for it."""
        if self.app is None or self.app.poll() is not None:
            return
        self.close_dialogs()
        self.activate()
        self.keys("alt+F4")
        try:
            self.app.wait(15)
        except subprocess.TimeoutExpired:
            self.app.terminate()
            self.app.wait(5)
            raise Failure("tarnwick did not end at Alt+F4")

    def close_dialogs(self):
        for _ in range(5):
            if not self.dialog():
                return
            self.keys("Escape")
            time.sleep(0.3)

    def end_program(self):
        """Ends the program if it still runs (a failed test leaves it), by its id."""
        if self.app is not None and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait(5)

    def stop(self):
        self.end_program()
        if self.pgid is not None:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.pgid, sig)
                except ProcessLookupError:
                    break
                deadline = time.monotonic() + 3
                while time.monotonic() < deadline:
                    try:
                        pid, _ = os.waitpid(-1, os.WNOHANG)
                    except ChildProcessError:
                        break
                    if pid == 0:
                        time.sleep(0.05)
            self.pgid = None
        if not os.environ.get("TARNWICK_KEEP_WINDOW_TMP"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    # ------------------------------------------------------------------ the accessible tree
    @staticmethod
    def states(acc):
        return {s.value_nick for s in acc.get_state_set().get_states()}

    @staticmethod
    def showing(acc):
        return acc.get_state_set().contains(Atspi.StateType.SHOWING)

    def walk(self, root, showing_only=True):
        stack = [root]
        while stack:
            acc = stack.pop()
            if acc is None:
                continue
            if showing_only and acc is not root and not self.showing(acc):
                continue
            yield acc
            try:
                count = acc.get_child_count()
            except Exception:
                continue
            stack.extend(reversed([acc.get_child_at_index(i) for i in range(count)]))

    def windows(self):
        app = self.app_acc
        return [w for w in (app.get_child_at_index(i) for i in range(app.get_child_count()))
                if w is not None]

    def main_window(self):
        for w in self.windows():
            if w.get_role_name() == "frame" and self.showing(w):
                return w
        return None

    def dialog(self, title=None):
        for w in reversed(self.windows()):
            if w.get_role_name() in DIALOG_ROLES and self.showing(w) and (
                    title is None or re.search(title, w.get_name() or "")):
                return w
        return None

    def top(self):
        return self.dialog() or self.main_window()

    @staticmethod
    def labels(acc):
        names = []
        try:
            for relation in acc.get_relation_set():
                if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                    names += [relation.get_target(i).get_name()
                              for i in range(relation.get_n_targets())]
        except Exception:
            pass
        return names

    def find(self, roles, name=None, root=None, index=0):
        found = 0
        for acc in self.walk(root or self.top()):
            if acc.get_role_name() not in roles:
                continue
            if name is not None and norm(name) not in [norm(acc.get_name()), norm(
                    acc.get_description())] + [norm(label) for label in self.labels(acc)]:
                continue
            if found == index:
                return acc
            found += 1
        return None

    def need(self, roles, name=None, root=None, index=0, timeout=10):
        return wait_for(lambda: self.find(roles, name, root, index), timeout,
                        f"{roles[0]} {name!r}")

    def field(self, name, root=None):
        """The edit part of a field found by its label or accessible name."""
        acc = self.need(TEXT_ROLES, name, root)
        if acc.get_role_name() == "combo box":
            edit = self.find(("text", "entry"), None, acc)
            return edit or acc
        return acc

    def text(self, name, root=None):
        acc = self.field(name, root)
        return acc.get_text(0, -1)

    def focused(self):
        """The accessible that has the keyboard focus in the program, or None."""
        for window in self.windows():
            if not self.showing(window):
                continue
            for acc in self.walk(window):
                # A tab reports "focused" whenever it is the current one, a button box while
                # one of its buttons has the focus.
                if acc.get_role_name() not in ("page tab", "panel") and \
                        "focused" in self.states(acc):
                    return acc
        return None

    def focused_name(self):
        acc = self.focused()
        if acc is None:
            return None
        if acc.get_role_name() in ("text", "entry"):
            parent = acc.get_parent()
            if parent is not None and parent.get_role_name() == "combo box":
                acc = parent
        labels = self.labels(acc)
        return norm(labels[0] if labels else acc.get_name())

    @staticmethod
    def binding(acc):
        """The letter that Alt+letter reaches the control by, as AT-SPI reports it, or ""."""
        try:
            keys = [acc.get_key_binding(i) or "" for i in range(acc.get_n_actions())]
        except Exception:
            return ""
        for key in ";".join(keys).split(";"):
            match = re.fullmatch(r"(?:Alt\+|<Alt>)(\S)", key.strip())
            if match:
                return match.group(1).casefold()
        return ""

    def mnemonics(self, root):
        """The showing controls under root with their Alt+letter: a list of (letter, role,
        name, accessible), the letter "" for a field or a button without one."""
        found = []
        for acc in self.walk(root):
            role = acc.get_role_name()
            if role not in TEXT_ROLES + PRESS_ROLES or role == "page tab":
                continue
            parent = acc.get_parent()
            if role in ("text", "entry") and parent is not None and \
                    parent.get_role_name() == "combo box":
                continue  # the edit part of a combo box: the box stands for it
            labels = self.labels(acc)
            # A combo box is named by its value; a button in a group is labelled by the group.
            name = labels[0] if labels and (role == "combo box" or not acc.get_name()) \
                else acc.get_name()
            found.append((self.binding(acc), role, norm(name), acc))
        return found

    def rows(self, name=None):
        table = self.need(("tree", "table", "tree table", "list"), name)
        return [[(table.get_accessible_at(r, c) or table).get_name()
                 for c in range(table.get_n_columns())] for r in range(table.get_n_rows())]

    def columns(self, name=None):
        table = self.need(("tree", "table", "tree table", "list"), name)
        return [table.get_column_description(c) for c in range(table.get_n_columns())]

    def status_text(self):
        bar = self.find(("status bar",), None, self.main_window())
        if bar is None:
            return ""
        parts = [bar.get_name() or ""] + [a.get_name() for a in self.walk(bar)
                                          if a is not bar and a.get_role_name() == "label"]
        return " ".join(p for p in parts if p)

    def dialog_text(self, dialog):
        return "\n".join(a.get_name() for a in self.walk(dialog, False)
                         if a.get_role_name() == "label" and a.get_name())

    def enabled(self, roles, name):
        return "sensitive" in self.states(self.need(roles, name))

    def action(self, acc, names=("Press", "Toggle", "SetFocus")):
        """An AT-SPI action, sent so that a modal window opened by it does not block us."""
        actions = [acc.get_action_name(i) for i in range(acc.get_n_actions())]
        index = next(actions.index(n) for n in names if n in actions)
        if self._conn is None:
            self._conn = Gio.DBusConnection.new_for_address_sync(
                self.a11y, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            self._conn.call_sync(acc.app.bus_name, acc.path, "org.a11y.atspi.Action",
                                 "DoAction", GLib.Variant("(i)", (index,)),
                                 GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 400, None)
        except GLib.Error:
            pass  # no answer yet: a modal window runs

    # ------------------------------------------------------------------ a person's input
    def activate(self):
        window = self.top()
        ids = self.x(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)]).split()
        name = window.get_name() if window else ""
        for wid in ids:
            if self.x(["xdotool", "getwindowname", wid]).strip() == name:
                self.x(["xdotool", "windowactivate", "--sync", wid])
                return

    def keys(self, *keys):
        self.x(["xdotool", "key", "--delay", "40"] + list(keys), check=True)
        time.sleep(0.15)

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "40", "--", text], check=True)
        time.sleep(0.15)

    def click(self, acc, button=1, double=False):
        extents = acc.get_extents(Atspi.CoordType.SCREEN)
        if extents.width <= 0 or extents.height <= 0:
            raise Failure(f"{acc.get_name()!r} is not on the screen")
        x = extents.x + min(extents.width // 2, 40)
        y = extents.y + extents.height // 2
        self.x(["xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click"] +
               (["--repeat", "2", "--delay", "80"] if double else []) + [str(button)], check=True)
        time.sleep(0.2)

    def click_field(self, name):
        acc = self.field(name)
        self.click(acc)
        wait_for(lambda: "focused" in self.states(acc), 5, f"the focus in {name!r}")
        return acc

    def select_tab(self, name):
        tab = self.need(("page tab",), name, self.main_window())
        self.click(tab)
        wait_for(lambda: norm(self.need(("page tab list",), None,
                                        self.main_window()).get_name()) == norm(name),
                 5, f"tab {name!r}")

    def press(self, name, root=None):
        self.click(self.need(("push button", "check box", "toggle button"), name, root))

    def add_bookmark(self, host, label, field="Host or Address"):
        """Edit > Add to Bookmarks with host typed in the page's field: the Bookmarks window,
        its new bookmark named label and selected (Update is on)."""
        self.click_field(field)
        self.type(host)
        self.keys("alt+e")
        self.keys("a")
        window = wait_for(lambda: self.dialog("^Bookmarks$"), 10, "the Bookmarks window")
        self.type(label)
        self.keys("Return")
        update = self.need(("push button",), "Update", window)
        wait_for(lambda: "sensitive" in self.states(update), 5, "Update on")
        return window

    def run_against(self, page, server, wait=True):
        """A run of the page to a server of the test's: its address typed into the host
        field, Return; unless not wait, until the run has ended."""
        self.select_tab(page)
        self.click_field("Host or Address")
        self.type(f"{server.address}:{server.port}")
        self.keys("Return")
        if wait:
            self.idle()

    def idle(self, timeout=20):
        """Waits until no function runs (Go enabled again, Stop disabled)."""
        window = self.main_window()
        stop = self.need(("push button",), "Stop", window)
        wait_for(lambda: "sensitive" not in self.states(stop), timeout, "the run to end")

    def screenshot(self, path):
        self.x(["import", "-window", "root", path], check=True, timeout=30)
        return path


def private_network():
    """True when the test runs in a network namespace of its own (root only): its loopback is
    private, so servers may take the fixed ports of the time and name services, and no packet
    can reach a service of this machine or the world."""
    return os.environ.get("TARNWICK_WINDOW_NETNS") == "1"


def run(tests, program):
    """Runs the test functions, each with the session; prints a line per test. As root the
    whole desktop runs in a network namespace of its own (see private_network)."""
    skip_without_programs()
    if os.geteuid() == 0 and not private_network() and shutil.which("unshare"):
        os.environ["TARNWICK_WINDOW_NETNS"] = "1"
        os.execvp("unshare", ["unshare", "--net", "--", sys.executable] + sys.argv)
    if private_network():
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    session = Session(program)
    failed = []
    try:
        for test in tests:
            started = time.monotonic()
            try:
                test(session)
                print(f"ok    {test.__name__} ({time.monotonic() - started:.1f}s)", flush=True)
            except Exception as error:
                failed.append(test.__name__)
                print(f"FAIL  {test.__name__}: {error}", flush=True)
                folder = os.environ.get("TARNWICK_WINDOW_FAILURES", tempfile.gettempdir())
                try:
                    session.screenshot(os.path.join(folder, f"tarnwick-{test.__name__}.png"))
                except Exception:
                    pass
            finally:
                session.end_program()
                session.home = None
    finally:
        session.stop()
    if failed:
        print("failed: " + ", ".join(failed))
        sys.exit(1)
