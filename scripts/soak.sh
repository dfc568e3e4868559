#!/usr/bin/env bash
# soak.sh: the built velmora in a window (Xvfb, with the accessibility bus) and in a terminal (tmux) at once, under random input, watched for growth, crashes and fields that change or lie.
# Usage: scripts/soak.sh [minutes]   (30 by default; SOAK_SEED picks the inputs). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
scripts/setup.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON >/dev/null
cmake --build build --target velmora >/dev/null
work=$(mktemp -d /tmp/velmora-soak.XXXXXX)

if [ "${1:-}" != --inner ] && [ -z "${SOAK_INNER:-}" ]; then
  # A private X server on a display it picks, and a D-Bus session with the
  # accessibility bus in it, through which the window's fields are read.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc 0-9 <"$work/display")" XDG_RUNTIME_DIR="$work/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  exec dbus-run-session -- env SOAK_INNER=1 SOAK_WORK="$work" "$0" "$minutes"
fi

work=${SOAK_WORK:-$work}
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
openbox >/dev/null 2>&1 &
sleep 1
# Debian's Python: python3-pyatspi is installed for it, not for any other.
/usr/bin/python3 tests/soak/soak.py "$PWD/build/velmora" "$minutes" "$work"
