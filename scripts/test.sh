#!/usr/bin/env bash
# Sets everything up, builds with all cores and passes the tests:
#   1. installs the Debian packages (scripts/install-deps.sh),
#   2. builds the libraries, tools, tests and benchmarks with AddressSanitizer
#      and UndefinedBehaviorSanitizer, warnings as errors, in build/ci and runs ctest,
#   3. builds the fuzz targets with clang in build/fuzz (warnings as errors too) and
#      runs each briefly (skipped with RZ_SKIP_FUZZ=1).
# Prints the time each step took and the total at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
start=$SECONDS
step_start=$SECONDS

took() {  # took WHAT: prints the time since the previous step
  local secs=$((SECONDS - step_start))
  printf 'test.sh: %s took %dm%02ds\n' "$1" $((secs / 60)) $((secs % 60))
  step_start=$SECONDS
}

bash scripts/install-deps.sh
took "installing packages"

# The two builds take about 5 GB from nothing. A linker writing into a full disk dies
# with a bus error that names no cause, so say it before starting.
free_gb=$(df -P -BG . | awk 'NR==2 { sub(/G$/, "", $4); print $4 }')
if [ "${free_gb:-0}" -lt 6 ]; then
  echo "test.sh: only ${free_gb} GB free on the disk of $root; a build from nothing needs about 5 GB" >&2
fi

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON
cmake --build build/ci -j "$jobs"
took "the sanitizer build"
(cd build/ci && ctest --output-on-failure -j "$jobs" --timeout 300)
took "the tests"

if [ "${RZ_SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs"
  took "the fuzz build"
  (cd build/fuzz && ctest --output-on-failure -j "$jobs")
  took "the fuzz runs"
fi
total=$((SECONDS - start))
printf 'test.sh: all green in %s after %dm%02ds on %d cores\n' "$root" $((total / 60)) $((total % 60)) "$jobs"
