#!/usr/bin/env bash
# Builds optimised and runs the die game's benchmark: the game's frame with the die thrown again and
# again, beside Bullet's own stepSimulation of the same world with the same steps and throws.
# Compare the two lines: the frame should cost at most 1.2 times the bare steps.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bin=$(bash "$here/scripts/build.sh" bench | tail -n 1)
"$bin/bench/DiceBench" "$@"
