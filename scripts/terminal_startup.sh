#!/usr/bin/env bash
# terminal_startup.sh: times velmora in a terminal to its first drawn screen, and its peak memory, against `dialog --inputbox`, in turn on a pseudo-terminal, and prints the ratios.
# Usage: scripts/terminal_startup.sh [rounds]   (15 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-15}
source scripts/lib.sh
build_tree build all -- velmora >/dev/null
/usr/bin/python3 tests/startup/terminal_startup.py "$PWD/build/velmora" "$rounds"
