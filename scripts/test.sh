#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server (real OpenGL
# through Mesa llvmpipe). Benchmarks are built but not run here. Ends with the five slowest
# entries and their times, so an entry drifting toward its timeout is seen before it fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
cd "${BUILD_DIR:-$root/build}"
export LIBGL_ALWAYS_SOFTWARE=1
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 600 -j "$(nproc)" 2>&1 |
  tee "$output" || status=$?
# ctest's line per entry: " 3/37 Test #12: name ......   Passed  243.12 sec" (or ***Failed, ***Timeout).
echo "Slowest entries:"
sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec$/\2 \1/p' "$output" |
  sort -rn | head -n 5 | awk '{ printf "  %8.2f s  %s\n", $1, $2 }'
exit "$status"
