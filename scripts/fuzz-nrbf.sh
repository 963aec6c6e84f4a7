#!/usr/bin/env bash
# Builds the version-file reader's fuzz target with clang and runs it for a bounded time on the
# committed seed corpus. Usage: scripts/fuzz-nrbf.sh [seconds]   (default 20)
# Exits non-zero when the build fails or the fuzzer finds a crash, a leak or a sanitizer report;
# the failing input is left in build-fuzz/nrbf-artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="$root/build-fuzz"
seeds="$root/fuzz/corpus/nrbf"
corpus="$build/nrbf-corpus"     # grows as the fuzzer finds new paths; the seeds stay untouched
artifacts="$build/nrbf-artifacts"

# The fuzz folder configures on its own: the target needs only the codec, not the whole engine.
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target nrbf_reader_fuzz -j8

mkdir -p "$corpus" "$artifacts"
cp -f "$seeds"/* "$corpus"/
"$build/nrbf_reader_fuzz" -max_total_time="$seconds" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 "$corpus"
