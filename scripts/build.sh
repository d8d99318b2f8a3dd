#!/usr/bin/env bash
# Configures and builds everything (the tests too) into build-test/ (or $BUILD_DIR), with the
# settings that folder's cache holds. Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-test}"
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
