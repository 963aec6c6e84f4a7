#!/usr/bin/env bash
# Benchmarks drawing the screen, built with -O2 and without sanitizers in build-bench: a full
# 1080 x 1920 frame of the sample's AR scene drawn and captured, its PNG encode beside ImageMagick's
# `convert` encoding the same raw pixels in the same run, and a headless frame nobody reads.
# Extra arguments go to the benchmark (--benchmark_filter=..., --benchmark_repetitions=N).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-bench"
bash "$ROOT/scripts/install-deps.sh"
command -v convert >/dev/null || { echo "bench-capture: ImageMagick's convert is missing" >&2; exit 1; }
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVANTREL_SANITIZE=OFF -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target CaptureBench SampleArBench -j3 >/dev/null
"$BUILD/bench/CaptureBench" "$@"
