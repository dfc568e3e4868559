#!/usr/bin/env bash
# soak.sh: the built velmora in a window (Xvfb, with the accessibility bus) and in a terminal (tmux) at once, under random input, watched for growth, crashes and fields that change or lie.
# Usage: scripts/soak.sh [minutes] [boxes]   (30 minutes of random input, after 5 000 About boxes in a
# window watched for memory growth; 0 skips either: scripts/soak.sh 0 runs the About boxes alone;
# SOAK_SEED picks the inputs). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
boxes=${2:-5000}
source scripts/lib.sh

if [ -z "${SOAK_INNER:-}" ]; then
  build_tree build all -- velmora >/dev/null
  work=$(mktemp -d /tmp/velmora-soak.XXXXXX)
  # A virtual X server, and a D-Bus session with the accessibility bus in
  # it, through which the window's fields are read.
  start_x 1024x768
  status=0
  dbus-run-session -- env SOAK_INNER=1 SOAK_WORK="$work" "$0" "$minutes" "$boxes" || status=$?
  exit $status
fi

work=$SOAK_WORK
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
openbox >/dev/null 2>&1 &
sleep 1
# Debian's Python: python3-pyatspi is installed for it, not for any other.
/usr/bin/python3 tests/soak/soak.py "$PWD/build/velmora" "$minutes" "$work" "$boxes"
