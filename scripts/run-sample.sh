#!/usr/bin/env bash
# Runs the client on its sample bundle from a fresh clone:
#   1. installs the Debian packages (scripts/install-deps.sh),
#   2. builds the client, the tools and the sample bundle (Release, no tests) in
#      build/run: build/run/app/rozodaru, build/run/tools/rzpack and rztabledb,
#   3. runs the sample headless for 120 frames (two seconds at its 60 a second) and
#      prints where its screenshot is; the client's last line says whether it logged.
# The Documents folder build/run/Documents (saved variables, the log) is kept from run
# to run, so the sample's run counter goes up; --fresh clears it first.
# Other arguments are passed on to rozodaru (e.g. --window, --size 320x480, --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(pwd)/build/run

fresh=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--fresh" ]; then fresh=1; else args+=("$arg"); fi
done

bash scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)" --target rozodaru

if [ "$fresh" = 1 ]; then rm -rf "$out/Documents"; fi
rm -f "$out/sample.png"
status=0
"$out/app/rozodaru" --frames 120 --screenshot "$out/sample.png" --documents "$out/Documents" ${args[@]+"${args[@]}"} ||
  status=$?
if [ -f "$out/sample.png" ]; then echo "run-sample.sh: screenshot $out/sample.png"; fi
exit "$status"
