#!/usr/bin/env bash
# Installs every Debian package the client host needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # tool chain and test harness
  build-essential cmake ninja-build ccache pkg-config git python3 lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # script run time and its modules
  liblua5.1-0-dev lua5.1 libtolua++5.1-dev lua-socket-dev lua-cjson-dev
  lua-bitop-dev lua-lpeg-dev
  # parsers, archives, hashing
  libtinyxml2-dev librapidxml-dev libminizip-dev zlib1g-dev uthash-dev
  nlohmann-json3-dev
  # graphics, images, text
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libx11-dev xvfb
  libpng-dev libjpeg-dev libtiff-dev libwebp-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # a CJK font: the game's texts are Chinese
  fonts-wqy-microhei
  # an ETC1 encoder and decoder the texture tests compare against
  etc1tool
  # audio
  libopenal-dev libsndfile1-dev
  # real peers used by the network tests and benchmarks
  nginx-light curl
  # the tile-map editor whose saved maps the tile-map tests load (exported headless)
  tiled
  # the peer engine the client's cold-start benchmark compares with
  love
)

# One query for the whole list: the names installed, then the ones not among them.
declare -A installed=()
while read -r name state; do
  if [ "$state" = "installed" ]; then installed["${name%%:*}"]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if [ -z "${installed[$p]+x}" ]; then missing+=("$p"); fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
