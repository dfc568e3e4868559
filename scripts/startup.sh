#!/usr/bin/env bash
# startup.sh: times Velmora's window from process start to map under Xvfb, and its peak memory, against plain-Qt baselines.
#
#   scripts/startup.sh [rounds]    (21 by default, after one warm-up round that is discarded)
#
# Each round starts build/velmora, the same window written directly on Qt
# (startup_baseline_qt) and an empty Qt window (startup_baseline_empty) once
# each, in turn, under one Xvfb with no window manager; tests/startup/
# startup_probe times each from spawn to the MapNotify of its window (and to
# its first frame), ends it and reads its peak RSS. Prints the medians and
# the ratios of Velmora's to each baseline's. Raw figures: build/startup.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-21}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/startup.sh [rounds]" >&2
  exit 2
fi

source scripts/lib.sh
build_tree build all -DBUILD_TESTING=ON -- velmora startup_baseline_qt startup_baseline_empty startup_probe

# No window manager: the program maps its window itself, so the map is the
# program's own doing and nothing else's (a manager would redirect the map,
# reparent the window into a frame and add its own work and jitter).
start_x 1280x1024
export QT_QPA_PLATFORM=xcb

names=(velmora baseline_qt baseline_empty)
programs=(build/velmora build/tests/startup/startup_baseline_qt build/tests/startup/startup_baseline_empty)
titles=(Velmora Velmora "")

results=build/startup.txt
: >"$results"
echo "Round 0 is a warm-up; $rounds measured rounds follow, on display $DISPLAY."
for round in $(seq 0 "$rounds"); do
  # The order turns each round, so that no program always goes first.
  for k in 0 1 2; do
    i=$(((round + k) % 3))
    title_args=()
    [ -n "${titles[$i]}" ] && title_args=(--title "${titles[$i]}")
    if ! line=$(build/tests/startup/startup_probe "${title_args[@]}" -- "${programs[$i]}"); then
      echo "startup.sh: the probe failed on ${names[$i]} in round $round" >&2
      exit 1
    fi
    [ "$round" -gt 0 ] && echo "${names[$i]} $round $line" >>"$results"
  done
done

python3 - "$results" <<'PY'
import statistics, sys

rows = {}
for line in open(sys.argv[1]):
    f = line.split()
    rows.setdefault(f[0], []).append(
        {"mapped": float(f[3]), "drawn": float(f[5]), "cpu": float(f[7]), "rss": int(f[9]) / 1024, "window": f[11]})

def median(name, key):
    return statistics.median(r[key] for r in rows[name])

def quartiles(name, key):
    values = [r[key] for r in rows[name]]
    q = statistics.quantiles(values, n=4) if len(values) > 1 else values * 3
    return f"{q[0]:.1f}-{q[2]:.1f}"

print(f"medians of {len(rows['velmora'])} rounds")
print(f"{'':15} {'mapped ms':>9} {'(quartiles)':>13} {'drawn ms':>9} {'CPU ms':>7} {'peak MiB':>8}  window")
for name in ("velmora", "baseline_qt", "baseline_empty"):
    print(f"{name:15} {median(name, 'mapped'):9.1f} {quartiles(name, 'mapped'):>13} {median(name, 'drawn'):9.1f} "
          f"{median(name, 'cpu'):7.1f} {median(name, 'rss'):8.2f}  {rows[name][0]['window']}")
print()
targets = {"mapped": 1.15, "rss": 1.10}
for base in ("baseline_qt", "baseline_empty"):
    parts = []
    for key, label in (("mapped", "start-up (mapped)"), ("drawn", "first frame"), ("cpu", "CPU"), ("rss", "peak memory")):
        ratio = median("velmora", key) / median(base, key)
        mark = ""
        if base == "baseline_qt" and key in targets:
            mark = f" (target <= {targets[key]:.2f}: {'met' if ratio <= targets[key] else 'MISSED'})"
        parts.append(f"{label} {ratio:.3f}{mark}")
    print(f"velmora / {base}:\n  " + "\n  ".join(parts))
PY
