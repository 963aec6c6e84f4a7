#!/usr/bin/env bash
# Builds optimised and runs the frame-loop benchmark (1,000 and 10,000 objects with a per-frame component).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" bench | tail -n 1)
"$bin/bench/FrameLoopBench" "$@"
