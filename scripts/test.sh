#!/usr/bin/env bash
# test.sh: sets up a fresh Debian machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
build_tree build all -DBUILD_TESTING=ON
# A hang guard for every test: far above the few seconds the slowest takes.
ctest --test-dir build --output-on-failure --timeout 300
