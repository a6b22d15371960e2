#!/usr/bin/env python3
"""Port scan of all 65535 ports of 127.0.0.1 inside a network namespace of its own, by
tarnwick-cli and by `nmap -sT -Pn -n`, in turns; prints the median times, their ratio, and
tarnwick-cli's memory and open descriptors sampled through the scan (they must stay flat).

Needs root (namespaces). Usage: bench/netscan_bench.py [path/to/tarnwick-cli] [rounds]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "tarnwick-cli")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
NS = "twbench%d" % os.getpid()
PARAMETERS = "NetScanner://127.0.0.1?Port Range=1 - 65535?Type Of Scan=Scan Ports"
# One listener that takes the inquiry and closes, so that both tools find one open port.
LISTENER = """import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', 8080)); s.listen(16); print('ready', flush=True)
while True:
    c, _ = s.accept()
    try:
        c.recv(16)
    except OSError:
        pass
    c.close()
"""


def netns(*argv):
    return ["ip", "netns", "exec", NS] + list(argv)


def sample(pid):
    """(resident KiB, open descriptors) of a process, or None once it is gone."""
    try:
        if not os.readlink("/proc/%d/exe" % pid).endswith("tarnwick-cli"):
            return None  # still the namespace wrapper
        with open("/proc/%d/status" % pid) as status:
            rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        return rss, len(os.listdir("/proc/%d/fd" % pid))
    except (OSError, StopIteration):
        return None


def run_tarnwick(folder):
    argv = netns(CLI, "--config-dir", folder + "/c", "--data-dir", folder + "/d",
                 "--log-files", "no", PARAMETERS)
    start = time.monotonic()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    samples = []
    while process.poll() is None:
        found = sample(process.pid)
        if found:
            samples.append((time.monotonic() - start,) + found)
        time.sleep(0.02)
    out, err = process.communicate()
    elapsed = time.monotonic() - start
    if process.returncode != 0 or b"\t8080\t" not in out:
        sys.exit("tarnwick-cli failed: %s %s" % (out.decode(), err.decode()))
    return elapsed, samples


def run_nmap():
    start = time.monotonic()
    result = subprocess.run(netns("nmap", "-sT", "-Pn", "-n", "-p1-65535", "127.0.0.1"),
                            capture_output=True, text=True)
    elapsed = time.monotonic() - start
    if result.returncode != 0 or "8080/tcp open" not in result.stdout:
        sys.exit("nmap failed: " + result.stdout + result.stderr)
    return elapsed


def main():
    if os.geteuid() != 0:
        sys.exit("the benchmark needs root for its namespace")
    if not shutil.which("nmap"):
        sys.exit("nmap is missing (apt-get install nmap)")
    subprocess.run(["ip", "netns", "add", NS], check=True)
    etc = "/etc/netns/" + NS
    folder = tempfile.mkdtemp(prefix="tarnwick-bench-")
    listener = None
    try:
        os.makedirs(etc, exist_ok=True)
        with open(etc + "/resolv.conf", "w") as resolv:  # look-ups stay inside
            resolv.write("nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")
        subprocess.run(netns("ip", "link", "set", "lo", "up"), check=True)
        listener = subprocess.Popen(netns("python3", "-c", LISTENER), stdout=subprocess.PIPE)
        listener.stdout.readline()
        tarnwick, nmap, samples = [], [], []
        for _ in range(ROUNDS):
            elapsed, samples = run_tarnwick(folder)
            tarnwick.append(elapsed)
            nmap.append(run_nmap())
        t, n = statistics.median(tarnwick), statistics.median(nmap)
        print("tarnwick-cli: %s s (median %.2f s)" % (" ".join("%.2f" % x for x in tarnwick), t))
        print("nmap -sT:     %s s (median %.2f s)" % (" ".join("%.2f" % x for x in nmap), n))
        print("ratio tarnwick/nmap: %.2f" % (t / n))
        print("tarnwick-cli during its last scan (seconds, resident KiB, open descriptors):")
        if samples:
            picks = sorted({0, len(samples) // 4, len(samples) // 2, 3 * len(samples) // 4,
                            len(samples) - 1})
            for i in picks:
                print("  %6.2f %8d %4d" % samples[i])
    finally:
        if listener:
            listener.kill()
            listener.wait()
        subprocess.run(["ip", "netns", "del", NS])
        shutil.rmtree(etc, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
