#!/usr/bin/env bash
# Runs the sample's demo scripts as a user would: a first launch on android (the datasets are copied,
# then the registration scene), then a later launch of a registered user.
# usage: run-sample-scripts.sh VANTREL [DEVSERVER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
vantrel=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$vantrel" run --project "$here/sample" --data "$data" --platform android --script "$here/sample/demo.vtl" >"$data/first.log"
test -f "$data/persistent/Trakset/MarkerBookH.xml"
"$vantrel" run --project "$here/sample" --data "$data" --platform android --script "$here/sample/demo-registered.vtl" >"$data/second.log"
grep -q "Thailand" "$data/second.log"
echo "sample scripts: 2 passed, 0 failed"
