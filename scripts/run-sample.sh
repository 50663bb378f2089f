#!/usr/bin/env bash
# Runs the client on its sample bundle from a fresh clone:
#   1. installs the Debian packages (scripts/install-deps.sh),
#   2. builds the client and the sample bundle (Release, no tests) in build/run,
#   3. runs the sample headless for 120 frames (about two seconds) and prints where
#      its screenshot and its log are.
# Arguments are passed on to rozodaru (e.g. --window, --size 320x480, --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(pwd)/build/run

bash scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target rozodaru

rm -rf "$out/Documents"
"$out/app/rozodaru" --frames 120 --screenshot "$out/sample.png" --documents "$out/Documents" "$@"
echo "run-sample.sh: screenshot $out/sample.png"
echo "run-sample.sh: log $(ls -1 "$out"/Documents/*.log 2>/dev/null | tail -1 || echo "(none: nothing was logged) in $out/Documents")"
