#!/usr/bin/env bash
# Resident memory of the real game at 1920 by 1080 under a virtual X server (Mesa llvmpipe), as a
# player meets it: the logo, then the main menu; "Continue" (every level open, every cutscene
# seen) to the level select; a click on the Town Hall, the busiest level, and 30 seconds of its
# play. At each point it prints VmRSS and VmHWM and how the resident pages split: the main heap,
# other anonymous memory (large blocks, thread stacks), mapped files (the libraries, the shared
# picture) and how much of all that lies on transparent huge pages.
# With "heaptrack" as the third word the run is recorded by heaptrack and ended at once (SIGKILL)
# at the last point, so that what the recording finds live at its end is the heap held there;
# that heap is then split by what holds it (printed at the end), and the
# recording is left in PROFILE_DIR (default /tmp) for heaptrack_print.
#   scripts/measure-memory.sh [build folder] [menu|level] [heaptrack]   (default: build-release, level)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-release}" && pwd)"
last="${2:-level}"
profile="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A recorded game runs slower: it is given twice the time at each point.
slow=1
[[ -n "$profile" ]] && slow=2

cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
set -u
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$work/home/Documents/Duskvane"
printf '{"wWidth": 1920, "wHeight": 1080, "EnableFullScreen": true, "Mute": true, "Unlocked Farmhouse": true,
  "Unlocked Warehouse": true, "Unlocked TownHall": true, "First Cutscene Cleared": true,
  "Second Cutscene Cleared": true, "Third Cutscene Cleared": true, "Fourth Cutscene Cleared": true}' \\
    >"$work/home/Documents/Duskvane/config.json"
report() {
    printf '%s: ' "\$1"
    grep -E 'VmHWM|VmRSS' /proc/\$pid/status | tr -s ' \t' ' ' | paste -sd' '
    awk '/^[0-9a-f]+-[0-9a-f]+ /{name=\$6} /^Rss:/{rss[name]+=\$2} /^AnonHugePages:/{huge+=\$2}
         END{files=0; for (n in rss) if (n ~ /^\//) files+=rss[n];
             printf "  main heap %d kB, other anonymous %d kB, mapped files %d kB; on huge pages %d kB\n",
                    rss["[heap]"], rss[""], files, huge}' /proc/\$pid/smaps
}
# A click where a button is drawn, given in the 1920 by 1080 picture (y up).
click() { xdotool mousemove \$1 \$((1080 - \$2)) sleep 0.3 mousedown 1 sleep 0.2 mouseup 1; }
if [[ -n "$profile" ]]; then
    HOME="$work/home" heaptrack -o "$work/heaptrack.$last" ./duskvane >"$work/out.txt" 2>&1 &
    sleep 3
    pid=\$(pgrep -n -x duskvane)
else
    HOME="$work/home" ./duskvane >"$work/out.txt" 2>&1 &
    pid=\$!
fi
sleep \$((12 * $slow))
report "main menu"
if [[ "$last" == level ]]; then
    click 960 550
    sleep \$((6 * $slow))
    report "level select"
    click 1620 500
    sleep \$((30 * $slow))
    report "Town Hall"
fi
if [[ -n "$profile" ]]; then kill -KILL \$pid; else kill -TERM \$pid; fi
wait
RUN
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/run.sh"
[[ -z "$profile" ]] && exit 0

recording="$(ls "$work"/heaptrack.*)"
heaptrack_print -f "$recording" --disable-embedded-suppressions --disable-builtin-suppressions \
    -p 0 -a 0 -T 0 -l 0 --flamegraph-cost-type leaked -F "$work/stacks.txt" >/dev/null
# Each live allocation counts once, under the first kind whose functions its call stack holds.
awk '
BEGIN {
    n = split("glyphs|LoadFont,GlyphAtlas;sounds|DecodeSoundFile,LoadSoundRecord;" \
              "shader programs|ShaderProgram::;spritesheet pixels|LoadSpritesheet;" \
              "image pixels read again on drawing|ImageResidency::ToDraw;" \
              "image pixels, stage 1|LoadStage1,ContinueStage1,FinishStage1,LoadOwedImage;" \
              "image pixels, stage 2|LoadStage2;image pixels, stage 3|LoadStage3;" \
              "image pixels, other|SpecifyTexturePixels;window framebuffers|CreateWindowContext;" \
              "light cache picture|LightCache::Target;driver state made while drawing|sRendererSystem,RunFrame;" \
              "JSON documents and texts|Json::,rapidjson,SceneFile", kinds, ";")
    for (i = 1; i <= n; ++i) { split(kinds[i], parts, "|"); name[i] = parts[1]; keys[i] = parts[2] }
    name[n + 1] = "the rest (engine and game structures, libraries)"
}
{
    bytes = $NF
    for (i = 1; i <= n; ++i) {
        m = split(keys[i], k, ",")
        for (j = 1; j <= m; ++j) if (index($0, k[j]) > 0) { sum[i] += bytes; total += bytes; next }
    }
    sum[n + 1] += bytes; total += bytes
}
END {
    for (i = 1; i <= n + 1; ++i) printf "%8.1f MiB  %s\n", sum[i] / 1048576, name[i]
    printf "%8.1f MiB  live heap in all\n", total / 1048576
}' "$work/stacks.txt"
mkdir -p "${PROFILE_DIR:-/tmp}"
cp "$recording" "${PROFILE_DIR:-/tmp}/"
echo "recording in ${PROFILE_DIR:-/tmp}/$(basename "$recording")"
