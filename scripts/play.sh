#!/usr/bin/env bash
# Installs what is missing, builds the game and its data (not the tests or benchmarks: those are
# scripts/test.sh's) into build/ (or $BUILD_DIR), and starts the game. It finds its data beside
# itself, so it is started from here without changing folder. Every build setting the game relies
# on is stated here, so nothing another build left in the folder's cache reaches it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
source "$root/scripts/lib/build-folder.sh"
"$root/scripts/install-deps.sh"
claim_build_folder "$build" scripts/play.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSKVANE_WARNINGS_AS_ERRORS=OFF \
  -DDUSKVANE_SANITIZE=OFF -DDUSKVANE_TSAN=OFF -DDUSKVANE_FUZZ=OFF -DDUSKVANE_BENCH=OFF >/dev/null
# The game brings its data with it: the committed files, the generated art and sound, the box
# program.
cmake --build "$build" --parallel "$(nproc)" --target duskvane
exec "$build/duskvane"
