"""Networks of namespaces for the benchmarks: namespaces whose names carry the benchmark's
process id, joined by veth pairs, with routes, forwarding routers and files of their own
/etc, the commands run inside them, and their removal."""
import os
import shutil
import subprocess
import time


class Network:
    def __init__(self, tag, names):
        self.tag = tag
        self.names = names

    def ns(self, name):
        return self.tag + name

    def run_in(self, name, *argv, check=True):
        return subprocess.run(["ip", "netns", "exec", self.ns(name)] + list(argv), check=check,
                              capture_output=True, text=True)

    def build(self, links, routes, routers):
        """links: (a, a's address, b, b's address); routes: name -> "ip route add" arguments;
        routers forward and send their ICMP errors without a rate limit."""
        for name in self.names:
            subprocess.run(["ip", "netns", "add", self.ns(name)], check=True)
            self.run_in(name, "ip", "link", "set", "lo", "up")
        for i, (a, a_cidr, b, b_cidr) in enumerate(links):
            left, right = "%s%da" % (self.tag, i), "%s%db" % (self.tag, i)
            subprocess.run(["ip", "link", "add", left, "netns", self.ns(a), "type", "veth", "peer",
                            "name", right, "netns", self.ns(b)], check=True)
            self.run_in(a, "ip", "addr", "add", a_cidr, "dev", left)
            self.run_in(b, "ip", "addr", "add", b_cidr, "dev", right)
            self.run_in(a, "ip", "link", "set", left, "up")
            self.run_in(b, "ip", "link", "set", right, "up")
        for name, lines in routes.items():
            for route in lines:
                self.run_in(name, "ip", "route", "add", *route.split())
        for router in routers:
            self.run_in(router, "sysctl", "-qw", "net.ipv4.ip_forward=1")
            self.run_in(router, "sysctl", "-qw", "net.ipv4.icmp_ratemask=0")

    def only_files_for_names(self, name):
        """The namespace resolves names from its own hosts file only."""
        etc = "/etc/netns/" + self.ns(name)
        os.makedirs(etc, exist_ok=True)
        with open(etc + "/hosts", "w") as hosts:
            hosts.write("127.0.0.1 localhost\n")
        with open(etc + "/nsswitch.conf", "w") as nsswitch:
            nsswitch.write("passwd: files\ngroup: files\nhosts: files\n")

    def timed(self, name, argv):
        """Runs a command to its end in the namespace: its wall time and its result."""
        start = time.monotonic()
        result = subprocess.run(["ip", "netns", "exec", self.ns(name)] + argv,
                                capture_output=True, text=True)
        return time.monotonic() - start, result

    def remove(self):
        for name in self.names:
            subprocess.run(["ip", "netns", "del", self.ns(name)], capture_output=True)
            shutil.rmtree("/etc/netns/" + self.ns(name), ignore_errors=True)
