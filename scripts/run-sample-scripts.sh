#!/usr/bin/env bash
# Runs the sample's demo scripts as a user would, against the development server.
# usage: run-sample-scripts.sh VANTREL DEVSERVER
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
vantrel=$1
devserver=$2
work=$(mktemp -d)
source "$here/scripts/devserver-lib.sh"
trap 'stop_devserver; rm -rf "$work"' EXIT
write_versions "$work" 1
sample_server_args "$here" "$work"
start_devserver "$devserver" "$work" "${SERVER_ARGS[@]}"
sets=(--set "API_HOST=$DEV_URL" --set "COUNTER_HOST=$DEV_URL" --set "CONTENT_URL=$DEV_URL/content"
      --set "VERSION_URL=$DEV_URL/version")
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@" >"$work/$name.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    tail -n 30 "$work/$name.log"
  fi
}
run() { "$vantrel" run --project "$here/sample" "${sets[@]}" "$@"; }

d1="$work/d1"
check first-launch run --data "$d1" --platform android --script "$here/sample/demo.vtl"
check datasets-copied test -f "$d1/persistent/Trakset/MarkerBookH.xml"
check register run --data "$d1" --platform android --script "$here/sample/demo-register.vtl"
check registered run --data "$d1" --platform android --script "$here/sample/demo-registered2.vtl"
check menu run --data "$d1" --script "$here/sample/demo-registered.vtl"
d2="$work/d2"
check content run --data "$d2" --script "$here/sample/demo-content.vtl"
check version-file test -f "$d2/persistent/M1.fun"
check content-finish run --data "$d2" --script "$here/sample/demo-content-finish.vtl"
check ar-screen run --data "$d2" --set bundle.slice=256 --script "$here/sample/demo-ar.vtl"
check ar-pictures run --data "$d2" --script "$here/sample/demo-pictures.vtl"
check clock run --data "$d2" --script "$here/sample/demo-clock.vtl"
check ar-pictures-written test -f "$d2/pictures/ar-screenshot-preview.png"
# Grade 1, volume 2: downloaded, then each lesson answered right and wrong on its marker.
check volume2 run --data "$d2" --script "$here/sample/demo-volume2.vtl"
for lesson in numbers shapes viewers sequence formula stepper; do
  check "lesson-$lesson" run --data "$d2" --script "$here/sample/demo-$lesson.vtl"
  check "lesson-$lesson-picture" test -f "$d2/pictures/lesson-$lesson.png"
done
write_versions "$work" 2
check content-update run --data "$d2" --script "$here/sample/demo-content-update.vtl"
check howto run --data "$work/d3" --script "$here/sample/demo-howto.vtl"
d4="$work/d4"
check grade2-content run --data "$d4" --script "$here/sample/demo-content-grade2.vtl"
for activity in prism bmi dice random; do
  check "$activity" run --data "$d4" --script "$here/sample/demo-$activity.vtl"
done
check grade2-pictures-written test -f "$d4/pictures/dice-table.png"
check puzzles run --data "$work/d5" --script "$here/sample/demo-puzzles.vtl"
check puzzle-pictures-written test -f "$work/d5/pictures/puzzle-rectangle.png"
# Grade 3, volume 1: the tap game won and lost, then the grid path game lost and won.
check tap-game run --data "$work/d6" --script "$here/sample/demo-tap.vtl"
check path-game run --data "$work/d6" --script "$here/sample/demo-path.vtl"
check game-pictures-written test -f "$work/d6/pictures/path-game-won.png"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
