#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server (real OpenGL
# through Mesa llvmpipe). Benchmarks are built but not run here. Ends with the five slowest
# entries and their times, so an entry drifting toward its timeout is seen before it fails, and
# with every skipped test and its reason (ctest counts a program whose cases skipped as passed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Our own code builds without a warning: the suite makes each one an error.
"$root/scripts/build.sh" -DDUSKVANE_WARNINGS_AS_ERRORS=ON "$@"
cd "${BUILD_DIR:-$root/build}"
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
