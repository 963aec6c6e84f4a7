#!/usr/bin/env bash
# Builds the content-bundle fuzz targets with clang and runs each for a bounded time on the
# committed seed corpus. Usage: scripts/fuzz-bundle.sh [seconds per target]   (default 60)
#   bundle_fuzz          whole ".bundle3d" files (seeds: the sample bundles)
#   bundle_entries_fuzz  a template and its asset files, packed into a sound archive by the target
#                        (seeds: the sample bundles unpacked, see BundleEntriesFuzz.cpp)
# Exits non-zero when the build fails or a fuzzer finds a crash, a hang, a leak or a sanitizer
# report; the failing input is left in build-fuzz-bundle/<target>-artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz-bundle"

# The targets link the whole engine, so the whole engine is built with the fuzzer's coverage
# instrumentation and the sanitizers (from the top level, without tests or benchmarks). The
# function check is left out: clang 14 cannot assemble it in coroutines with coverage on, and it
# checks C calls, not C++ ones.
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=OFF -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --target bundle_fuzz bundle_entries_fuzz -j8

for target in bundle_fuzz bundle_entries_fuzz; do
    seeds="$root/fuzz/corpus/${target%_fuzz}"
    corpus="$build/$target-corpus"     # grows as the fuzzer finds new paths; the seeds stay untouched
    artifacts="$build/$target-artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp -f "$seeds"/* "$corpus"/
    # Each input runs in one engine; an input that takes more than 10 s or 2 GiB is a fault.
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus"
done
