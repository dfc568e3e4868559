#!/usr/bin/env bash
# test.sh: sets up a fresh Debian machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON
cmake --build build
# A hang guard for every test: far above the few seconds the slowest takes.
ctest --test-dir build --output-on-failure --timeout 300
