#!/usr/bin/env bash
# fuzz.sh: builds the libFuzzer targets with clang's sanitizers and runs them for a bounded time, sharing it out.
# Usage: scripts/fuzz.sh [seconds [target...]]   (60 seconds by default, shared by every target:
#   calculator, text, edit, tty_input); fails when a fuzzer finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(calculator text edit tty_input)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -gt 0 ] || share=1

source scripts/lib.sh
build_tree build/fuzz all -DVELMORA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
for target in "${targets[@]}"; do
  echo "== ${target}_fuzz for ${share} s"
  mkdir -p "build/fuzz/corpus/$target" build/fuzz/findings
  # A target's dictionary names the pieces its input is made of, so that
  # mutations reach the shapes that matter within its share of the time.
  dict=()
  [ ! -f "tests/fuzz/$target.dict" ] || dict=(-dict="tests/fuzz/$target.dict")
  "build/fuzz/tests/fuzz/${target}_fuzz" -max_total_time="$share" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="build/fuzz/findings/${target}-" "build/fuzz/corpus/$target" "tests/fuzz/seeds/$target"
done
