#!/usr/bin/env bash
# Builds a resource bundle from a source tree: each "db/NAME.txt" text table becomes
# the table file "db/NAME.sql", each "operator/NAME.json" the scrambled deployment
# file "operator/NAME.dat" (every byte xor the framework's default key 0x5A), then
# every top-level directory becomes a package and "ini/data.ini" lists them. The
# output directory is replaced only when all went well.
#   build-bundle.sh RZPACK RZTABLEDB SRC OUT
set -euo pipefail
rzpack=$1 rztabledb=$2 src=$3 out=$4

stage=$(mktemp -d "${out}.stage.XXXXXX")
trap 'rm -rf "$stage" "$out.new"' EXIT
cp -R "$src/." "$stage/"
for table in "$stage"/db/*.txt; do
  [ -e "$table" ] || continue
  "$rztabledb" --sort "$table" "${table%.txt}.sql" >/dev/null
  rm "$table"
done
for plain in "$stage"/operator/*.json; do
  [ -e "$plain" ] || continue
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); open(sys.argv[2], "wb").write(bytes(b ^ 0x5A for b in d))' \
    "$plain" "${plain%.json}.dat"
  rm "$plain"
done
rm -rf "$out.new"
"$rzpack" bundle "$stage" "$out.new" >/dev/null
rm -rf "$out"
mv "$out.new" "$out"
