"""A desktop for the window's tests: a network namespace of the test's own (so that every
look-up and connection of the program stays inside it), an X server (Xvfb) with a window
manager (openbox), a private session bus, and on request a tray (an XEmbed tray host, or a
StatusNotifierItem watcher with its host), a notification service (python3-dbusmock's
notification template, which logs every call) and a Secret Service (gnome-keyring-daemon,
unlocked from a test password). The window is driven by real X input (xdotool) and read over
the window system and D-Bus, as a person and the desktop meet it.

Every process is started here, in a session of its own, and ended by its id at the end."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77  # the exit status ctest takes as "skipped"
# The main window's title: the function shown, then this machine's name and addresses.
MAIN_TITLE = r"^(Ping|TraceRoute|Finger|WhoIs|NSLookUp|QoD|Time|NetScanner|DBScanner)( |$)"

GIO = None


def gio():
    """Gio of python3-gi (Debian's /usr/bin/python3), loaded on first use."""
    global GIO
    if GIO is None:
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
        GIO = (Gio, GLib)
    return GIO


class DesktopError(Exception):
    pass


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.1)


def needs(*programs):
    """Exits with the skip status when the test cannot run here."""
    if os.geteuid() != 0:
        print("skipped: the desktop tests make a network namespace and need root")
        sys.exit(SKIP)
    for program in programs:
        if shutil.which(program) is None:
            print(f"skipped: {program} is not installed")
            sys.exit(SKIP)


class Desktop:
    def __init__(self, name, tray=None, notifications=False, keyring_password=None):
        """tray: None, "xembed" (trayer) or "sni" (a StatusNotifierItem watcher and host)."""
        self.processes = []  # (name, Popen), ended in reverse order
        self.folder = tempfile.mkdtemp(prefix=f"tw-desktop-{name}-{os.getpid()}-")
        os.chmod(self.folder, 0o755)
        self.netns = f"twdesk{os.getpid()}{name[:6]}"
        self.app = None
        self.env = {
            "PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
            "HOME": self.path("home"),
            "XDG_RUNTIME_DIR": self.path("runtime"),
            "XDG_CONFIG_HOME": self.path("config"),
            "XDG_DATA_HOME": self.path("data"),
            "XDG_CACHE_HOME": self.path("cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        # The folder the programs start in: neither home nor any folder of the source tree.
        for key in ("home", "runtime", "config", "data", "cache", "started-in"):
            os.makedirs(self.path(key), mode=0o700)
        try:
            self._make_netns()
            self._start_x()
            self._start_bus()
            self._start_window_manager()
            if tray == "xembed":
                self.start("trayer", ["trayer", "--edge", "bottom", "--align", "right"])
                time.sleep(0.5)
            elif tray == "sni":
                self.start("watcher", ["status-notifier-watcher"])
                self.wait_bus_name("org.kde.StatusNotifierWatcher")
                self._start_sni_host()
            if notifications:
                self.notify_log = self.path("notifications.log")
                self.start("notifications", ["/usr/bin/python3", "-m", "dbusmock", "-t",
                                             "notification_daemon", "-l", self.notify_log])
                self.wait_bus_name("org.freedesktop.Notifications")
            if keyring_password is not None:
                self.start_keyring(keyring_password)
        except BaseException:
            self.close()
            raise

    # -- set-up ------------------------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.folder, name)

    def _make_netns(self):
        subprocess.run(["ip", "netns", "add", self.netns], check=True)
        etc = f"/etc/netns/{self.netns}"
        os.makedirs(etc, exist_ok=True)
        # The program's own look-ups (Local Info at start) stay inside: names from this hosts
        # file, and a resolver on the namespace's own loopback, where nothing answers.
        with open(f"{etc}/hosts", "w") as f:
            f.write(f"127.0.0.1 localhost\n127.0.1.1 {socket.gethostname()}\n")
        with open(f"{etc}/resolv.conf", "w") as f:
            f.write("nameserver 127.0.0.1\n")
        self.run(["ip", "link", "set", "lo", "up"], check=True)

    def command(self, argv):
        return ["ip", "netns", "exec", self.netns] + list(argv)

    def run(self, argv, check=False, input=None, env=None, timeout=60):
        full = dict(self.env)
        full.update(env or {})
        return subprocess.run(self.command(argv), env=full, input=input, capture_output=True,
                              text=True, check=check, timeout=timeout)

    def start(self, name, argv, env=None, stdin=None):
        full = dict(self.env)
        full.update(env or {})
        with open(self.path(f"{name}.out"), "w") as log:
            process = subprocess.Popen(self.command(argv), env=full, stdout=log,
                                       stderr=subprocess.STDOUT,
                                       stdin=stdin or subprocess.DEVNULL, start_new_session=True,
                                       cwd=self.path("started-in"))
        self.processes.append((name, process))
        return process

    def _start_x(self):
        read, write = os.pipe()
        full = dict(self.env)
        process = subprocess.Popen(
            self.command(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp"]),
            env=full, pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write)
        self.processes.append(("Xvfb", process))
        number = os.read(read, 16).decode().strip()
        os.close(read)
        if not number:
            raise DesktopError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def _start_bus(self):
        # A bus that starts no service by itself (only an empty folder of service files): every
        # desktop service a test has is one it started.
        address = "unix:path=" + self.path("runtime/bus")
        os.makedirs(self.path("services"))
        config = self.path("bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration '
                    '1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    f"<busconfig><type>session</type><listen>{address}</listen>"
                    f"<servicedir>{self.path('services')}</servicedir>"
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        self.start("dbus", ["dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + config])
        wait_for(lambda: os.path.exists(self.path("runtime/bus")), 10, "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        Gio, _ = gio()
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def start_keyring(self, password):
        read, write = os.pipe()
        self.start("keyring", ["gnome-keyring-daemon", "--foreground", "--unlock",
                               "--components=secrets"], stdin=read)
        os.close(read)
        os.write(write, password.encode())
        os.close(write)
        self.wait_bus_name("org.freedesktop.secrets")

    def _start_until_ready(self, name, argv, ready, what):
        """Starts a service and waits until ready() holds; one that has not within a few seconds
        is started again (twice at most)."""
        for attempt in range(3):
            process = self.start(name, argv)
            try:
                return wait_for(ready, 20, what)
            except DesktopError:
                if attempt == 2:
                    raise
                self.end(process)
                self.processes.remove((name, process))

    def _start_window_manager(self):
        # A window mapped while the window manager is still starting may stay unmanaged, so the
        # program starts only once openbox has taken the screen.
        self._start_until_ready(
            "openbox", ["openbox", "--sm-disable"],
            lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout,
            "openbox")

    def _start_sni_host(self):
        # The host now and then misses the watcher that has only just come up.
        self._start_until_ready("sni-host", ["gtk-sni-tray-standalone"], self._host_registered,
                                "the StatusNotifierItem host")

    def _host_registered(self):
        try:
            return self.property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                 "org.kde.StatusNotifierWatcher",
                                 "IsStatusNotifierHostRegistered")
        except Exception:
            return False

    def start_dovecot(self, address, users):
        """dovecot's POP3 server on address:110 inside the namespace; users: {name: (password,
        [message texts])}. Its log (self.pop_log) has a "Login: user=<NAME>" line per login."""
        self.run(["ip", "addr", "add", address + "/32", "dev", "lo"], check=True)
        folder = self.path("dovecot")
        os.makedirs(folder)
        lines = []
        for user, (password, messages) in users.items():
            home = os.path.join(folder, user)
            for sub in ("cur", "new", "tmp"):
                os.makedirs(os.path.join(home, "Maildir", sub))
            for number, text in enumerate(messages, 1):
                with open(os.path.join(home, "Maildir", "new", f"100{number}.M1P1.pophost"),
                          "w") as f:
                    f.write(text)
            lines.append(f"{user}:{{PLAIN}}{password}:65534:65534::{home}\n")
        subprocess.run(["chown", "-R", "65534:65534", folder], check=True)
        with open(os.path.join(folder, "users"), "w") as f:
            f.write("".join(lines))
        self.pop_log = os.path.join(folder, "dovecot.log")
        config = os.path.join(folder, "dovecot.conf")
        with open(config, "w") as f:
            f.write(f"protocols = pop3\nlisten = {address}\nssl = no\n"
                    "disable_plaintext_auth = no\n"
                    f"base_dir = {folder}/run\nlog_path = {self.pop_log}\n"
                    "mail_location = maildir:~/Maildir\n"
                    "default_login_user = nobody\ndefault_internal_user = nobody\n"
                    "first_valid_uid = 1\n"
                    f"passdb {{\ndriver = passwd-file\nargs = {folder}/users\n}}\n"
                    f"userdb {{\ndriver = passwd-file\nargs = {folder}/users\n}}\n"
                    "service pop3-login {\nchroot =\n}\nservice anvil {\nchroot =\n}\n")
        self.start("dovecot", ["dovecot", "-F", "-c", config])
        wait_for(lambda: f"{address}:110 " in self.run(["ss", "-H", "-n", "-lt"]).stdout, 15,
                 "dovecot listening")

    def logins(self, user):
        """The lines of the logins of the user that dovecot logged so far."""
        try:
            with open(self.pop_log) as f:
                return [line for line in f if f"Login: user=<{user}>" in line]
        except OSError:
            return []

    def cli(self, program, args, input=None, env=None):
        return self.run([program] + list(args), input=input, env=env)

    # -- D-Bus -------------------------------------------------------------------------------

    def call(self, name, path, interface, method, args=None, reply=None, timeout_ms=5000):
        Gio, GLib = gio()
        result = self.bus.call_sync(name, path, interface, method, args,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, timeout_ms, None)
        return result.unpack() if result is not None else None

    def property(self, name, path, interface, prop):
        _, GLib = gio()
        return self.call(name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (interface, prop)), "(v)")[0]

    def bus_names(self):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "ListNames", None, "(as)")[0]

    def wait_bus_name(self, name, timeout=15):
        wait_for(lambda: name in self.bus_names(), timeout, f"{name} on the session bus")

    # -- the window --------------------------------------------------------------------------

    def settings(self, text):
        os.makedirs(self.path("config/Quorvane"), exist_ok=True)
        with open(self.path("config/Quorvane/Tarnwick.conf"), "w") as f:
            f.write("[Tip Of The Day]\nShow At StartUp=dword:0\n" + text)

    def start_app(self, program, args=()):
        self.app = self.start("tarnwick", [program] + list(args),
                              env={"QT_QPA_PLATFORM": "xcb"})
        return self.app

    def app_running(self):
        return self.app is not None and self.app.poll() is None

    def xdotool(self, *args):
        return self.run(["xdotool"] + [str(a) for a in args]).stdout

    def windows(self, title, visible=True):
        """X windows of the program whose title matches (a regular expression)."""
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", title]
        return [w for w in self.xdotool(*args).split() if w]

    def wait_window(self, title, timeout=15):
        def found():
            if not self.app_running():
                raise DesktopError(f"the program ended while waiting for {title!r}:\n" +
                                   self.output())
            return self.windows(title)
        try:
            return wait_for(found, timeout, f"a window {title!r}")[0]
        except DesktopError as error:
            names = [self.xdotool("getwindowname", w).strip()
                     for w in self.xdotool("search", "--onlyvisible", "--name", ".").split()]
            raise DesktopError(f"{error}; the windows shown: {names}") from None

    def wait_no_window(self, title, timeout=10):
        wait_for(lambda: not self.windows(title), timeout, f"no window {title!r}")

    def key(self, window, *keys):
        """Real key presses to a window, made active first (as a click on it would)."""
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("key", "--clearmodifiers", *keys)

    def close_window(self, window):
        """The window manager's close (the title bar's close button, Alt+F4)."""
        self.key(window, "alt+F4")

    def tray_icon(self, timeout=10):
        """The program's icon embedded in the XEmbed tray (a small window of its class)."""
        def found():
            for window in self.xdotool("search", "--onlyvisible", "--class", "tarnwick").split():
                geometry = self.xdotool("getwindowgeometry", "--shell", window)
                values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
                if int(values.get("WIDTH", 999)) <= 64 and int(values.get("HEIGHT", 999)) <= 64:
                    return window
            return None
        return wait_for(found, timeout, "the tray icon")

    def click_tray(self, button=1):
        icon = self.tray_icon()
        self.xdotool("mousemove", "--window", icon, 6, 6, "click", button)

    def screenshot(self, folder, name):
        """The whole screen as folder/name.png, for review."""
        os.makedirs(folder, exist_ok=True)
        self.run(["import", "-window", "root", os.path.join(folder, name + ".png")])

    def output(self):
        try:
            with open(self.path("tarnwick.out")) as f:
                return f.read()
        except OSError:
            return ""

    # -- the end -----------------------------------------------------------------------------

    def end(self, process, timeout=5):
        if process.poll() is not None:
            return
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def close(self):
        for _, process in reversed(self.processes):
            self.end(process)
        self.processes = []
        subprocess.run(["ip", "netns", "delete", self.netns], capture_output=True)
        shutil.rmtree(f"/etc/netns/{self.netns}", ignore_errors=True)
        if os.environ.get("TARNWICK_KEEP_DESKTOP"):
            print("kept", self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
