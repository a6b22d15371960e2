#!/usr/bin/env bash
# Zone transfer of 100,000 records from a local name server (named, inside a network namespace
# of its own), by tarnwick-cli and by dig in the same run; both write their output to a file.
# Prints the median time of each over a few rounds and the ratio tarnwick / dig.
# Needs root (namespaces), bind9 and bind9-dnsutils; run after building: bench/dns_axfr.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$top/build}/tarnwick-cli
records=${RECORDS:-100000}
rounds=${ROUNDS:-5}
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }
command -v named >/dev/null && command -v dig >/dev/null ||
  { echo "needs named and dig: apt-get install bind9 bind9-dnsutils" >&2; exit 1; }

work=$(mktemp -d /tmp/tarnwick-axfr-XXXXXX)
ns=twbench$$
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  ip netns del "$ns" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "${KEEP:-}" ] && echo "work: $work ns: $ns"

python3 - "$work/bench.test.zone" "$records" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    f.write("$TTL 3600\n@ IN SOA ns1 hostmaster ( 1 3600 900 604800 0 )\n  IN NS ns1\nns1 IN A 127.0.0.1\n")
    for i in range(count - 4):  # with the closing SOA the transfer has count records
        f.write("h%d IN A 10.%d.%d.%d\n" % (i, i >> 16 & 255, i >> 8 & 255, i & 255))
PY
cat > "$work/named.conf" <<CONF
options {
  directory "$work"; pid-file none; session-keyfile none;
  listen-on port 53 { 127.0.0.1; }; listen-on-v6 { none; };
  recursion no; minimal-responses yes; allow-transfer { any; };
  dnssec-validation no; notify no;
};
controls { };
zone "bench.test" { type primary; file "bench.test.zone"; };
CONF
mkdir -p "$work/config" "$work/data"
printf '[Name Server LookUp]\nVerbose Format=dword:0\n' > "$work/config/Tarnwick.conf"

ip netns add "$ns"
ip netns exec "$ns" ip link set lo up
ip netns exec "$ns" named -c "$work/named.conf" -u root -g >"$work/named.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  ip netns exec "$ns" dig +short +tries=1 +time=1 @127.0.0.1 bench.test SOA 2>/dev/null | grep -q . && break
  sleep 0.1
done

run() { ip netns exec "$ns" "$@"; }
tarnwick() {
  run "$cli" --config-dir "$work/config" --data-dir "$work/data" --log-files no \
    'NSLookUp://127.0.0.1?Query=bench.test?Type Of Search=AXFR' >"$work/tarnwick.out"
}
dig_axfr() { run dig @127.0.0.1 bench.test AXFR >"$work/dig.out"; }
seconds() { local s e; s=$(date +%s.%N); "$@"; e=$(date +%s.%N); awk -v s="$s" -v e="$e" 'BEGIN {print e - s}'; }
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

tarnwick_times=() dig_times=()
for _ in $(seq "$rounds"); do
  tarnwick_times+=("$(seconds tarnwick)")
  dig_times+=("$(seconds dig_axfr)")
done
grep -q "Received a total of $records records" "$work/tarnwick.out" ||
  { echo "tarnwick-cli did not transfer $records records" >&2; tail -3 "$work/tarnwick.out" >&2; exit 1; }
t=$(printf '%s\n' "${tarnwick_times[@]}" | median)
d=$(printf '%s\n' "${dig_times[@]}" | median)
printf 'AXFR of %d records, median of %d rounds (output to a file)\n' "$records" "$rounds"
printf '  tarnwick-cli (short form): %.3f s\n  dig:                       %.3f s\n' "$t" "$d"
printf '  ratio tarnwick / dig:      %.2f\n' "$(awk -v t="$t" -v d="$d" 'BEGIN {print t / d}')"
