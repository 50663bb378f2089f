#!/usr/bin/env bash
# Sets everything up, builds with all cores and passes the tests:
#   1. installs the Debian packages (scripts/install-deps.sh),
#   2. builds the libraries, tools, tests and benchmarks with AddressSanitizer
#      and UndefinedBehaviorSanitizer in build/ci and runs ctest,
#   3. builds the fuzz targets with clang in build/fuzz and runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
cmake --build build/ci -j "$jobs"
(cd build/ci && ctest --output-on-failure -j "$jobs" --timeout 300)

if [ "${RZ_SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs"
  (cd build/fuzz && ctest --output-on-failure -j "$jobs")
fi
echo "test.sh: all green in $root"
