#!/usr/bin/env bash
# screenshot.sh: takes docs/velmora.png, the README's picture of the window after the typical calculation.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
start_x 640x480 wm
build/velmora 2>/dev/null &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Velmora$' | head -n 1)
xdotool windowactivate --sync "$window"
sleep 0.3
xdotool type --delay 60 100; xdotool key Tab; xdotool type --delay 60 4; xdotool key Tab Return
sleep 0.5
mkdir -p docs
import -frame -window "$window" docs/velmora.png
wmctrl -c Velmora
wait "$pid"
echo "docs/velmora.png"
