#!/usr/bin/env bash
# run.sh: sets up a fresh Debian machine, builds Velmora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
exec build/velmora
