#!/usr/bin/env bash
# Fetches a long WhoIs answer from a whois service behind inetd in a namespace of its own, with
# tarnwick-cli and with the whois client side by side, and prints the median times and their
# ratio, with the peak resident memory of each. Needs root (namespaces), openbsd-inetd, whois and
# GNU time; run from the work tree after a build:
#   bench/whois_answer_bench.sh [MEGABYTES] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cli="$top/build/tarnwick-cli"
megabytes=${1:-20}
runs=${2:-5}
for tool in "$cli" /usr/sbin/inetd /usr/bin/whois /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 2; }
done

ns="twbench$$"
dir=$(mktemp -d /tmp/tarnwick-bench-XXXXXX)
chmod 755 "$dir"
inetd_pid=""
cleanup() {
    [ -n "$inetd_pid" ] && kill "$inetd_pid" 2>/dev/null && wait "$inetd_pid" 2>/dev/null
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

ip netns add "$ns"
ip netns exec "$ns" ip link set lo up
ip netns exec "$ns" ip addr add 127.0.17.1/32 dev lo
# The answer: lines of about 60 characters ending with LF.
awk -v size=$((megabytes * 1024 * 1024)) 'BEGIN {
    for (i = 0; n < size; i++) { line = sprintf("domain-%08d.example registered on the example registry", i);
    print line; n += length(line) + 1 } }' > "$dir/answer"
printf 'IFS= read -r query\ncat %s/answer\n' "$dir" > "$dir/whois.sh"
echo "127.0.17.1:4343 stream tcp nowait nobody /bin/sh sh $dir/whois.sh" > "$dir/inetd.conf"
ip netns exec "$ns" /usr/sbin/inetd -d "$dir/inetd.conf" > "$dir/inetd.log" 2>&1 &
inetd_pid=$!
for _ in $(seq 100); do
    ip netns exec "$ns" ss -H -ltn | grep -q ' 127.0.17.1:4343 ' && break
    sleep 0.05
done

# Runs a command $runs times. Prints the median wall time in milliseconds and the largest peak
# resident memory in KiB of its runs; checks the size of its output.
median_ms_and_peak_kib() {
    local times=() peak=0
    for _ in $(seq "$runs"); do
        local start end bytes rss
        start=$(date +%s%N)
        bytes=$(ip netns exec "$ns" /usr/bin/time -f %M -o "$dir/rss" "$@" | wc -c)
        end=$(date +%s%N)
        [ "$bytes" -ge $((megabytes * 1024 * 1024)) ] || { echo "short answer: $bytes" >&2; exit 1; }
        times+=($(((end - start) / 1000000)))
        rss=$(tail -n 1 "$dir/rss")
        [ "$rss" -gt "$peak" ] && peak=$rss
    done
    echo "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p") $peak"
}

read -r tarnwick tarnwick_kib < <(median_ms_and_peak_kib "$cli" --config-dir "$dir/config" \
    --data-dir "$dir/data" --log-files no 'WhoIs://127.0.17.1:4343?Query=x')
read -r whois whois_kib < <(median_ms_and_peak_kib whois -h 127.0.17.1 -p 4343 x)
echo "WhoIs answer of $megabytes MiB, median of $runs runs (peak resident memory):"
echo "  tarnwick-cli  $tarnwick ms ($((tarnwick_kib / 1024)) MiB)"
echo "  whois         $whois ms ($((whois_kib / 1024)) MiB)"
awk -v a="$tarnwick" -v b="$whois" 'BEGIN { printf "  ratio tarnwick-cli / whois: %.2f\n", a / (b > 0 ? b : 1) }'
