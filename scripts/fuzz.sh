#!/usr/bin/env bash
# fuzz.sh: builds the calculator's libFuzzer target with clang's sanitizers and runs it for a bounded time.
# Usage: scripts/fuzz.sh [seconds]   (60 by default); fails when the fuzzer finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
scripts/setup.sh
cmake -S . -B build/fuzz -G Ninja -DVELMORA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/fuzz
mkdir -p build/fuzz/corpus build/fuzz/findings
build/fuzz/tests/fuzz/calculator_fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus tests/fuzz/seeds
