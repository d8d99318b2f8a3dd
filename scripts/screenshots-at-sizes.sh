#!/usr/bin/env bash
# Pictures of the main menu and the first level at two window sizes, each on a virtual screen of
# that size (software OpenGL): the menu keeps its 16:9 picture, the level fills the window.
#   scripts/screenshots-at-sizes.sh [out-folder]     (default: build/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-${BUILD_DIR:-$root/build}/screenshots}"
"$root/scripts/build.sh"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1
tool="${BUILD_DIR:-$root/build}/tools/screenshot/screenshot"
for size in 1280x720 2560x1440; do
  width="${size%x*}"
  height="${size#*x}"
  xvfb-run -a -s "-screen 0 ${size}x24" "$tool" Resources/mainMenu.json "$out/menu-$size.png" 1 "$width" "$height"
  xvfb-run -a -s "-screen 0 ${size}x24" "$tool" Resources/Level_AbandonedHouse.json "$out/level-$size.png" 3 "$width" "$height"
done
