#!/usr/bin/env bash
# Configures and builds. usage: build.sh test|release|bench
#   test     sanitizers on, every test, and the benchmarks built (not run) so that they cannot rot
#            unnoticed (build-test/)
#   release  optimised, no sanitizers (build-release/)
#   bench    optimised with the benchmarks (build-bench/)
# JOBS=N sets the number of compile jobs (default: the machine's core count, fewer when memory is
# short: a link of a sanitized test program takes about 2 GiB), for a shared machine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
if [ -n "${JOBS:-}" ]; then
  jobs=$JOBS
else
  jobs=$(nproc)
  # Several sanitized programs link at once near the end of the build: keep 2 GiB for each job.
  memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / (2 * 1024 * 1024)) }' /proc/meminfo 2>/dev/null || echo 0)
  if [ "${memory_jobs:-0}" -ge 1 ] && [ "$memory_jobs" -lt "$jobs" ]; then
    jobs=$memory_jobs
  fi
fi
case "$jobs" in ''|*[!0-9]*|0) echo "build.sh: JOBS takes a whole number above 0, got '$jobs'" >&2; exit 2 ;; esac
case "$kind" in
  test)    dir=build-test;    flags=(-DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=ON) ;;
  release) dir=build-release; flags=(-DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF) ;;
  bench)   dir=build-bench;   flags=(-DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON) ;;
  *) echo "usage: build.sh test|release|bench" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/$dir" "${flags[@]}" >/dev/null
# A linker killed for memory (other work on the machine) is not a build error: the build goes on
# with two jobs, and a real error fails again there.
if ! cmake --build "$here/$dir" -j"$jobs"; then
  echo "build.sh: the build failed with $jobs jobs; going on with 2" >&2
  cmake --build "$here/$dir" -j2
fi
echo "$here/$dir"
