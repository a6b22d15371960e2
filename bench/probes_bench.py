#!/usr/bin/env python3
"""Silent targets, many probes at once: four jobs run by tarnwick-cli and by its peer tool in
turns on one network of namespaces, with the median times and the ratio tarnwick/peer.

  s 10.65.1.1 - r1 - r2 - r3 - t 10.65.4.2      (r2 sends no "TTL Exceeded": a silent hop)

  1. ports 1-10000 of t, 5000 of them (1-5000) dropped by t's firewall, one open (8080):
     NetScanner "Scan Ports" against nmap -sT -Pn -n
  2. three ports of t that accept and never say a word (20001-20003): NetScanner "Scan
     Ports", which waits for a banner, against nmap -sT -Pn -n --script banner, which does too
  3. 10.65.10.0 - 10.65.10.255 behind r3, 50 live hosts (.1 to .50) and the rest silent:
     NetScanner "Ping Addresses" against fping -r0 -t500 -a -q -g
  4. a trace to t, four hops, hop 2 silent: TraceRoute against traceroute -I -n (both
     without host names: the settings turn "Resolve IP Addresses" off, as -n does)
  and, for comparison, ports 5001-10000 of t, all answering (closed, and 8080 open):
     NetScanner against nmap -sT -Pn -n

Needs root (namespaces), nmap, fping and traceroute. Usage:
  bench/probes_bench.py [path/to/tarnwick-cli] [rounds] [probes-at-once]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from netns_chain import Network

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "tarnwick-cli")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
AT_ONCE = sys.argv[3] if len(sys.argv) > 3 else ""
NET = Network("twpb%d" % os.getpid(), ["s", "r1", "r2", "r3", "t"])
LINKS = [("s", "10.65.1.1/24", "r1", "10.65.1.2/24"), ("r1", "10.65.2.1/24", "r2", "10.65.2.2/24"),
         ("r2", "10.65.3.1/24", "r3", "10.65.3.2/24"), ("r3", "10.65.4.1/24", "t", "10.65.4.2/24")]
ROUTES = {"s": ["default via 10.65.1.2"],
          "r1": ["default via 10.65.2.2"],
          "r2": ["10.65.1.0/24 via 10.65.2.1", "default via 10.65.3.2"],
          "r3": ["10.65.10.0/24 via 10.65.4.2", "default via 10.65.3.1"],
          "t": ["default via 10.65.4.1", "blackhole 10.65.10.0/24"]}
# Three ports that take every connection and hold it without a word, and 8080, which takes
# the inquiry and closes, so that both tools find it open.
SILENT = """import socket, threading, time
held = []
def hold(s):
    while True:
        c, _ = s.accept()
        held.append(c)
def answer(s):
    while True:
        c, _ = s.accept()
        try:
            c.recv(16)
        except OSError:
            pass
        c.close()
for port in (8080, 20001, 20002, 20003):
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('10.65.4.2', port)); s.listen(256)
    threading.Thread(target=answer if port == 8080 else hold, args=(s,), daemon=True).start()
print('ready', flush=True)
time.sleep(36000)
"""


def build_network():
    NET.build(LINKS, ROUTES, ("r1", "r2", "r3"))
    NET.run_in("r2", "sh", "-c", "nft add table ip b && nft add chain ip b out "
               "'{ type filter hook output priority 0; }' && "
               "nft add rule ip b out icmp type time-exceeded drop")
    NET.run_in("t", "sh", "-c", "nft add table ip b && nft add chain ip b in "
               "'{ type filter hook input priority 0; }' && "
               "nft add rule ip b in tcp dport 1-5000 drop")
    for host in range(1, 51):
        NET.run_in("t", "ip", "addr", "add", "10.65.10.%d/32" % host, "dev", "lo")
    NET.only_files_for_names("s")


def timed(argv, ok):
    elapsed, result = NET.timed("s", argv)
    if not ok(result):
        sys.exit("%s failed (%d):\n%s%s" % (argv[0], result.returncode, result.stdout,
                                            result.stderr))
    return elapsed


def tarnwick(folder, parameters):
    if AT_ONCE:
        parameters += "?Probes At Once=" + AT_ONCE
    return [CLI, "--config-dir", folder + "/c", "--data-dir", folder + "/d", "--log-files", "no",
            parameters]


def lines_with(text, word):
    return sum(1 for line in text.splitlines() if word in line)


def jobs(folder):
    return [
        ("10000 ports, 5000 dropped",
         tarnwick(folder, "NetScanner://10.65.4.2?Port Range=1 - 10000?Type Of Scan=Scan Ports"),
         lambda r: r.returncode == 0 and "\t8080\t" in r.stdout,
         ["nmap", "-sT", "-Pn", "-n", "-p1-10000", "10.65.4.2"],
         lambda r: r.returncode == 0 and "8080/tcp open" in r.stdout),
        ("5000 ports, all answering",
         tarnwick(folder, "NetScanner://10.65.4.2?Port Range=5001 - 10000?Type Of Scan=Scan Ports"),
         lambda r: r.returncode == 0 and "\t8080\t" in r.stdout,
         ["nmap", "-sT", "-Pn", "-n", "-p5001-10000", "10.65.4.2"],
         lambda r: r.returncode == 0 and "8080/tcp open" in r.stdout),
        ("3 ports that never send a banner",
         tarnwick(folder, "NetScanner://10.65.4.2?Port Range=20001 - 20003?Type Of Scan=Scan Ports"),
         lambda r: r.returncode == 0 and lines_with(r.stdout, "\tTimeout") == 3,
         ["nmap", "-sT", "-Pn", "-n", "--script", "banner", "-p20001-20003", "10.65.4.2"],
         lambda r: r.returncode == 0 and lines_with(r.stdout, "/tcp open") == 3),
        ("/24 sweep, 50 live hosts",
         tarnwick(folder, "NetScanner://10.65.10.0 - 10.65.10.255?Type Of Scan=Ping Addresses"),
         lambda r: r.returncode == 0 and lines_with(r.stdout, "\tEcho Reply\t") == 50,
         ["fping", "-r0", "-t500", "-a", "-q", "-g", "10.65.10.0", "10.65.10.255"],
         lambda r: len(r.stdout.split()) == 50),
        ("trace of 4 hops, hop 2 silent",
         tarnwick(folder, "TraceRoute://10.65.4.2?End With Hop=30"),
         lambda r: r.returncode == 0 and "No response" in r.stdout and "Echo Reply" in r.stdout,
         ["traceroute", "-I", "-n", "10.65.4.2"],
         lambda r: r.returncode == 0 and "10.65.4.2" in r.stdout.splitlines()[-1]),
    ]


def main():
    if os.geteuid() != 0:
        sys.exit("the benchmark needs root for its namespaces")
    for tool in ("nmap", "fping", "traceroute"):
        if not shutil.which(tool):
            sys.exit(tool + " is missing (scripts/install-deps installs it)")
    folder = tempfile.mkdtemp(prefix="tarnwick-probes-bench-")
    os.makedirs(folder + "/c")
    with open(folder + "/c/Tarnwick.conf", "w") as settings:
        settings.write("[TraceRoute]\nResolve IP Addresses=dword:0\n")
    listener = None
    try:
        build_network()
        listener = subprocess.Popen(["ip", "netns", "exec", NET.ns("t"), "python3", "-c", SILENT],
                                    stdout=subprocess.PIPE)
        listener.stdout.readline()
        timed(["ping", "-c", "1", "-W", "2", "10.65.4.2"], lambda r: r.returncode == 0)
        print("probes at once: %s, %d rounds" % (AT_ONCE or "the page's default", ROUNDS))
        for name, ours, our_ok, peer, peer_ok in jobs(folder):
            t, p = [], []
            for _ in range(ROUNDS):
                t.append(timed(ours, our_ok))
                p.append(timed(peer, peer_ok))
            tm, pm = statistics.median(t), statistics.median(p)
            print("%-34s tarnwick %8.3f s  %-12s %8.3f s  ratio %.3f" % (name, tm, peer[0], pm,
                                                                          tm / pm))
    finally:
        if listener:
            listener.kill()
            listener.wait()
        NET.remove()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
