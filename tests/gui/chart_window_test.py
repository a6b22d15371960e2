#!/usr/bin/python3
"""The real tarnwick and its Ping chart, worked as a person with a screen reader works it.

The program runs on an X server of the test's own (Xvfb, with openbox) with its own session bus and
accessibility bus, inside a network namespace h joined to a target t that drops every fourth
echo request it gets (nftables' counter). It starts with
'Ping://10.69.1.2?Keep Pinging?Delay=100?Timeout=1?Activate' and "Show Chart" on in its
settings; once the list holds 20 rows the test presses Stop through AT-SPI, then reads the
list's rows and the chart's accessible description ("N points, M gaps"): a point for every
answered row, a gap for every "No response" row, a fourth of the requests lost. A screenshot
of the screen goes to the folder given.

  chart_window_test.py TARNWICK SHOT-FOLDER

Needs root (namespaces), Xvfb, openbox, dbus, at-spi2-core, python3-gi with Atspi 2.0, nftables and
ImageMagick's import; prints SKIP and ends with 0 without root.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from session_bus import session_bus_command  # noqa: E402

TAG = "twcw%d" % os.getpid()
TARGET = "10.69.1.2"


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    sys.exit("FAIL: no %s within %d s" % (what, seconds))


def read_line(fd, seconds, what):
    os.set_blocking(fd, False)
    text = b""
    deadline = time.monotonic() + seconds
    while b"\n" not in text and time.monotonic() < deadline:
        try:
            text += os.read(fd, 4096)
        except BlockingIOError:
            time.sleep(0.02)
    os.close(fd)
    if b"\n" not in text:
        sys.exit("FAIL: %s said nothing" % what)
    return text.split(b"\n", 1)[0].decode().strip()


class Desktop:
    """Xvfb, a session bus and the accessibility bus, each ended by its process id."""

    def __init__(self, folder):
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_DATA_HOME=os.path.join(folder, "data"),
                        XDG_CACHE_HOME=os.path.join(folder, "cache"), LANG="C.UTF-8",
                        LC_ALL="C.UTF-8")
        r, w = os.pipe()
        self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1100x700x24", "-nolisten",
                    "tcp", "-noreset"], folder, "xvfb", pass_fds=(w,))
        os.close(w)
        self.env["DISPLAY"] = ":" + read_line(r, 10, "Xvfb")
        self.start(["openbox", "--sm-disable"], folder, "openbox")  # a window manager, as people have
        r, w = os.pipe()
        self.start(session_bus_command(folder, w), folder, "dbus", pass_fds=(w,))
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(r, 10, "dbus-daemon")
        # Asking for the accessibility bus starts it (at-spi-bus-launcher) before the program.
        a11y = wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True,
            text=True).stdout.strip(), 10, "accessibility bus")
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = self.env[key]
        os.environ["AT_SPI_BUS_ADDRESS"] = a11y

    def start(self, argv, folder, name, env=None, pass_fds=()):
        log = open(os.path.join(folder, name + ".log"), "wb")
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, env=env or self.env,
                                   pass_fds=pass_fds, start_new_session=True)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def find(root, name, roles=None):
    for node in walk(root):
        try:
            if node.get_name() == name and (roles is None or node.get_role_name() in roles):
                return node
        except Exception:
            continue
    return None


def child(tarnwick, shots):
    folder = tempfile.mkdtemp(prefix="tarnwick-chart-window-")
    desktop = Desktop(folder)
    try:
        settings = os.path.join(folder, "config", "Quorvane")
        os.makedirs(settings)
        with open(os.path.join(settings, "Tarnwick.conf"), "w") as conf:
            conf.write("[Ping]\nShow Chart=dword:1\n[Tip Of The Day]\nShow At StartUp=dword:0\n")
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.set_timeout(3000, 10000)
        env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   QT_QPA_PLATFORM="xcb")
        app = desktop.start([tarnwick, "Ping://%s?Keep Pinging?Delay=100?Timeout=1?Activate"
                             % TARGET], folder, "tarnwick", env)

        def registered():
            if app.poll() is not None:
                sys.exit("FAIL: tarnwick ended (%d)" % app.returncode)
            desk = Atspi.get_desktop(0)
            for i in range(desk.get_child_count()):
                node = desk.get_child_at_index(i)
                if node is not None and node.get_process_id() == app.pid:
                    node.set_cache_mask(Atspi.Cache.NONE)
                    return node
            return None

        root = wait_for(registered, 20, "tarnwick on the accessibility bus")
        # The list's accessible is a table: it answers the Table interface itself.
        table = wait_for(lambda: find(root, "Ping results", ("table", "tree table", "tree")), 10,
                         "Ping results list")
        chart = wait_for(lambda: find(root, "Ping chart"), 10, "Ping chart")
        wait_for(lambda: table.get_n_rows() >= 20, 20, "20 rows")
        stop = find(root, "Stop", ("push button", "button"))
        stop.do_action(0)
        wait_for(lambda: not stop.get_state_set().contains(Atspi.StateType.ENABLED), 10,
                 "the run's end")
        rows = table.get_n_rows()
        lost = sum(1 for row in range(rows) if table.get_accessible_at(row, 2).get_name() ==
                   "No response")
        description = chart.get_description()
        print("rows %d, no response %d, chart: %s" % (rows, lost, description))
        failures = []
        if description != "%d points, %d gaps" % (rows - lost, lost):
            failures.append("the chart says %r for %d rows, %d lost" % (description, rows, lost))
        if lost != (rows + 3) // 4:
            failures.append("%d of %d requests lost, not every fourth" % (lost, rows))
        shot = os.path.join(shots, "chart-ping-window.png")
        subprocess.run(["import", "-window", "root", shot], env=desktop.env, check=True)
        if os.path.getsize(shot) < 10000:
            failures.append("the screenshot is empty")
        for failure in failures:
            print("FAIL: " + failure)
        return 1 if failures else 0
    finally:
        desktop.stop()
        subprocess.run(["rm", "-rf", folder])


def ns(name):
    return TAG + name


def parent(tarnwick, shots):
    if os.geteuid() != 0:
        print("SKIP: the chart window test needs root for its namespaces")
        return 0
    os.makedirs(shots, exist_ok=True)
    etc = "/etc/netns/" + ns("h")
    try:
        for name in ("h", "t"):
            subprocess.run(["ip", "netns", "add", ns(name)], check=True)
            subprocess.run(["ip", "-n", ns(name), "link", "set", "lo", "up"], check=True)
        subprocess.run(["ip", "link", "add", TAG + "a", "netns", ns("h"), "type", "veth", "peer",
                        "name", TAG + "b", "netns", ns("t")], check=True)
        for name, device, address in (("h", TAG + "a", "10.69.1.1/24"),
                                      ("t", TAG + "b", TARGET + "/24")):
            subprocess.run(["ip", "-n", ns(name), "addr", "add", address, "dev", device],
                           check=True)
            subprocess.run(["ip", "-n", ns(name), "link", "set", device, "up"], check=True)
        subprocess.run(["ip", "netns", "exec", ns("t"), "sh", "-c",
                        "nft add table ip chart && nft add chain ip chart in "
                        "'{ type filter hook input priority 0; }' && nft add rule ip chart in "
                        "icmp type echo-request numgen inc mod 4 == 0 drop"], check=True)
        os.makedirs(etc, exist_ok=True)
        with open(etc + "/hosts", "w") as hosts:
            hosts.write("127.0.0.1 localhost\n10.69.1.1 %s\n" % os.uname().nodename)
        with open(etc + "/nsswitch.conf", "w") as nsswitch:
            nsswitch.write("passwd: files\ngroup: files\nhosts: files\n")
        run = subprocess.run(["ip", "netns", "exec", ns("h"), sys.executable,
                              os.path.abspath(__file__), "--child", tarnwick, shots],
                             timeout=180)
        return run.returncode
    finally:
        for name in ("h", "t"):
            subprocess.run(["ip", "netns", "del", ns(name)], capture_output=True)
        subprocess.run(["rm", "-rf", etc])


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--child":
        sys.exit(child(sys.argv[2], sys.argv[3]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(parent(sys.argv[1], sys.argv[2]))
