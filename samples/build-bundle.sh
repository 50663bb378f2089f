#!/usr/bin/env bash
# Builds a resource bundle from a source tree: each "db/NAME.txt" text table becomes
# the table file "db/NAME.sql", then every top-level directory becomes a package and
# "ini/data.ini" lists them. The output directory is replaced only when all went well.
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
rm -rf "$out.new"
"$rzpack" bundle "$stage" "$out.new" >/dev/null
rm -rf "$out"
mv "$out.new" "$out"
