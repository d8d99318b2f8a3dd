#!/usr/bin/env bash
# Pictures of the main menu and the first level at window sizes of any shape, each on a virtual
# screen of that size (software OpenGL): the menu keeps its 16:9 picture, the level fills the
# window. With --screen, the level's pause menu ("pause") or its settings page ("settings") is
# opened before the picture is taken, and the menu is left out.
#   scripts/screenshots-at-sizes.sh [--screen pause|settings] [--out folder | folder] [WIDTHxHEIGHT ...]
#   (default: the menu and the level at 1280x720 and 2560x1440, into build-test/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${BUILD_DIR:-$root/build-test}/screenshots"
screen=""
sizes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="${2:?--screen takes pause or settings}"; shift 2 ;;
    --out) out="${2:?--out takes a folder}"; shift 2 ;;
    [0-9]*x[0-9]*) sizes+=("$1"); shift ;;
    -*) echo "not an option: $1" >&2; exit 2 ;;
    *) out="$1"; shift ;;
  esac
done
case "$screen" in
  ""|pause|settings) ;;
  *) echo "--screen takes pause or settings, not $screen" >&2; exit 2 ;;
esac
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 2560x1440)
"$root/scripts/build.sh"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1
tool="${BUILD_DIR:-$root/build-test}/tools/screenshot/screenshot"
for size in "${sizes[@]}"; do
  width="${size%x*}"
  height="${size#*x}"
  case "$width$height" in
    *[!0-9]*|"") echo "not a size: $size" >&2; exit 2 ;;
  esac
  if [ -z "$screen" ]; then
    xvfb-run -a -s "-screen 0 ${size}x24" "$tool" Resources/mainMenu.json "$out/menu-$size.png" 1 "$width" "$height"
    xvfb-run -a -s "-screen 0 ${size}x24" "$tool" Resources/Level_AbandonedHouse.json "$out/level-$size.png" 3 "$width" "$height"
  else
    xvfb-run -a -s "-screen 0 ${size}x24" "$tool" Resources/Level_AbandonedHouse.json "$out/level-$screen-$size.png" 3 \
      "$width" "$height" "$screen"
  fi
done
