#!/usr/bin/env python3
"""Many probes at once over slow, jittery and lossy links: three jobs run by tarnwick-cli and
by its peer tool in turns on one network of namespaces, with the median times, the ratio
tarnwick/peer and what each found in each round (hosts, open ports, hops that answered:
tarnwick's count/the peer's), and in how many rounds both found the same.

  s 10.66.1.1 - r1 - r2 - r3 - t 10.66.4.2     each hop adds 30 ms, r2 sends no "TTL Exceeded"
                 \\- p 10.66.5.2                  30 ms from s

The delay lines (build/tests/tarnwick-delay-line, one in each router) hold what goes away
from s. Behind r3, 10.66.10.0/24 has 50 live hosts on t's loopback and the rest silent: r3
adds 1 ms for .1-.40 (61 ms from s), 300 ms for .41-.44, 1 s ±50% for .45-.47, and loses 5%
of what goes to .48 and 30% of what goes to .49 and .50. (fping with its defaults gives each
try at most 1.7 s: hosts further away, which the net tests have, it does not find.)

  1. the /24 sweep: NetScanner "Ping Addresses" against fping -a -q -g (its defaults)
  2. ports 1-10000 of p, 1-5000 dropped by p's firewall, open 6000, 8080 and 9090:
     NetScanner "Scan Ports" against nmap -sT -Pn -n
  3. the trace to t, four hops 30 ms apart, hop 2 silent: TraceRoute against traceroute -I -n
     (both without host names), once with traceroute's defaults (it cuts the wait for the
     silent hop to ten times the round trip of a later hop) and once with -w 5,0,0 (it waits
     the five seconds of the TraceRoute page's time-out, shortened by no other answer)

Needs root (namespaces), nmap, fping and traceroute. Usage:
  bench/slow_links_bench.py [path/to/tarnwick-cli] [rounds]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from netns_chain import Network

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "tarnwick-cli")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
DELAY_LINE = os.path.join(TOP, "build", "tests", "tarnwick-delay-line")
NET = Network("twsl%d" % os.getpid(), ["s", "r1", "r2", "r3", "t", "p"])
LINKS = [("s", "10.66.1.1/24", "r1", "10.66.1.2/24"), ("r1", "10.66.2.1/24", "r2", "10.66.2.2/24"),
         ("r2", "10.66.3.1/24", "r3", "10.66.3.2/24"), ("r3", "10.66.4.1/24", "t", "10.66.4.2/24"),
         ("r1", "10.66.5.1/24", "p", "10.66.5.2/24")]
ROUTES = {"s": ["default via 10.66.1.2"],
          "r1": ["default via 10.66.2.2"],
          "r2": ["10.66.1.0/24 via 10.66.2.1", "10.66.5.0/24 via 10.66.2.1",
                 "default via 10.66.3.2"],
          "r3": ["10.66.10.0/24 via 10.66.4.2", "default via 10.66.3.1"],
          "t": ["default via 10.66.4.1"],
          "p": ["default via 10.66.5.1"]}
AWAY = ["10.66.0.0/16:30", "10.66.1.0/24:0"]
HOSTS = (["10.66.10.%d/32:1" % h for h in range(1, 41)] +
         ["10.66.10.%d/32:300" % h for h in range(41, 45)] +
         ["10.66.10.%d/32:1000:50" % h for h in range(45, 48)] +
         ["10.66.10.48/32:1:0:5", "10.66.10.49/32:1:0:30", "10.66.10.50/32:1:0:30"])
LINES = {"r1": AWAY, "r2": AWAY, "r3": AWAY + HOSTS}
OPEN = {6000, 8080, 9090}
LISTENERS = """import socket, threading, time
def answer(s):
    while True:
        c, _ = s.accept()
        try:
            c.recv(16)
        except OSError:
            pass
        c.close()
for port in (%s):
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('10.66.5.2', port)); s.listen(256)
    threading.Thread(target=answer, args=(s,), daemon=True).start()
print('ready', flush=True)
time.sleep(36000)
""" % ", ".join(str(port) for port in sorted(OPEN))


def build_network(background):
    NET.build(LINKS, ROUTES, ("r1", "r2", "r3"))
    NET.run_in("r2", "sh", "-c", "nft add table ip b && nft add chain ip b out "
               "'{ type filter hook output priority 0; }' && "
               "nft add rule ip b out icmp type time-exceeded drop")
    NET.run_in("p", "sh", "-c", "nft add table ip b && nft add chain ip b in "
               "'{ type filter hook input priority 0; }' && "
               "nft add rule ip b in tcp dport 1-5000 drop")
    for host in range(1, 51):
        NET.run_in("t", "ip", "addr", "add", "10.66.10.%d/32" % host, "dev", "lo")
    NET.only_files_for_names("s")
    for router, links in LINES.items():
        line = subprocess.Popen(["ip", "netns", "exec", NET.ns(router), DELAY_LINE, "--seed",
                                 "31", "tdline"] + links, stdout=subprocess.PIPE)
        background.append(line)
        if line.stdout.readline().strip() != b"ready":
            sys.exit("the delay line of %s did not start" % router)
    listener = subprocess.Popen(["ip", "netns", "exec", NET.ns("p"), "python3", "-c", LISTENERS],
                                stdout=subprocess.PIPE)
    background.append(listener)
    listener.stdout.readline()


def tarnwick(folder, parameters):
    return [CLI, "--config-dir", folder + "/c", "--data-dir", folder + "/d", "--log-files", "no",
            parameters]


def cells(text, column, keep=lambda row: True):
    rows = [line.split("\t") for line in text.splitlines()[1:]]
    return [row[column] for row in rows if len(row) > column and keep(row)]


def our_hosts(result):
    return sorted(cells(result.stdout, 1, lambda row: row[3] == "Echo Reply"))


def fping_hosts(result):
    return sorted(result.stdout.split())


def our_ports(result):
    return sorted(int(port) for port in cells(result.stdout, 3))


def nmap_ports(result):
    return sorted(int(m) for m in re.findall(r"^(\d+)/tcp\s+open", result.stdout, re.M))


def our_hops(result):
    return cells(result.stdout, 1, lambda row: len(row) == 6)


def traceroute_hops(result):
    hops = []
    for line in result.stdout.splitlines()[1:]:
        found = re.search(r"\d+\.\d+\.\d+\.\d+", line)
        hops.append(found.group(0) if found else "")
    return hops


def found(items):
    return sum(1 for item in items if item)


def jobs(folder):
    return [
        ("/24 sweep, 50 slow and lossy hosts",
         tarnwick(folder, "NetScanner://10.66.10.0 - 10.66.10.255?Type Of Scan=Ping Addresses"),
         our_hosts, ["fping", "-a", "-q", "-g", "10.66.10.0", "10.66.10.255"], fping_hosts),
        ("10000 ports over 30 ms, 5000 dropped",
         tarnwick(folder, "NetScanner://10.66.5.2?Port Range=1 - 10000?Type Of Scan=Scan Ports"),
         our_ports, ["nmap", "-sT", "-Pn", "-n", "-p1-10000", "10.66.5.2"], nmap_ports),
        ("trace, 30 ms hops, hop 2 silent",
         tarnwick(folder, "TraceRoute://10.66.4.2?End With Hop=30"),
         our_hops, ["traceroute", "-I", "-n", "10.66.4.2"], traceroute_hops),
        # The same with the peer waiting as the TraceRoute page does: its five seconds, not
        # shortened by the answers of other hops (nor of the same one, as a silent hop has none).
        ("trace, the peer waiting 5 s (-w 5,0,0)",
         tarnwick(folder, "TraceRoute://10.66.4.2?End With Hop=30"),
         our_hops, ["traceroute", "-I", "-n", "-w", "5,0,0", "10.66.4.2"], traceroute_hops),
    ]


def main():
    if os.geteuid() != 0:
        sys.exit("the benchmark needs root for its namespaces")
    for tool in ("nmap", "fping", "traceroute"):
        if not shutil.which(tool):
            sys.exit(tool + " is missing (scripts/install-deps installs it)")
    if not os.access(DELAY_LINE, os.X_OK):
        sys.exit(DELAY_LINE + " is missing: build the project first")
    folder = tempfile.mkdtemp(prefix="tarnwick-slow-bench-")
    os.makedirs(folder + "/c")
    with open(folder + "/c/Tarnwick.conf", "w") as settings:
        settings.write("[TraceRoute]\nResolve IP Addresses=dword:0\n")
    background = []
    try:
        build_network(background)
        print("%s, %d rounds" % (CLI, ROUNDS))
        for name, ours, our_found, peer, peer_found in jobs(folder):
            t, p, same, counts = [], [], 0, []
            for _ in range(ROUNDS):
                elapsed, result = NET.timed("s", ours)
                t.append(elapsed)
                mine = our_found(result)
                elapsed, result = NET.timed("s", peer)
                p.append(elapsed)
                theirs = peer_found(result)
                same += mine == theirs
                counts.append("%d/%d" % (found(mine), found(theirs)))
                if mine != theirs:
                    print("  differ: tarnwick %s\n          %-8s %s" % (mine, peer[0], theirs))
            tm, pm = statistics.median(t), statistics.median(p)
            print("%-38s tarnwick %7.3f s  %-10s %7.3f s  ratio %.3f  the same in %d of %d "
                  "(found %s)" % (name, tm, peer[0], pm, tm / pm, same, ROUNDS, " ".join(counts)))
    finally:
        for process in background:
            process.kill()
            process.wait()
        NET.remove()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
