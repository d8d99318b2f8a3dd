# Sourced by scripts/play.sh and scripts/test.sh. The game's build and the test build keep
# different settings in their folder's CMake cache (a Release game; a build whose warnings are
# errors, with the tests), so each has a folder of its own: build/ and build-test/. A folder
# records which of the two made it; the other refuses it rather than build with settings that are
# not its own.
#   claim_build_folder <folder> <this script's name>
claim_build_folder() {
  local folder="$1" maker="$2"
  local record="$folder/.made-by"
  if [ -f "$record" ]; then
    local owner
    owner="$(cat "$record")"
    if [ "$owner" != "$maker" ]; then
      echo "$folder is the build folder of $owner, which builds with other settings than $maker." >&2
      echo "Give $maker a folder of its own (BUILD_DIR=<another folder> $maker), or remove $folder." >&2
      exit 2
    fi
  fi
  mkdir -p "$folder"
  echo "$maker" >"$record"
}
