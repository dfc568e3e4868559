#!/usr/bin/env bash
# run.sh: sets up a fresh Debian machine, builds Velmora (the program alone) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build --target velmora
exec build/velmora
