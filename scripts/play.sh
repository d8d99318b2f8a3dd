#!/usr/bin/env bash
# Installs what is missing, builds the game and its data (not the tests or benchmarks: those are
# scripts/test.sh's), and starts the game. It finds its data beside itself, so it is started
# from here without changing folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(duskvane)
if cmake --build "$build" --target help | grep -q '^assets:'; then targets+=(assets); fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
exec "$build/duskvane"
