#!/usr/bin/env bash
# monkey.sh: builds the monkey test under AddressSanitizer and LeakSanitizer and plays thousands of random inputs per seed into the program.
# Usage: scripts/monkey.sh [inputs-per-seed]   (5000 by default); fails on any sanitizer report, crash or broken check.
set -euo pipefail
cd "$(dirname "$0")/.."

inputs=${1:-5000}
source scripts/lib.sh
# Our code is instrumented; Qt and the other system libraries are not.
build_tree build/asan all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -- monkey_test

export QT_QPA_PLATFORM=offscreen
export VELMORA_MONKEY_INPUTS="$inputs"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/ui/lsan.supp:print_suppressions=1"
build/asan/tests/ui/monkey_test
