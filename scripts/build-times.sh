#!/usr/bin/env bash
# Compile cost of the last build, from ninja's log: the slowest translation units and
# the total compile time (the sum over every object, i.e. the CPU time the compiles
# took on an otherwise idle machine), plus link time and the wall time of the build.
#   scripts/build-times.sh [BUILD_DIR] [COUNT]   (defaults: build/ci, 15)
# Times are per object's most recent compile; a ccache hit counts as its (short) hit
# time, so measure cold builds with CCACHE_DISABLE=1.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/ci}
count=${2:-15}
log=$dir/.ninja_log
if [ ! -f "$log" ]; then
  echo "build-times.sh: no $log (build with Ninja first: cmake -G Ninja ...)" >&2
  exit 1
fi
# .ninja_log v5: start_ms end_ms mtime output hash; the last line for an output wins.
steps=$(awk -F'\t' '!/^#/ { start[$4] = $1; end[$4] = $2 }
  END { for (o in end) printf "%d\t%d\t%d\t%s\n", end[o] - start[o], start[o], end[o], o }' "$log" | sort -rn)
echo "slowest translation units (s):"
awk -F'\t' -v count="$count" '$4 ~ /\.o$/ && n++ < count { printf "%8.1f  %s\n", $1 / 1000, $4 }' <<<"$steps"
awk -F'\t' '
  first == "" || $2 < first { first = $2 }
  $3 > last { last = $3 }
  $4 ~ /\.o$/ { compile += $1; n++; next }
  { other += $1 }
  END {
    printf "compile: %d translation units, %.1f s (%.1f CPU-min)\n", n, compile / 1000, compile / 60000
    printf "link and other steps: %.1f s\n", other / 1000
    printf "wall time of the build: %.1f s\n", (last - first) / 1000
  }' <<<"$steps"
