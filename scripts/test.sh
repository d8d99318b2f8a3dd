#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server (real OpenGL
# through Mesa llvmpipe). Benchmarks are built but not run here. Ends with the five slowest
# entries and their times, so an entry drifting toward its timeout is seen before it fails, and
# with every skipped test and its reason (ctest counts a program whose cases skipped as passed).
# Builds into build-test/ (or $BUILD_DIR); the settings below are stated every time, so nothing
# another build left in the folder's cache reaches the suite, and extra arguments (cmake's, as
# -DDUSKVANE_SANITIZE=ON) come after them and win.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-test}"
source "$root/scripts/lib/build-folder.sh"
"$root/scripts/install-deps.sh"
claim_build_folder "$build" scripts/test.sh
# Our own code builds without a warning: the suite makes each one an error.
BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKVANE_WARNINGS_AS_ERRORS=ON \
  -DDUSKVANE_SANITIZE=OFF -DDUSKVANE_TSAN=OFF -DDUSKVANE_FUZZ=OFF -DDUSKVANE_BENCH=ON "$@"
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1
output="$(mktemp)"
# Each test program appends its skipped cases here (tests/support/TestMain.cpp).
export DUSKVANE_SKIPPED_TESTS="$(mktemp)"
trap 'rm -f "$output" "$DUSKVANE_SKIPPED_TESTS"' EXIT
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 600 -j "$(nproc)" 2>&1 |
  tee "$output" || status=$?
# ctest's line per entry: " 3/37 Test #12: name ......   Passed  243.12 sec" (or ***Failed, ***Timeout).
echo "Slowest entries:"
sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec$/\2 \1/p' "$output" |
  sort -rn | head -n 5 | awk '{ printf "  %8.2f s  %s\n", $1, $2 }'
echo "Skipped tests:"
if [ -s "$DUSKVANE_SKIPPED_TESTS" ]; then
  sort "$DUSKVANE_SKIPPED_TESTS" | sed 's/^/  /'
else
  echo "  none"
fi
exit "$status"
