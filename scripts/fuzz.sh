#!/usr/bin/env bash
# Long fuzz run of one target: scripts/fuzz.sh NAME [SECONDS] (default 600).
# New crashing inputs land in build/fuzz/crashes/NAME/; turn each into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The targets, as the fuzz/*.cmake fragments declare them.
targets=$(sed -n 's/^ *rz_add_fuzzer(\([A-Za-z0-9_]*\).*/\1/p' fuzz/*.cmake | sort)

usage() {
  cat <<USAGE
usage: scripts/fuzz.sh NAME [SECONDS]
Builds the fuzz targets with clang in build/fuzz (first run) and fuzzes NAME for
SECONDS (default 600) from its seed corpus fuzz/corpus/NAME, keeping what it learns
in build/fuzz/long/NAME and crashing inputs in build/fuzz/crashes/NAME.
targets:
$(printf '  %s\n' $targets)
USAGE
}

case "${1:-}" in -h|--help) usage; exit 0 ;; esac
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  usage >&2
  exit 2
fi
name=$1; secs=${2:-600}
if ! grep -qx -- "$name" <<<"$targets"; then
  echo "fuzz.sh: unknown target '$name'" >&2
  usage >&2
  exit 2
fi
if ! [[ $secs =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number, not '$secs'" >&2
  usage >&2
  exit 2
fi
if [ ! -x build/fuzz/fuzz/$name ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
  cmake --build build/fuzz -j "$(nproc)" --target "$name"
fi
mkdir -p build/fuzz/long/$name build/fuzz/crashes/$name
extra=()
# Script programs: long ones from the start (their seeds are short for the test
# command), and a run that goes on past a crash, keeping each.
case $name in script_*) extra=(-len_control=0 -max_len=2048 -fork=1 -ignore_crashes=1 -ignore_timeouts=1) ;; esac
build/fuzz/fuzz/$name -max_total_time="$secs" -rss_limit_mb=2048 ${extra[@]+"${extra[@]}"} \
  -artifact_prefix=build/fuzz/crashes/$name/ build/fuzz/long/$name fuzz/corpus/$name
