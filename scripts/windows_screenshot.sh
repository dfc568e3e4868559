#!/usr/bin/env bash
# windows_screenshot.sh: takes docs/velmora-windows.png, the README's picture of velmora.exe under Wine after the typical calculation.
# Needs scripts/windows.sh's build. Wine draws the window's frame itself, in a virtual desktop of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows-test
source scripts/lib.sh
start_x 800x600
start_wine /dev/null
# Wine here does not find its own fonts, and without Marlett the frame's
# buttons show letters: the prefix gets them as Windows keeps them.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

wine explorer /desktop=Velmora,360x260 "$(winepath -w build-windows/x86_64/velmora.exe)" &
desktop=$(timeout 30 xdotool search --sync --onlyvisible --name 'Wine desktop' | head -n 1)
sleep 2
xdotool type --delay 80 100; xdotool key Tab; xdotool type --delay 80 4; xdotool key Tab Return
sleep 1
mkdir -p docs
import -window "$desktop" docs/velmora-windows.png
echo "docs/velmora-windows.png"
