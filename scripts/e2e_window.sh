#!/usr/bin/env bash
# e2e_window.sh: the built velmora on a virtual X server with a window manager, driven by xdotool and wmctrl.
# Usage: scripts/e2e_window.sh [velmora [desktop entry]]   (build/velmora and the build's desktop entry by
# default; the window's class must be the entry's StartupWMClass). Starts its own X server when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

velmora=${1:-build/velmora}
desktop_entry=${2:-build/dist/org.velmora.Velmora.desktop}
shots=build/e2e
mkdir -p "$shots"
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source scripts/lib.sh
start_x 640x480 wm

# Starts velmora and waits for its window; sets pid and window.
start() {
  "$velmora" 2>"$shots/stderr.txt" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Velmora$' | head -n 1) || true
  if [ -z "$window" ]; then
    fail "no window titled Velmora"
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 0.3
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.2; }

# Waits for velmora to end and checks its exit status.
expect_exit_zero() {
  local how=$1 status=0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$how: velmora is still running"
    kill "$pid"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$how: exit status $status"
  echo "$how: exit status $status"
}

# The lowest part of the window, where the result line is.
result_strip() { import -window "$window" -gravity South -crop 100%x20%+0+0 +repage "$1"; }

echo "== the typical calculation, then the window manager's close"
if start; then
  # The desktop finds the launcher of a window by its class.
  wm_class=$(xprop -id "$window" WM_CLASS)
  expected_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  [ -n "$expected_class" ] || fail "$desktop_entry names no StartupWMClass"
  [ "$wm_class" = "WM_CLASS(STRING) = \"velmora\", \"$expected_class\"" ] || fail "the window's class: $wm_class"
  echo "$wm_class"
  result_strip "$shots/before.png"
  type_text 100
  keys Tab
  type_text 4
  keys Tab Return
  result_strip "$shots/after.png"
  import -window "$window" "$shots/window.png"
  if [ "$(compare -metric AE "$shots/before.png" "$shots/after.png" null: 2>&1 || true)" = "0" ]; then
    fail "the result line did not change after Calculate"
  fi
  wmctrl -c Velmora
  expect_exit_zero "window manager's close"
fi

# The size of a window, as WIDTHxHEIGHT.
size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

echo "== the title bar offers what the style does: the main dialog resizes but stays its size when maximized"
if start; then
  # WS_THICKFRAME without WS_MAXIMIZEBOX. Openbox offers a maximize for any
  # window it can resize, whatever the hints say, so the hints are read as
  # the desktops that honour them read them, and openbox's maximize and full
  # screen must come to nothing.
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  [[ "$actions" == *_NET_WM_ACTION_RESIZE* ]] || fail "the main dialog cannot be resized: $actions"
  read -r _ functions decorations _ < <(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
  (( (functions & 0x10) == 0 && (decorations & 0x40) == 0 )) || fail "the hints offer a maximize: $functions $decorations"
  before=$(size_of "$window")
  for state in maximized_vert,maximized_horz fullscreen; do
    wmctrl -i -r "$window" -b add,$state
    sleep 1
    wm_state=$(xprop -id "$window" _NET_WM_STATE)
    [[ "$wm_state" != *MAXIMIZED* && "$wm_state" != *FULLSCREEN* ]] || fail "$state stayed: $wm_state"
    [ "$(size_of "$window")" = "$before" ] || fail "$state left the main dialog at $(size_of "$window"), not $before"
  done
  echo "main dialog: $before before, $(size_of "$window") after a maximize and a full screen"
  wmctrl -c Velmora
  expect_exit_zero "after maximize"
fi

echo "== the Close button from the keyboard"
if start; then
  keys Tab Tab Tab Return
  expect_exit_zero "Close"
fi

echo "== File > Exit from the keyboard, by Alt+F and by F10"
for menu_keys in "alt+f Down Return" "F10 Down Return"; do
  if start; then
    # shellcheck disable=SC2086
    keys $menu_keys
    expect_exit_zero "File > Exit ($menu_keys)"
  fi
done

echo "== Help > About, closed with its OK, then two copies side by side"
if start; then
  first=$pid
  keys alt+h Down Return
  about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Velmora$' | head -n 1) || true
  [ -n "$about" ] || fail "the About box did not open"
  # No WS_THICKFRAME, no WS_MAXIMIZEBOX: neither resized nor maximized.
  actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
  [[ "$actions" != *_NET_WM_ACTION_RESIZE* && "$actions" != *MAXIMIZE* ]] || fail "the About box offers: $actions"
  # Openbox offers a minimize to the About box, which has no minimize box,
  # and hides its owner with it: undone, both show again.
  xdotool windowminimize "$about"
  sleep 1
  for shown in "$window" "$about"; do
    xwininfo -id "$shown" | grep -q 'Map State: IsViewable' || fail "a minimize of the About box left $shown hidden"
  done
  xdotool windowactivate --sync "$about" 2>/dev/null || true
  keys Return
  sleep 0.3
  if xdotool search --onlyvisible --name '^About Velmora$' >/dev/null 2>&1; then fail "the About box did not close"; fi
  start
  second=$pid
  count=$(xdotool search --onlyvisible --name '^Velmora$' | wc -l)
  [ "$count" -eq 2 ] || fail "two copies show $count windows"
  wmctrl -c Velmora
  sleep 0.5
  wmctrl -c Velmora
  pid=$first; expect_exit_zero "first copy"
  pid=$second; expect_exit_zero "second copy"
fi

# A window's frame on the screen, as "left top right bottom", the window
# manager's frame included.
frame_of() {
  local x y w h extents
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# On a small screen every dialog lies wholly on it where it fits; on one too
# small, its top-left corner shows. Both the main dialog and the About box
# are placed by the template at first, partly beyond the edge.
for screen in 320x240 240x180; do
  echo "== on a ${screen} screen"
  start_x "$screen" wm
  width=${screen%x*} height=${screen#*x}
  if start; then
    keys alt+h Down Return
    about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Velmora$' | head -n 1) || true
    sleep 0.5
    for placed in "$window" "$about"; do
      [ -n "$placed" ] || { fail "the About box did not open on $screen"; continue; }
      read -r left top right bottom < <(frame_of "$placed")
      echo "$(xprop -id "$placed" WM_NAME | sed 's/.*= //'): $left,$top to $right,$bottom"
      if (( right - left <= width && bottom - top <= height )); then
        (( left >= 0 && top >= 0 && right <= width && bottom <= height )) ||
          fail "on $screen, $placed lies at $left,$top to $right,$bottom, not wholly on the screen"
      else
        (( left == 0 && top == 0 )) || fail "on $screen, $placed is too big and its top-left lies at $left,$top"
      fi
    done
    keys Return
    wmctrl -c Velmora
    expect_exit_zero "on a $screen screen"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures end-to-end check(s) failed; screenshots in $shots" >&2
  exit 1
fi
echo "All end-to-end checks of the window passed."
