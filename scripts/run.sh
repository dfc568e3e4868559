#!/usr/bin/env bash
# run.sh: sets up a fresh Debian machine, builds Velmora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
if [ ! -x build/velmora ]; then
  echo "Velmora's window is not built yet: only the calculator and its tests exist so far." >&2
  exit 1
fi
exec build/velmora
