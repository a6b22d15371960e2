#!/usr/bin/env bash
# Start-up of tarnwick-cli against the peer tools, one process per job, side by side:
#   - `tarnwick-cli 'Ping://me?Packets=1'` against `ping -c1 127.0.0.1`;
#   - QUERIES single NSLookUp queries (200), a process each, against as many `kdig` runs, both
#     asking a name server (named) of this script on the loopback of a namespace of its own.
# Rounds alternate between the two sides; each prints the median of ROUNDS rounds and the ratio
# tarnwick / peer. Needs root (namespaces), iputils-ping, bind9 and knot-dnsutils, and a build:
# BUILD=folder (default build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
cli=$build/tarnwick-cli
rounds=${ROUNDS:-7}
queries=${QUERIES:-200}
pings=${PINGS:-100}
[ "$(id -u)" -eq 0 ] || { echo "needs root (network namespaces)" >&2; exit 2; }
[ -x "$cli" ] || { echo "build first: $cli is missing" >&2; exit 2; }
for tool in ping kdig named; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

ns=twstart$$
work=$(mktemp -d /tmp/tarnwick-startup-XXXXXX)
named_pid=
cleanup() {
    [ -n "$named_pid" ] && kill "$named_pid" 2>/dev/null && wait "$named_pid" 2>/dev/null
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ip netns add "$ns"
ip -n "$ns" link set lo up
in_ns() { ip netns exec "$ns" "$@"; }

cat > "$work/bench.zone" <<'ZONE'
$TTL 3600
@    IN SOA ns1 hostmaster ( 1 3600 900 604800 0 )
     IN NS ns1
ns1  IN A 127.0.0.1
host IN A 10.0.0.1
ZONE
cat > "$work/named.conf" <<CONF
options {
  directory "$work"; pid-file none; session-keyfile none;
  listen-on port 53 { 127.0.0.1; }; listen-on-v6 { none; };
  recursion no; dnssec-validation no; notify no;
};
controls { };
zone "bench.test" { type primary; file "bench.zone"; };
CONF
in_ns named -c "$work/named.conf" -u root -g >"$work/named.log" 2>&1 &
named_pid=$!
for _ in $(seq 50); do
    in_ns kdig +short +tries=1 +time=1 @127.0.0.1 host.bench.test A 2>/dev/null | grep -q 10.0.0.1 &&
        break
    sleep 0.1
done

mkdir -p "$work/config" "$work/data"
tarnwick() {
    in_ns "$cli" --config-dir "$work/config" --data-dir "$work/data" "$@" >/dev/null
}
tarnwick 'Ping://me?Packets=1'  # the first start writes the settings
tarnwick 'NSLookUp://127.0.0.1?Query=host.bench.test?Type Of Search=A - Address'

now() { date +%s%N; }
# The wall time of one job in ns: COUNT runs of the command in one process of the namespace.
job() {
    local count=$1
    shift
    local start
    start=$(now)
    in_ns bash -c 'for ((i = 0; i < '"$count"'; i++)); do "$@" >/dev/null || exit 1; done' \
        job "$@"
    echo $(( $(now) - start ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

compare() {
    local title=$1 count=$2 ours=$3 theirs=$4
    local -a mine peer
    local t p
    t=$(mktemp) p=$(mktemp)
    for _ in $(seq "$rounds"); do
        # shellcheck disable=SC2086
        job "$count" $ours >>"$t"
        # shellcheck disable=SC2086
        job "$count" $theirs >>"$p"
    done
    awk -v title="$title" -v n="$count" -v t="$(median <"$t")" -v p="$(median <"$p")" 'BEGIN {
        printf "%s: tarnwick %.2f ms, peer %.2f ms per run; ratio tarnwick / peer %.2f\n",
               title, t / n / 1e6, p / n / 1e6, t / p
    }'
    rm -f "$t" "$p"
}

# Words with blanks go through variables the job splits on blanks: the parameter strings use
# IFS-safe forms.
IFS_SAVE=$IFS
IFS=$'\n'
compare "Ping://me?Packets=1 against ping -c1" "$pings" \
    "$cli"$'\n'--config-dir$'\n'"$work/config"$'\n'--data-dir$'\n'"$work/data"$'\n''Ping://me?Packets=1' \
    ping$'\n'-c1$'\n'-q$'\n'127.0.0.1
compare "$queries NSLookUp queries, a process each, against kdig" "$queries" \
    "$cli"$'\n'--config-dir$'\n'"$work/config"$'\n'--data-dir$'\n'"$work/data"$'\n''NSLookUp://127.0.0.1?Query=host.bench.test?Type Of Search=A - Address' \
    kdig$'\n'@127.0.0.1$'\n'host.bench.test$'\n'A
IFS=$IFS_SAVE
