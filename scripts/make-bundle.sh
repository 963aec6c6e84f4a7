#!/usr/bin/env bash
# Builds a content bundle (".bundle3d", a zip archive; see platform/bundle/FORMAT.md) from a source
# folder that holds bundle.json, the templates and the asset files.
#   scripts/make-bundle.sh SOURCE_FOLDER OUT.bundle3d
# Inspect a bundle with `unzip -l OUT.bundle3d`.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_FOLDER OUT.bundle3d" >&2
  exit 2
fi
src=$1
out=$2
if [ ! -f "$src/bundle.json" ]; then
  echo "$src has no bundle.json" >&2
  exit 1
fi
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
rm -f "$out"
# The archive is made from a copy whose files all carry one time stamp and one mode, so that the same
# folder gives the same bytes wherever it was checked out.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -R "$src/." "$stage"
find "$stage" -type f -exec chmod 644 {} + -exec touch -h -d '2020-01-01 00:00:00 UTC' {} +
# bundle.json first, then the rest in name order, without folder entries or extra file attributes.
cd "$stage"
{ echo bundle.json; find . -type f ! -path ./bundle.json -printf '%P\n' | LC_ALL=C sort; } |
  TZ=UTC zip -q -X -D "$out" -@
