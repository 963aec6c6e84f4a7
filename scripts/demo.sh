#!/usr/bin/env bash
# Installs what is missing, builds the app and runs it on the bundled sample against the development
# server (started on a free port, its address handed to the app with --set):
#   1. a first launch on android: the marker datasets are copied, the registration scene opens;
#   2. the registration: the form is checked, posted, and "Scene_Logo" opens;
#   3. a later launch that skips registration, with the view counter and a like.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" release | tail -n 1)
work=$(mktemp -d)
source "$here/scripts/devserver-lib.sh"
trap 'stop_devserver; rm -rf "$work"' EXIT
start_devserver "$bin/vantrel-devserver" "$work" --static /content="$here/sample/content"
echo "== development server at $DEV_URL =="
data="$work/data"
sets=(--set "API_HOST=$DEV_URL" --set "COUNTER_HOST=$DEV_URL" --set "CONTENT_URL=$DEV_URL/content")
run() { "$bin/vantrel" run --project "$here/sample" --data "$data" "${sets[@]}" "$@"; }
echo "== 1. first launch (android): datasets copied, registration scene =="
run --platform android --script "$here/sample/demo.vtl"
echo "== 2. registration =="
run --platform android --script "$here/sample/demo-register.vtl"
echo "== 3. next launch: registration skipped, view counter and like =="
run --platform android --script "$here/sample/demo-registered2.vtl"
