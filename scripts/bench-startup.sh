#!/usr/bin/env bash
# Benchmarks the app's start-up, built with -O2 and without sanitizers in build-bench, beside
# /bin/true in the same run: `vantrel --help`, and a run of the sample project (android, a fresh
# data root) to the end of its first frame. Wall times are the median of ROUNDS interleaved rounds
# (default 21), each command once a round; peak resident memory is that of one run of each.
# BASELINE=path/to/another/vantrel (a build of an earlier commit) times that one too, in the same
# rounds, so that a change is measured beside what it changes.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-bench"
ROUNDS=${ROUNDS:-21}
bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVANTREL_SANITIZE=OFF -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vantrel -j3 >/dev/null
APP="$BUILD/vantrel"
BASELINE=${BASELINE:-}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-startup-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

true_run() { /bin/true; }
help_of() { "$1" --help >/dev/null; }
frame_of() {
  rm -rf "$WORK/data"
  echo "frames 1" | "$1" run --project "$ROOT/sample" --data "$WORK/data" --platform android --script - \
    >/dev/null 2>&1 || true
}
help_run() { help_of "$APP"; }
frame_run() { frame_of "$APP"; }
help_base_run() { help_of "$BASELINE"; }
frame_base_run() { frame_of "$BASELINE"; }
runs=(true help frame)
[ -z "$BASELINE" ] || runs+=(help_base frame_base)

# Microseconds of one call of the function $1.
time_us() {
  local start=$EPOCHREALTIME
  "$1"
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for name in "${runs[@]}"; do : >"$WORK/$name.times"; done
for _ in $(seq 1 "$ROUNDS"); do
  for name in "${runs[@]}"; do
    time_us "${name}_run" >>"$WORK/$name.times"
  done
done
t=$(median <"$WORK/true.times")
h=$(median <"$WORK/help.times")
f=$(median <"$WORK/frame.times")

rss() { /usr/bin/time -f %M -o "$WORK/rss" "$@" >/dev/null 2>&1 || true; cat "$WORK/rss" | tail -n 1; }
rss_true=$(rss /bin/true)
rss_help=$(rss "$APP" --help)
rm -rf "$WORK/data"
echo "frames 1" >"$WORK/one-frame.vtl"
rss_frame=$(rss "$APP" run --project "$ROOT/sample" --data "$WORK/data" --platform android --script "$WORK/one-frame.vtl")
libraries=$(ldd "$APP" | wc -l)

awk -v t="$t" -v h="$h" -v f="$f" -v rt="$rss_true" -v rh="$rss_help" -v rf="$rss_frame" -v libs="$libraries" 'BEGIN {
  printf "median of interleaved runs (wall time)\n"
  printf "  /bin/true                      %8.2f ms\n", t / 1000
  printf "  vantrel --help                 %8.2f ms   %5.1fx /bin/true\n", h / 1000, h / t
  printf "  sample, first frame            %8.2f ms   %5.1fx /bin/true\n", f / 1000, f / t
  printf "peak resident memory\n"
  printf "  /bin/true                      %8.1f MiB\n", rt / 1024
  printf "  vantrel --help                 %8.1f MiB\n", rh / 1024
  printf "  sample, first frame            %8.1f MiB\n", rf / 1024
  printf "shared libraries linked: %d\n", libs
}'
if [ -n "$BASELINE" ]; then
  hb=$(median <"$WORK/help_base.times")
  fb=$(median <"$WORK/frame_base.times")
  awk -v t="$t" -v h="$h" -v f="$f" -v hb="$hb" -v fb="$fb" -v libs="$(ldd "$BASELINE" | wc -l)" -v base="$BASELINE" 'BEGIN {
    printf "baseline %s, in the same rounds\n", base
    printf "  vantrel --help                 %8.2f ms   %5.1fx /bin/true   (this build %.2fx of it)\n", hb / 1000, hb / t, h / hb
    printf "  sample, first frame            %8.2f ms   %5.1fx /bin/true   (this build %.2fx of it)\n", fb / 1000, fb / t, f / fb
    printf "  shared libraries linked: %d\n", libs
  }'
fi
