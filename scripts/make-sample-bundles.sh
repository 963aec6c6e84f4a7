#!/usr/bin/env bash
# Builds every content bundle of the sample from its source folder:
#   sample/bundles/<subject>/<volume>/<name>/  ->  <out>/<subject>/<volume>/<name>/<name>_Android.bundle3d
# with <out> the sample's content store (sample/content, served by the development server) unless
# another folder is given.
#   scripts/make-sample-bundles.sh [OUT]
#   scripts/make-sample-bundles.sh --check    rebuild into a temporary folder and compare with the
#                                              committed bundles; exit 1 on any difference
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sources="$here/sample/bundles"
check=false
out="$here/sample/content"
case "${1:-}" in
  --check) check=true; out=$(mktemp -d); trap 'rm -rf "$out"' EXIT ;;
  "") ;;
  *) out=$1 ;;
esac
built=0
differ=0
while IFS= read -r manifest; do
  folder=$(dirname "$manifest")
  relative=${folder#"$sources"/}
  name=$(basename "$folder")
  target="$out/$relative/${name}_Android.bundle3d"
  mkdir -p "$(dirname "$target")"
  bash "$here/scripts/make-bundle.sh" "$folder" "$target"
  built=$((built + 1))
  if $check; then
    committed="$here/sample/content/$relative/${name}_Android.bundle3d"
    if ! cmp -s "$target" "$committed"; then
      echo "differs from its source folder: sample/content/$relative/${name}_Android.bundle3d" >&2
      differ=$((differ + 1))
    fi
  fi
done < <(find "$sources" -mindepth 4 -maxdepth 4 -name bundle.json | LC_ALL=C sort)
echo "$built bundles built"
if $check && [ "$differ" -ne 0 ]; then
  echo "$differ bundles differ; rebuild them with scripts/make-sample-bundles.sh" >&2
  exit 1
fi
