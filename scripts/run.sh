#!/usr/bin/env bash
# run.sh: sets up a fresh Debian machine, builds Velmora (the program alone) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
build_tree build run -DBUILD_TESTING=OFF -- velmora
exec build/velmora
