#!/usr/bin/env bash
# Installs what is missing, builds the game and its data (not the tests or benchmarks: those are
# scripts/test.sh's), and starts the game. It finds its data beside itself, so it is started
# from here without changing folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The game brings its data with it: the committed files, the generated art and sound, the box
# program.
cmake --build "$build" --parallel "$(nproc)" --target duskvane
exec "$build/duskvane"
