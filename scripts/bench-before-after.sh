#!/usr/bin/env bash
# bench_FrameBench and bench_LevelBench of two Release builds (say the commit before a change and
# the one after) in turns: each round runs both benchmarks of the first build, then of the second,
# the order of the builds swapped every other round, so that a machine growing busier or quieter
# weighs on both alike. Each run's JSON goes to the out folder; the summary gives, per benchmark and
# counter, the median of the rounds of each build, their spread (lowest to highest) and the gap.
# A gap over 5% counts only when a second run of this script repeats it.
#   scripts/bench-before-after.sh <build before> <build after> [out folder] [rounds]
#   (default: build/bench-before-after, 9 rounds; each build configured with
#    -DCMAKE_BUILD_TYPE=Release and built with the targets bench_FrameBench and bench_LevelBench)
set -euo pipefail
before="$(cd "${1:?the build folder before}" && pwd)"
after="$(cd "${2:?the build folder after}" && pwd)"
out="${3:-build/bench-before-after}"
rounds="${4:-9}"
case "$rounds" in *[!0-9]*|"") echo "not a number of rounds: $rounds" >&2; exit 2 ;; esac
for build in "$before" "$after"; do
  for bench in bench_FrameBench bench_LevelBench; do
    [ -x "$build/bench/$bench" ] || { echo "no $bench in $build/bench" >&2; exit 2; }
  done
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"
export LIBGL_ALWAYS_SOFTWARE=1

run() {
  local side="$1" build="$2" round="$3"
  for bench in bench_FrameBench bench_LevelBench; do
    echo "round $round: $side $bench" >&2
    # The benchmarks read the game's assets from their own build folder.
    (cd "$build" && xvfb-run -a -s "-screen 0 3840x2160x24" "./bench/$bench" \
      --benchmark_format=json --benchmark_out="$out/$side-$bench-$round.json" >/dev/null)
  done
}

for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    run before "$before" "$round"
    run after "$after" "$round"
  else
    run after "$after" "$round"
    run before "$before" "$round"
  fi
done

python3 - "$out" <<'EOF'
import glob, json, os, statistics, sys
out = sys.argv[1]
values = {}  # (benchmark, counter) -> side -> [values]
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    side = os.path.basename(path).split("-", 1)[0]
    with open(path) as file:
        report = json.load(file)
    for entry in report.get("benchmarks", []):
        if entry.get("run_type") == "aggregate":
            continue
        for key, value in entry.items():
            if key == "real_time" or (isinstance(value, (int, float)) and key not in (
                    "family_index", "per_family_instance_index", "repetitions", "repetition_index",
                    "threads", "iterations", "cpu_time")):
                values.setdefault((entry["name"], key), {}).setdefault(side, []).append(float(value))
print(f"{'benchmark / counter':60} {'before (spread)':>28} {'after (spread)':>28} {'gap':>8}")
for (name, key), sides in sorted(values.items()):
    if "before" not in sides or "after" not in sides:
        continue
    b, a = statistics.median(sides["before"]), statistics.median(sides["after"])
    spread = lambda v: f"{min(v):.3g}-{max(v):.3g}"
    gap = f"{(a - b) / b * 100:+.1f}%" if b else "-"
    print(f"{name + ' / ' + key:60} {b:>12.4g} ({spread(sides['before']):>13}) "
          f"{a:>12.4g} ({spread(sides['after']):>13}) {gap:>8}")
EOF
