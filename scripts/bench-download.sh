#!/usr/bin/env bash
# Benchmarks the content download of a volume, built with -O2 and without sanitizers in build-bench:
#   1. one download of a large bundle (256 MiB by default, SIZE_MIB=N to change) from the dev server
#      through the app's download run (bench/DownloadRun), beside `curl -o` of the same file: wall
#      time and peak resident memory of each, and their ratios; the same run paced at 60 frames a
#      second, as on a phone;
#   2. the up-to-date check of a volume of 100 contents (bench/DownloadBench): one frame with all of
#      its size checks.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-bench"
SIZE_MIB=${SIZE_MIB:-256}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVANTREL_SANITIZE=OFF -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target DownloadRun DownloadBench vantrel-devserver -j3 >/dev/null

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-download-XXXXXX")
SERVER_PID=""
cleanup() {
  if [[ -n "$SERVER_PID" ]]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

BUNDLE_DIR="$WORK/content/bench/vol/big"
mkdir -p "$BUNDLE_DIR"
head -c $((SIZE_MIB * 1024 * 1024)) /dev/urandom >"$BUNDLE_DIR/big_Android.bundle3d"

"$BUILD/vantrel-devserver" --port 0 --db "$WORK/dev.db" --static /content="$WORK/content" >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
PORT=""
for _ in $(seq 1 200); do
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/server.out")
  [[ -n "$PORT" ]] && break
  sleep 0.05
done
if [[ -z "$PORT" ]]; then
  echo "bench-download: the dev server did not start:" >&2
  cat "$WORK/server.out" >&2
  exit 1
fi
URL="http://127.0.0.1:$PORT/content"

# Runs a command under /usr/bin/time -v with its output in the file $1; prints
# "<wall seconds> <peak RSS KiB>".
measure() {
  local out="$1"
  shift
  local report="$WORK/time.$RANDOM"
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$report" "$@" >"$out"
  end=$(date +%s.%N)
  local rss
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
  echo "$(echo "$end - $start" | bc -l) $rss"
}

read -r CURL_S CURL_KB < <(measure /dev/null curl -sS -o "$WORK/curl.bin" "$URL/bench/vol/big/big_Android.bundle3d")
rm -f "$WORK/curl.bin"
# The app's download is durable (the file is fsynced before it is renamed into place): curl at the
# same durability is curl followed by an fsync of its file (`sync FILE`).
read -r SYNCED_S SYNCED_KB < <(measure /dev/null bash -c 'curl -sS -o "$0" "$1" && sync "$0"' "$WORK/curl.bin" \
  "$URL/bench/vol/big/big_Android.bundle3d")
read -r APP_S APP_KB < <(measure "$WORK/app.out" "$BUILD/bench/DownloadRun" --url "$URL" --data "$WORK/data")
APP_FILE="$WORK/data/persistent/bench/vol/big/big_Android.bundle3d"
cmp -s "$APP_FILE" "$BUNDLE_DIR/big_Android.bundle3d" || { echo "bench-download: the app's copy differs" >&2; exit 1; }
cmp -s "$WORK/curl.bin" "$BUNDLE_DIR/big_Android.bundle3d" || { echo "bench-download: curl's copy differs" >&2; exit 1; }
rm -rf "$WORK/data" "$WORK/curl.bin"
read -r PACED_S PACED_KB < <(measure "$WORK/paced.out" "$BUILD/bench/DownloadRun" --url "$URL" --data "$WORK/data" --fps 60)
rm -rf "$WORK/data"
# The same executable started and stopped at its usage message: the pages of the libraries it links
# (Cairo, Bullet, curl, ...), which every run of the app pays before it downloads anything.
read -r IDLE_S IDLE_KB < <(measure /dev/null bash -c '"$0" 2>/dev/null; true' "$BUILD/bench/DownloadRun")

printf '\nDownload of %d MiB from the dev server (127.0.0.1)\n' "$SIZE_MIB"
printf '  %-34s %9s %10s %12s\n' "" "seconds" "MiB/s" "peak RSS MiB"
row() { printf '  %-34s %9.2f %10.1f %12.1f\n' "$1" "$2" "$(echo "$SIZE_MIB / $2" | bc -l)" "$(echo "$3 / 1024" | bc -l)"; }
row "curl -o" "$CURL_S" "$CURL_KB"
row "curl -o, then fsync of the file" "$SYNCED_S" "$SYNCED_KB"
row "app download run (frames unpaced)" "$APP_S" "$APP_KB"
row "app download run (60 frames/s)" "$PACED_S" "$PACED_KB"
printf '  %-34s %9s %10s %12.1f\n' "app executable, no download" "" "" "$(echo "$IDLE_KB / 1024" | bc -l)"
printf '  frames stepped: %s unpaced, %s at 60 frames/s\n' \
  "$(sed -n 's/^frames //p' "$WORK/app.out")" "$(sed -n 's/^frames //p' "$WORK/paced.out")"
printf '  ratio app/curl: time %.2f, peak memory %.2f (unpaced)\n' \
  "$(echo "$APP_S / $CURL_S" | bc -l)" "$(echo "$APP_KB / $CURL_KB" | bc -l)"
printf '  ratio app/(curl -o + fsync): time %.2f\n' "$(echo "$APP_S / $SYNCED_S" | bc -l)"
printf '  the download'"'"'s own peak memory: %.1f MiB above the idle executable\n' \
  "$(echo "($APP_KB - $IDLE_KB) / 1024" | bc -l)"

printf '\nUp-to-date check of a volume of 100 contents (one frame, one size check per content)\n'
"$BUILD/bench/DownloadBench" --benchmark_filter=BM_UpToDateCheck
