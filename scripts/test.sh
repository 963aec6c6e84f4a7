#!/usr/bin/env bash
# Installs what is missing, builds with address and undefined-behaviour sanitizers (the benchmarks
# too, built but not run), runs a short bounded fuzz run of the version-file reader, then every test.
# JOBS=N sets the number of compile and test jobs (default: the machine's core count).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" test >/dev/null
fuzzlog=$(mktemp)
if ! bash "$here/scripts/fuzz-nrbf.sh" "${VANTREL_FUZZ_SECONDS:-20}" >"$fuzzlog" 2>&1; then
  tail -n 60 "$fuzzlog"
  echo "fuzz run of the version-file reader failed" >&2
  exit 1
fi
echo "fuzz run of the version-file reader: $(grep -E 'stat::number_of_executed_units' "$fuzzlog" | tail -n 1)"
rm -f "$fuzzlog"
cd "$here/build-test"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 300
