#!/usr/bin/env bash
# Configures and builds. usage: build.sh test|release|bench
#   test     sanitizers on, every test, and the benchmarks built (not run) so that they cannot rot
#            unnoticed (build-test/)
#   release  optimised, no sanitizers (build-release/)
#   bench    optimised with the benchmarks (build-bench/)
# JOBS=N sets the number of compile jobs (default: the machine's core count), for a shared machine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${JOBS:-$(nproc)}
case "$jobs" in ''|*[!0-9]*|0) echo "build.sh: JOBS takes a whole number above 0, got '$jobs'" >&2; exit 2 ;; esac
case "$kind" in
  test)    dir=build-test;    flags=(-DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=ON) ;;
  release) dir=build-release; flags=(-DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF) ;;
  bench)   dir=build-bench;   flags=(-DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON) ;;
  *) echo "usage: build.sh test|release|bench" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/$dir" "${flags[@]}" >/dev/null
cmake --build "$here/$dir" -j"$jobs"
echo "$here/$dir"
