#!/usr/bin/env bash
# Benchmarks the AR screen, built with -O2 and without sanitizers in build-bench (headless, nothing
# drawn):
#   1. frames per second of the sample's AR scene of grade 1, volume 1 with its three contents loaded
#      from their bundles and one locked, and with four contents playing (animators, videos and
#      sounds advancing, no picture decoded), beside an engine with no objects;
#   2. the opening of a 50 MB content bundle (4 MiB a frame, as the app reads it, and in one slice)
#      beside reading the same file into memory and beside `cat FILE > /dev/null`.
# Extra arguments go to the benchmark (--benchmark_filter=..., --benchmark_repetitions=N).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-bench"
bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVANTREL_SANITIZE=OFF -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target SampleArBench -j3 >/dev/null
"$BUILD/bench/SampleArBench" "$@"
