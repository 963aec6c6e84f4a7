#!/usr/bin/env bash
# Builds optimised and runs the frame-loop benchmark: the engine's frame with 1,000 and 10,000 objects
# carrying a per-frame component, and a bare loop making the same calls on the same components.
# Compare the two lines of each size: items_per_second gives the cost per component update.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" bench | tail -n 1)
"$bin/bench/FrameLoopBench" "$@"
