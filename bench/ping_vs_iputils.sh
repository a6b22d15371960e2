#!/usr/bin/env bash
# Pings a host in a namespace of its own COUNT times (1000) with no pause
# between requests, first with Tarnwick's ICMP echo engine, then with iputils
# ping (-i 0), and prints the time per request of each, their ratio and (with strace) the
# system calls a request of each.
# Needs root (namespaces) and a build: BUILD=folder (default build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
count=${1:-1000}
[ "$(id -u)" -eq 0 ] || { echo "needs root (network namespaces)" >&2; exit 2; }
bench=$build/bench/icmp_ping_bench
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 2; }

host=twbench$$h
target=twbench$$t
cleanup() {
    ip netns del "$host" 2>/dev/null || true
    ip netns del "$target" 2>/dev/null || true
}
trap cleanup EXIT
ip netns add "$host"
ip netns add "$target"
ip link add twb$$a netns "$host" type veth peer name twb$$b netns "$target"
ip -n "$host" addr add 10.61.30.1/24 dev twb$$a
ip -n "$target" addr add 10.61.30.2/24 dev twb$$b
for ns in "$host" "$target"; do
    ip -n "$ns" link set lo up
done
ip -n "$host" link set twb$$a up
ip -n "$target" link set twb$$b up
ip netns exec "$host" ping -c 1 -W 2 -q 10.61.30.2 >/dev/null  # neighbour known

now() { date +%s%N; }
start=$(now)
ip netns exec "$host" "$bench" 10.61.30.2 "$count"
tarnwick=$(( $(now) - start ))
start=$(now)
ip netns exec "$host" ping -c "$count" -i 0 -q 10.61.30.2 | tail -n 2
iputils=$(( $(now) - start ))

awk -v t="$tarnwick" -v p="$iputils" -v n="$count" 'BEGIN {
    printf "wall time per request: tarnwick %.1f us, iputils ping %.1f us\n", t / n / 1000, p / n / 1000
    printf "ratio tarnwick / iputils: %.2f\n", t / p
}'

# System calls a request of each side (strace -c, the program's start and end included).
calls() {
    local out
    out=$(mktemp)
    ip netns exec "$host" strace -f -c -o "$out" "$@" >/dev/null
    awk -v n="$count" '$NF == "total" { printf "%.1f", $4 / n }' "$out"
    rm -f "$out"
}
if command -v strace >/dev/null; then
    printf 'system calls per request: tarnwick %s, iputils ping %s\n' \
        "$(calls "$bench" 10.61.30.2 "$count")" "$(calls ping -c "$count" -i 0 -q 10.61.30.2)"
fi
