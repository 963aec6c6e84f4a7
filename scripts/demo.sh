#!/usr/bin/env bash
# Installs what is missing, builds the app and runs it on the bundled sample against the development
# server (started on a free port, its address handed to the app with --set):
#   1. a first launch on android: the marker datasets are copied, the registration scene opens;
#   2. the registration: the form is checked, posted, and "Scene_Logo" opens;
#   3. a later launch that skips registration, with the view counter and a like;
#   4. the volume menu: a volume downloaded with its progress texts to the finish state, its version
#      kept in the grade's version file;
#   5. a later launch: the volume is current (finish);
#   6. the AR screen of that volume: markers found and lost, contents loaded with the overlay's
#      texts, shown on their markers, locked, adjusted and closed; a screenshot saved to the
#      gallery twice and shared;
#   7. pictures of the AR screen (content on its marker, content locked with its labels, the
#      screenshot's preview), kept in build/demo-pictures/ for a newcomer to open;
#   8. grade 1, volume 2 downloaded; its six lessons (number fill-in, shape and animation menus, shape
#      viewers, timed sequence, formula entry, narrated stepper) each answered right and wrong
#      through the pointer, reset by the hub's close, with a picture of each screen;
#   the painting of grade 3, volume 2 on a data root of its own: a house painted, captured into
#      the gallery and shown in its viewer, with pictures of both;
#   then the served version text changes and the next launch shows the update state;
#   and on a data root of its own, the how-to screen opened from the menu: picture pages, swiped
#   pages with their icons, the go button of the last page, the paired tables and the rope line;
#   on a data root of its own, grade 2, volume 1 downloaded and its four activities played on their
#   markers: the prism quiz answered right and wrong, heights and weights entered, the die thrown
#   until its table opens, random numbers drawn, with a picture of each screen;
#   on another, grade 2 volume 2 downloaded and its four board puzzles each failed once and
#   solved by dragging, with a picture of each in build/demo-pictures/;
#   on another, grade 3 volume 1 downloaded: its tap game won on the marker and lost locked on
#   screen, and its grid path game lost and then won, with pictures of each;
#   last, the names of the pictures of step 7 and of those screens.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" release | tail -n 1)
work=$(mktemp -d)
source "$here/scripts/devserver-lib.sh"
trap 'stop_devserver; rm -rf "$work"' EXIT
write_versions "$work" 1
sample_server_args "$here" "$work"
start_devserver "$bin/vantrel-devserver" "$work" "${SERVER_ARGS[@]}"
echo "== development server at $DEV_URL =="
data="$work/data"
sets=(--set "API_HOST=$DEV_URL" --set "COUNTER_HOST=$DEV_URL" --set "CONTENT_URL=$DEV_URL/content"
      --set "VERSION_URL=$DEV_URL/version")
run() { "$bin/vantrel" run --project "$here/sample" --data "$data" "${sets[@]}" "$@"; }
echo "== 1. first launch (android): datasets copied, registration scene =="
run --platform android --script "$here/sample/demo.vtl"
echo "== 2. registration =="
run --platform android --script "$here/sample/demo-register.vtl"
echo "== 3. next launch: registration skipped, view counter and like =="
run --platform android --script "$here/sample/demo-registered2.vtl"
echo "== 4. volume menu: download and keep the version =="
run --script "$here/sample/demo-content.vtl"
echo "== 5. next launch: the volume is current =="
run --script "$here/sample/demo-content-finish.vtl"
echo "== 6. the AR screen of the volume: markers, loads, lock, adjust, close =="
if "$bin/vantrel" --help | grep -q "marker found"; then
  run --set bundle.slice=256 --script "$here/sample/demo-ar.vtl"
else
  echo "(skipped: this vantrel has no marker commands yet)"
fi
pictures=()
# Copies the pictures a run wrote under the data root $1 (all, or those named by a pattern $2) into
# build/demo-pictures/, and lists them for the end.
keep_pictures() {
  mkdir -p "$here/build/demo-pictures"
  for p in "$1"/pictures/${2:-*}.png; do
    cp "$p" "$here/build/demo-pictures/"
    pictures+=("$here/build/demo-pictures/$(basename "$p")")
  done
}
if "$bin/vantrel" --help | grep -q "expect gallery"; then
  echo "== 7. pictures of the AR screen =="
  run --script "$here/sample/demo-pictures.vtl"
  # The clock: needles, hold buttons, the dial handle dragged round, the read-out, the S key.
  run --script "$here/sample/demo-clock.vtl"
  keep_pictures "$data"
fi
echo "== 8. grade 1, volume 2: its six lessons, each answered right and wrong, and their pictures =="
run --script "$here/sample/demo-volume2.vtl"
for lesson in numbers shapes viewers sequence formula stepper; do
  echo "-- the $lesson lesson"
  run --script "$here/sample/demo-$lesson.vtl"
  keep_pictures "$data" "lesson-$lesson"
done
echo "== the painting of grade 3, volume 2: a house painted, captured, shown in the gallery =="
"$bin/vantrel" run --project "$here/sample" --data "$work/paint" "${sets[@]}" --script "$here/sample/demo-paint.vtl"
keep_pictures "$work"/paint
echo "== the server now serves release 2 of grade 1, volume 1; next launch: update =="
write_versions "$work" 2
run --script "$here/sample/demo-content-update.vtl"
echo "== the how-to screen: picture pages, swiped pages, the go button, paired tables, rope =="
"$bin/vantrel" run --project "$here/sample" --data "$work/howto" "${sets[@]}" --script "$here/sample/demo-howto.vtl"
echo "== grade 2, volume 1: the prism quiz, the body-mass index, the die and the random numbers =="
run2() { "$bin/vantrel" run --project "$here/sample" --data "$work/grade2" "${sets[@]}" "$@"; }
run2 --script "$here/sample/demo-content-grade2.vtl"
for activity in prism bmi dice random; do
  echo "-- $activity --"
  run2 --script "$here/sample/demo-$activity.vtl"
done
keep_pictures "$work/grade2"
echo "== the board puzzles of grade 2, volume 2: sticks, sum square, number tiles, rectangle =="
"$bin/vantrel" run --project "$here/sample" --data "$work/puzzles" "${sets[@]}" --script "$here/sample/demo-puzzles.vtl"
keep_pictures "$work"/puzzles
echo "== the games of grade 3, volume 1: the tap game won and lost, the grid path game lost and won =="
"$bin/vantrel" run --project "$here/sample" --data "$work/games" "${sets[@]}" --script "$here/sample/demo-tap.vtl"
"$bin/vantrel" run --project "$here/sample" --data "$work/games" "${sets[@]}" --script "$here/sample/demo-path.vtl"
keep_pictures "$work"/games
if [ ${#pictures[@]} -gt 0 ]; then
  echo "== pictures of the AR screen and the lessons, to open =="
  printf '%s\n' "${pictures[@]}"
fi
