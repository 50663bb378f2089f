#!/usr/bin/env bash
# Long fuzz run of one target: scripts/fuzz.sh NAME [SECONDS] (default 600).
# New crashing inputs land in build/fuzz/crashes/NAME/; turn each into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; secs=${2:-600}
if [ ! -x build/fuzz/fuzz/$name ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
  cmake --build build/fuzz -j "$(nproc)" --target "$name"
fi
mkdir -p build/fuzz/long/$name build/fuzz/crashes/$name
build/fuzz/fuzz/$name -max_total_time="$secs" -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/crashes/$name/ build/fuzz/long/$name fuzz/corpus/$name
