#!/usr/bin/env bash
# The frames of every level and front-end screen (each scene file, and a level's pause menu and
# settings page) at 1920x1080 and 3840x2160, drawn by one build's screenshot tool on virtual
# screens of those sizes (software OpenGL), into one folder of PNGs. Two builds' folders compare
# with `cmp` file by file: the game's frames are deterministic on a fixed clock.
#   scripts/frames-of-every-screen.sh <build folder> <out folder> [seconds after the opening]
#   (JOBS=n runs n pictures at once; SIZES="WxH ..." picks other sizes)
set -euo pipefail
build="$(cd "${1:?the build folder holding tools/screenshot/screenshot}" && pwd)"
out="${2:?the folder for the frames}"
seconds="${3:-1}"
jobs="${JOBS:-2}"
sizes="${SIZES:-1920x1080 3840x2160}"
tool="$build/tools/screenshot/screenshot"
[ -x "$tool" ] || { echo "no screenshot tool in $build (build the target screenshot)" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1

# One line a picture: size, scene, name, and the screen opened in it (or none).
pictures() {
  for size in $sizes; do
    for scene in "$build"/Resources/*.json; do
      name="$(basename "$scene" .json)"
      [ "$name" = Prefab ] && continue
      echo "$size Resources/$name.json $name -"
    done
    for screen in pause settings; do
      echo "$size Resources/Level_AbandonedHouse.json Level_AbandonedHouse-$screen $screen"
    done
  done
}

take() {
  local size="$1" scene="$2" name="$3" screen="$4"
  local extra=()
  [ "$screen" = - ] || extra=("$screen")
  # The game locks the folder its settings file is in: each picture has a folder of its own.
  local home
  home="$(mktemp -d)"
  if ! TMPDIR="$home" xvfb-run -a -s "-screen 0 ${size}x24" "$tool" "$scene" "$out/$name-$size.png" "$seconds" \
      "${size%x*}" "${size#*x}" "${extra[@]}" >/dev/null 2>"$out/$name-$size.log"; then
    echo "failed: $name at $size (see $out/$name-$size.log)" >&2
    rm -rf "$home"
    return 1
  fi
  rm -rf "$home"
  rm -f "$out/$name-$size.log"
}
export -f take
export tool out seconds
pictures | xargs -P "$jobs" -L 1 bash -c 'take "$@"' _
ls "$out"/*.png | wc -l
