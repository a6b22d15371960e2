#!/usr/bin/env bash
# Checks what the package ships: the desktop entry, the AppStream file, the manual pages and
# the icon in their own validators; the install layout of `cmake --install`; the Debian package
# with its computed dependencies; the bash completion's answers.
#   check_install.sh SOURCE-DIR BUILD-DIR
set -uo pipefail
source_dir=$1 build_dir=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The validators: anything they say, even a hint, is a failure.
out=$(desktop-file-validate "$source_dir"/data/*.desktop 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$source_dir"/data/*.metainfo.xml >"$work/as" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/as")"
for page in "$source_dir"/man/*.1; do
  out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) && [ -z "$out" ] ||
    fail "man --warnings $page: $out"
done
python3 - "$source_dir/data/icons/tarnwick.svg" <<'PY' || fail "the icon is no SVG image"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox"), root.tag
PY
# The desktop entry names the icon and the program the package installs.
grep -qx 'Icon=tarnwick' "$source_dir"/data/*.desktop || fail "the desktop entry's icon"
grep -qx 'Exec=tarnwick' "$source_dir"/data/*.desktop || fail "the desktop entry's program"

# The layout under a prefix of our own.
cmake --install "$build_dir" --prefix "$work/root" >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
expected=(bin/tarnwick-cli share/man/man1/tarnwick-cli.1.gz
  share/icons/hicolor/scalable/apps/tarnwick.svg share/bash-completion/completions/tarnwick-cli)
# The JSON Schemas of the machine formats, one per document kind.
for schema in "$source_dir"/data/share/schemas/*.schema.json; do
  expected+=("share/tarnwick/schemas/${schema##*/}")
done
if [ -e "$build_dir/tarnwick" ]; then
  expected+=(bin/tarnwick share/man/man1/tarnwick.1.gz
    share/applications/org.quorvane.Tarnwick.desktop share/metainfo/org.quorvane.Tarnwick.metainfo.xml)
fi
for file in "${expected[@]}"; do [ -e "$work/root/$file" ] || fail "not installed: $file"; done
[ "$("$work/root/bin/tarnwick-cli" --version)" = "2.5 beta 3" ] || fail "the installed program"
out=$(MANWIDTH=80 man --warnings -l "$work/root/share/man/man1/tarnwick-cli.1.gz" 2>&1 >/dev/null) &&
  [ -z "$out" ] || fail "the installed manual page: $out"

# The Debian package, its dependencies computed from the programs' libraries.
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" \
  >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/tarnwick_*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  # tarnwick-cli has the C++ runtime linked in; the window's program needs the shared one.
  libraries=(libc6 libssl3 libsystemd0)
  [ -e "$build_dir/tarnwick" ] && libraries+=(libstdc++6)
  for library in "${libraries[@]}"; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
  done
  dpkg-deb -c "$deb" >"$work/contents"
  for file in "${expected[@]}"; do
    grep -q " \./usr/$file\$" "$work/contents" || fail "the package lacks /usr/$file"
  done
else
  fail "no package was made"
fi

# The completion: the words offered for the line up to the cursor.
completion_cases=(
  "tarnwick-cli --form|--format|"
  "tarnwick-cli --list|--list-bookmarks|"
  "tarnwick-cli --format j|json|jsonl|"
  "tarnwick-cli 'Quo|Quote Of The Day://|"
  "tarnwick-cli 'Ping://me?Pa|Ping://me?Packets=|Ping://me?Packet Size=|"
  "tarnwick-cli 'TraceRoute://h?S|TraceRoute://h?Start With Hop=|"
  "tarnwick-cli 'NSLookUp://ns?Type Of Search=MI|NSLookUp://ns?Type Of Search=MINFO|"
  "tarnwick-cli \"Time://h?Service=S|Time://h?Service=SNTP|"
  "tarnwick-cli 'NetScanner://10.0.0.1?Type Of Scan=R|NetScanner://10.0.0.1?Type Of Scan=Resolve Addresses|"
  "tarnwick-cli Ping://me?Ti|//me?Timeout=|"
  "tarnwick-cli --use-in Who|WhoIs|"
  "tarnwick-cli --mail-security p|plain|pop3s|"
)
for case in "${completion_cases[@]}"; do
  line=${case%%|*} want=${case#*|}
  got=$(bash -c 'source "$1"; COMP_LINE=$2; COMP_POINT=${#2}; _tarnwick_cli
                 printf "%s|" "${COMPREPLY[@]}"' _ "$source_dir/data/completion/tarnwick-cli" "$line")
  [ "$got" = "$want" ] || fail "completion of [$line]: [$got], not [$want]"
done

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures != 0))
