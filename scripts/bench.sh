#!/usr/bin/env bash
# bench.sh: runs the calculator's benchmarks and prints each one's ratio to its C-library baseline.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
build_tree build all -DBUILD_TESTING=ON -- calculator_bench
build/tests/calculator/calculator_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out=build/calculator_bench.json --benchmark_out_format=json >/dev/null
python3 - build/calculator_bench.json <<'PY'
import json, sys
runs = {r["run_name"]: r["real_time"] for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("aggregate_name") == "median"}
for name in ("BM_Calculate", "BM_TextToLevel"):
    ours, base = runs[name], runs[name + "Baseline"]
    print(f"{name}: median {ours:.1f} ns, C library {base:.1f} ns, ratio {ours / base:.2f}")
PY
