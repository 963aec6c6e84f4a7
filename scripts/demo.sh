#!/usr/bin/env bash
# Installs what is missing, builds the app and runs it on the bundled sample: an Android start-up
# that copies the marker datasets and opens the registration scene, then a later launch of a
# registered user.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" release | tail -n 1)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "== first launch (android) =="
"$bin/vantrel" run --project "$here/sample" --data "$data" --platform android --script "$here/sample/demo.vtl"
echo "== next launch, registered =="
"$bin/vantrel" run --project "$here/sample" --data "$data" --platform android --script "$here/sample/demo-registered.vtl"
