#!/usr/bin/env python3
"""A kept trace beside mtr: both watch the same slow, lossy path at once, for the same number
of rounds, and the bench prints the probes a second each sent, their ratio (tarnwick/mtr) and
the averages and losses of every hop side by side.

  h 10.67.1.1 - r1 - r2 - r3 - t 10.67.4.2

Each router holds what it forwards toward t for 10 ms on the delay line of the test support
(tests/delay_line/), r2's line loses 5% of it: hop k answers after 10 x (k - 1) ms, hops 3
and 4 lose 5%.

  tarnwick-cli --format json 'TraceRoute://10.67.4.2?Keep Tracing?Rounds=N?Delay=100?Timeout=2'
  mtr -r -n --json -c N -i 0.1 -m 10 10.67.4.2

Needs root (namespaces), mtr (Debian's mtr-tiny) and a build with tarnwick-delay-line. Usage:
  bench/path_monitor_bench.py [build folder] [rounds, 1000] [delay ms, 100]
"""
import json
import os
import subprocess
import sys
import tempfile
import threading

from netns_chain import Network

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
DELAY_MS = int(sys.argv[3]) if len(sys.argv) > 3 else 100
CLI = os.path.join(BUILD, "tarnwick-cli")
DELAY_LINE = os.path.join(BUILD, "tests", "tarnwick-delay-line")
NET = Network("twpm%d" % os.getpid(), ["h", "r1", "r2", "r3", "t"])
LINKS = [("h", "10.67.1.1/24", "r1", "10.67.1.2/24"), ("r1", "10.67.2.1/24", "r2", "10.67.2.2/24"),
         ("r2", "10.67.3.1/24", "r3", "10.67.3.2/24"), ("r3", "10.67.4.1/24", "t", "10.67.4.2/24")]
ROUTES = {"h": ["default via 10.67.1.2"],
          "r1": ["default via 10.67.2.2"],
          "r2": ["10.67.1.0/24 via 10.67.2.1", "default via 10.67.3.2"],
          "r3": ["default via 10.67.3.1"],
          "t": ["default via 10.67.4.1"]}
LINES = {"r1": "10.67.4.0/24:10:0:0", "r2": "10.67.4.0/24:10:0:5", "r3": "10.67.4.0/24:10:0:0"}


def build_network(background):
    NET.build(LINKS, ROUTES, ("r1", "r2", "r3"))
    NET.only_files_for_names("h")
    for router, link in LINES.items():
        line = subprocess.Popen(["ip", "netns", "exec", NET.ns(router), DELAY_LINE, "--seed", "3",
                                 "tdline", link], stdout=subprocess.PIPE)
        background.append(line)
        if line.stdout.readline().strip() != b"ready":
            sys.exit("the delay line of %s did not start" % router)


def timed(argv, results, key):
    results[key] = NET.timed("h", argv)


def main():
    folder = tempfile.mkdtemp(prefix="tarnwick-path-bench-")
    lines = []
    try:
        build_network(lines)
        results = {}
        ours = [CLI, "--config-dir", folder + "/c", "--data-dir", folder + "/d", "--format", "json",
                "TraceRoute://10.67.4.2?Keep Tracing?Rounds=%d?Delay=%d?Timeout=2?End With Hop=10"
                % (ROUNDS, DELAY_MS)]
        peer = ["mtr", "-r", "-n", "--json", "-c", str(ROUNDS), "-i", str(DELAY_MS / 1000), "-m",
                "10", "10.67.4.2"]
        threads = [threading.Thread(target=timed, args=(ours, results, "tarnwick")),
                   threading.Thread(target=timed, args=(peer, results, "mtr"))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        (our_time, our_run), (peer_time, peer_run) = results["tarnwick"], results["mtr"]
        if our_run.returncode != 0 or peer_run.returncode != 0:
            sys.exit("a run failed:\n%s%s\n%s%s" % (our_run.stdout, our_run.stderr, peer_run.stdout,
                                                   peer_run.stderr))
        our_hops = json.loads(our_run.stdout.splitlines()[-1])["hops"]
        peer_hops = json.loads(peer_run.stdout)["report"]["hubs"]
        our_probes = sum(hop["sent"] for hop in our_hops)
        peer_probes = sum(hop["Snt"] for hop in peer_hops)
        our_rate, peer_rate = our_probes / our_time, peer_probes / peer_time
        print("%d rounds, %d ms apart, 4 hops of 10 ms, 5%% lost from hop 3 on" % (ROUNDS, DELAY_MS))
        print("tarnwick: %d probes in %.1f s, %.1f a second" % (our_probes, our_time, our_rate))
        print("mtr:      %d probes in %.1f s, %.1f a second" % (peer_probes, peer_time, peer_rate))
        print("probe rate ratio tarnwick/mtr: %.3f" % (our_rate / peer_rate))
        print("hop  address      tarnwick avg  loss    mtr avg  loss   expected")
        for i, (a, b) in enumerate(zip(our_hops, peer_hops)):
            address = a["addresses"][0]["address"] if a["addresses"] else "-"
            print("%-4d %-12s %9.2f ms %5.1f%% %7.2f ms %5.1f%%  %5.1f ms" %
                  (a["hop"], address, a["avg"] or 0, a["loss %"], b["Avg"], b["Loss%"], 10.0 * i))
    finally:
        for process in lines:
            process.terminate()
            process.wait()
        NET.remove()
        subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    main()
