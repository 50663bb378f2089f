#!/usr/bin/env bash
# Soak run: scripts/soak.sh [MINUTES] (default 30).
# The sanitizer build of the client (build/ci, built here if needed) runs the sample
# headless and is driven through its gallery from the control surface for MINUTES.
# Each cycle steps through every family scene and back to the index with the Right key
# (slides in from the right), then the other way with Left, then opens each scene from
# the index's menu by a tap (a cross-fade) and taps its back corner (a radial wipe);
# each move waits for the gallery's "<name> ready". It holds when
#   - resident memory at the end has grown by no more than 5 % over its size after the
#     first cycle,
#   - the client's output (every log line) holds no script error,
#   - the client ends with status 0 and no sanitizer report (leaks included) at exit.
# Prints the cycles made and the resident memory after the first and the last cycle;
# the client's output is kept in build/soak/client.log.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/soak.sh [MINUTES]   (a whole number of minutes, default 30)" >&2
  exit 2
fi

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/ci -j "${RZ_JOBS:-3}" --target rozodaru sample_bundle >/dev/null

out=$(pwd)/build/soak
rm -rf "$out"
mkdir -p "$out"
log=$out/client.log
control=$out/control
mkfifo "$control"

# The gallery's order and the index's layout at the default 640 x 960: one label per
# scene, 48 pixels apart, the first at 216 from the top; the back corner top left.
scenes=$(sed -n 's/^ *names = { \(.*\) },$/\1/p' samples/bundle/script/gallery/index.lua | tr -d '",')
[ -n "$scenes" ] || { echo "soak.sh: no scene names in gallery/index.lua" >&2; exit 1; }

build/ci/app/rozodaru --strict --documents "$out/Documents" --control "$control" >"$log" 2>&1 &
pid=$!
exec 3>"$control"
trap 'kill "$pid" 2>/dev/null || true' EXIT

count() { grep -c -- "$1" "$log" || true; }

# move COMMAND NAME: gives the command until the gallery says "NAME ready" once more (a
# move asked for while a transition runs is let go: the command is given again after
# five seconds).
move() {
  local before tries=0
  before=$(count "Gallery: $2 ready")
  while [ "$(count "Gallery: $2 ready")" -le "$before" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "soak.sh: the client ended early; see $log" >&2; exit 1; }
    if [ $((tries % 50)) -eq 0 ]; then echo "$1" >&3; fi
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then echo "soak.sh: no '$2 ready' a minute after '$1'; see $log" >&2; exit 1; fi
    sleep 0.1
  done
}

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

while [ "$(count 'Gallery: index ready')" -lt 1 ]; do
  kill -0 "$pid" 2>/dev/null || { echo "soak.sh: the client did not start; see $log" >&2; exit 1; }
  sleep 0.1
done
reversed=$(tr ' ' '\n' <<<"$scenes" | grep . | tac | tr '\n' ' ')
end=$((SECONDS + minutes * 60))
cycles=0
first=""
while [ "$SECONDS" -lt "$end" ] || [ "$cycles" -lt 2 ]; do
  for scene in $scenes index; do move "key Right" "$scene"; done
  for scene in $reversed index; do move "key Left" "$scene"; done
  i=0
  for scene in $scenes; do
    move "tap 320 $((216 + 48 * i))" "$scene"
    move "tap 20 20" index
    i=$((i + 1))
  done
  cycles=$((cycles + 1))
  last=$(rss)
  [ -n "$first" ] || first=$last
done

echo quit >&3
status=0
wait "$pid" || status=$?
trap - EXIT
exec 3>&-

fail=0
echo "soak.sh: $cycles cycles in $minutes minutes; resident memory after the first cycle ${first} kB, after the last ${last} kB"
if [ "$last" -gt $((first + first / 20)) ]; then
  echo "soak.sh: resident memory grew by more than 5 %" >&2
  fail=1
fi
if grep -q -e 'stack traceback' -e 'LUA ERROR' -e 'script error' "$log"; then
  echo "soak.sh: the log holds script errors:" >&2
  grep -m 5 -e 'stack traceback' -e 'LUA ERROR' -e 'script error' "$log" >&2
  fail=1
fi
if grep -q -e 'Sanitizer' -e 'runtime error' "$log"; then
  echo "soak.sh: sanitizer reports:" >&2
  grep -m 5 -e 'Sanitizer' -e 'runtime error' "$log" >&2
  fail=1
fi
if [ "$status" -ne 0 ]; then
  echo "soak.sh: the client ended with status $status" >&2
  fail=1
fi
[ "$fail" -eq 0 ] && echo "soak.sh: held (log: $log)" || echo "soak.sh: FAILED (log: $log)" >&2
exit "$fail"
