#!/usr/bin/env bash
# terminal_e2e.sh: runs the built velmora in a terminal with no display (tmux) and uses it as a person would, reading the screen back.
#
# Usage: scripts/terminal_e2e.sh [capture-file]
# Types the typical calculation and reads the result line from the screen,
# opens and closes the About box from the keyboard, then ends the program by
# its Close button, by File > Exit and by Alt+F4, each time checking that it
# exits with status 0 and leaves the terminal as it found it. The screen
# with the result goes to capture-file (build/terminal_capture.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

capture_file=${1:-build/terminal_capture.txt}
velmora=$PWD/build/velmora
if ! [ -x "$velmora" ]; then
  source scripts/lib.sh
  build_tree build run -- velmora >/dev/null
fi

socket=velmora-e2e-$$
tmux_() { tmux -f /dev/null -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

screen() { tmux_ capture-pane -p -t e2e; }

# Waits until the screen shows the text (a fixed string), or no longer shows
# it, or fails the run with the screen as it is; generous, so a slow machine
# is not a failure.
wait_screen() {
  local want=$1 text=$2 now tries
  for ((tries = 0; tries < 300; tries++)); do
    if screen | grep -qF -- "$text"; then now=shown; else now=gone; fi
    [ "$now" = "$want" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the screen should have $want: $text" >&2
  screen >&2
  exit 1
}
wait_for() { wait_screen shown "$1"; }
wait_gone() { wait_screen gone "$1"; }

passed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }

# A shell in an 80 x 24 terminal without a display; velmora is started from
# it, so that once velmora has gone the shell's own screen shows again with
# velmora's exit status and whether the terminal's modes are as before.
tmux_ -u start-server \; set -s exit-empty off \; set -g default-terminal tmux-256color

start_velmora() {
  tmux_ kill-session -t e2e 2>/dev/null || true
  tmux_ -u new-session -d -s e2e -x 80 -y 24 "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile"
  wait_for '$'
  tmux_ send-keys -t e2e "clear; modes=\$(stty -g); '$velmora'; status=\$?; " \
    "[ \"\$(stty -g)\" = \"\$modes\" ] && kept=kept || kept=changed; echo \"velmora exited with \$status, terminal modes \$kept\"" Enter
  wait_for 'Forward Power:'
}

# velmora has gone: status 0, the shell's screen back (the alternate screen
# left, no trace of the dialog), the cursor shown, mouse and keypad modes off,
# and the terminal's modes as they were.
check_ended() {
  local how=$1
  wait_for 'velmora exited with'
  if ! screen | grep -qF 'velmora exited with 0, terminal modes kept'; then
    echo "FAIL: $how: $(screen | grep -F 'velmora exited with')" >&2
    exit 1
  fi
  local flags
  flags=$(tmux_ display -p -t e2e '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_cursor_flag} #{keypad_flag}')
  if [ "$flags" != "0 1 0 0 0" ]; then
    echo "FAIL: $how: terminal left with alternate screen, cursor, mouse, keypad flags: $flags" >&2
    exit 1
  fi
  if screen | grep -qF 'Forward Power:'; then
    echo "FAIL: $how: the dialog is still on the screen" >&2
    screen >&2
    exit 1
  fi
  pass "$how ends velmora with status 0 and gives the terminal back"
}

start_velmora
pass "velmora runs in the terminal when there is no display"

tmux_ send-keys -t e2e 100 Tab 4 Tab Enter
wait_for 'Fwd: 100.00   Rev: 4.00     SWR is: 1.50'
for field in 'Forward Power: 100.00' 'Reverse Power: 4.00'; do
  screen | grep -qF "$field" || { echo "FAIL: the screen does not show: $field" >&2; exit 1; }
done
pass "the typical calculation shows: Fwd: 100.00   Rev: 4.00     SWR is: 1.50"
mkdir -p "$(dirname "$capture_file")"
screen > "$capture_file"

tmux_ send-keys -t e2e M-h
wait_for '│ About │'
tmux_ send-keys -t e2e Enter
wait_for 'About Velmora'
wait_for 'by the Velmora'
tmux_ send-keys -t e2e Escape
sleep 0.3
screen | grep -qF 'About Velmora' || { echo "FAIL: Escape closed the About box" >&2; exit 1; }
tmux_ send-keys -t e2e Enter
wait_gone 'About Velmora'
pass "Alt+H, Enter opens the About box; Escape leaves it open, Enter on OK closes it"

tmux_ send-keys -t e2e F10 Right Enter Enter
wait_for 'About Velmora'
tmux_ send-keys -t e2e Enter
wait_gone 'About Velmora'
pass "F10, Right, Enter, Enter opens it as well"

# The focus is back on Calculate, where Enter left it: Tab goes to Close.
tmux_ send-keys -t e2e Tab Enter
check_ended "Close"

start_velmora
tmux_ send-keys -t e2e M-f
wait_for '│ Exit │'
tmux_ send-keys -t e2e Enter
check_ended "File > Exit"

start_velmora
tmux_ send-keys -t e2e M-F4
check_ended "Alt+F4"

echo "$passed passed, 0 failed"
