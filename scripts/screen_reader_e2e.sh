#!/usr/bin/env bash
# screen_reader_e2e.sh: velmora with the Orca screen reader on a virtual X server, used from the keyboard alone; checks the accessibility tree and what Orca speaks, in order.
# Usage: scripts/screen_reader_e2e.sh [velmora]   (build/velmora by default; the transcript and Orca's log go to build/screen_reader)
#
# Orca runs without a sound card: with no speech server it still logs every
# phrase it would speak ("SPEECH OUTPUT: '...'") before handing it on.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inner ]; then
  velmora=$(realpath "${1:-build/velmora}")
  out=$PWD/build/screen_reader
  rm -rf "$out"
  mkdir -p "$out/home" "$out/prefs" "$out/run"
  chmod 700 "$out/run"
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "another Orca runs for this user; Orca allows one" >&2
    exit 1
  fi
  # Orca's settings: its defaults, without key echo, so that the log holds
  # what is read and not every key typed.
  cat >"$out/prefs/user-settings.conf" <<'EOF'
{"general": {"enableKeyEcho": false, "enableBraille": false, "enableSound": false},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
EOF
  source scripts/lib.sh
  start_x 1024x768
  export HOME=$out/home XDG_RUNTIME_DIR=$out/run
  export XDG_CONFIG_HOME=$out/home/.config XDG_DATA_HOME=$out/home/.local/share XDG_CACHE_HOME=$out/home/.cache
  # No speech server at all: nothing can sound, and none is waited for.
  export SPEECHD_ADDRESS=unix_socket:$out/run/none.sock SPEECHD_CMD=/bin/false
  export E2E_VELMORA=$velmora E2E_OUT=$out
  status=0
  dbus-run-session -- "$0" --inner >"$out/session.log" 2>&1 || status=$?
  cat "$out/transcript.txt" 2>/dev/null || true
  [ "$status" -eq 0 ] || { echo "screen-reader run failed; see $out/session.log" >&2; exit 1; }
  echo "All screen-reader checks passed."
  exit 0
fi

# ---- inside the D-Bus session ----------------------------------------------
out=$E2E_OUT
log=$out/orca.log
transcript=$out/transcript.txt
: >"$transcript"
pids=()
failures=0
fail() { echo "FAIL: $*" | tee -a "$transcript" >&2; failures=$((failures + 1)); }
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for _ in $(seq 50); do
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && return 0
    sleep 0.1
  done
}
trap stop_all EXIT

# Waits until Orca's log has stood still for $1 tenths of a second (at most
# $2): Orca logs every event it handles, so a still log means it is done.
settle() {
  local quiet=$1 limit=$2 last=-1 same=0 size t=0
  while [ $t -lt "$limit" ]; do
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [ "$size" = "$last" ]; then
      same=$((same + 2))
      [ $same -ge "$quiet" ] && return 0
    else
      same=0
      last=$size
    fi
    sleep 0.2
    t=$((t + 2))
  done
}

# The phrases spoken since byte $1 of the log, one a line. A phrase with a
# line break goes on in lines indented by 18 spaces; they are joined by " / ".
spoken_since() {
  tail -c +"$(($1 + 1))" "$log" | awk '
    function flush() { if (phrase != "") { print phrase; phrase = "" } }
    /^[0-9:.]+ - SPEECH OUTPUT: / { flush(); phrase = $0; sub(/^.*SPEECH OUTPUT: /, "", phrase); next }
    phrase != "" && /^                  / { line = $0; sub(/^ +/, "", line); phrase = phrase " / " line; next }
    { flush() }
    END { flush() }' | sed -E "s/'(\{'established.*| voice=.*)?$//; s/^'//"
}

# One step: what it does, then what Orca said, into the transcript.
step() {
  local name=$1
  shift
  local offset
  offset=$(stat -c %s "$log")
  "$@"
  settle 10 100
  { echo "== $name"; spoken_since "$offset" | sed 's/^/   /'; } >>"$transcript"
}

keys() { xdotool key --delay 100 "$@"; }
type_text() { xdotool type --delay 100 -- "$1"; }

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/atspi.log" 2>&1 &
pids+=($!)
openbox >"$out/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5
/usr/bin/python3 tests/screen_reader/orca_logged.py "$log" -u "$out/prefs" >"$out/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 150); do grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break; sleep 0.2; done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" || { echo "Orca did not start" >&2; exit 1; }
settle 6 50

start_velmora() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$E2E_VELMORA" >"$out/velmora.out" 2>&1 &
  velmora_pid=$!
  pids+=($velmora_pid)
  xdotool search --sync --onlyvisible --pid "$velmora_pid" --name '^Velmora$' >/dev/null
}
step "start: the focus in the forward field" start_velmora
echo "== the accessibility tree" >>"$transcript"
/usr/bin/python3 tests/screen_reader/atspi_check.py "$velmora_pid" tree >>"$transcript" 2>&1 || fail "the accessibility tree"
step "type 100, Tab" eval 'type_text 100; keys Tab'
step "type 4, Tab to Calculate" eval 'type_text 4; keys Tab'
step "Enter on Calculate" keys Return
step "requests any client may send: a range of every offset, an insert longer than its text, writes into the result" eval \
  '/usr/bin/python3 tests/screen_reader/atspi_check.py "$velmora_pid" hostile >"$out/hostile.txt" 2>&1 ||
   fail "a request of an assistive tool froze the window or was answered untruly"'
sed 's/^/   /' "$out/hostile.txt" >>"$transcript"
step "Shift+Tab to the reverse field, clear it, Tab back, Enter on Calculate" \
  eval 'keys shift+Tab BackSpace Tab; sleep 0.5; keys Return'
step "Increase on the reverse spin bar, by an assistive tool" \
  /usr/bin/python3 tests/screen_reader/atspi_check.py "$velmora_pid" step
step "Alt+H, Enter: the About box" keys alt+h Return
step "every write of an assistive tool into the main dialog, under the About box" eval \
  '/usr/bin/python3 tests/screen_reader/atspi_check.py "$velmora_pid" blocked >"$out/blocked.txt" 2>&1 ||
   fail "an assistive tool changed the main dialog under the About box"'
sed 's/^/   /' "$out/blocked.txt" >>"$transcript"
step "Enter on OK" keys Return
step "Alt+F4" keys alt+F4

# What must be heard, in this order, each phrase after the one before.
expected=(
  "Forward Power"
  "Reverse Power"
  "Calculate push button"
  "SWR is: 1.50"
  "Power levels must be numbers > 0"
  "1.00"
  "About Velmora"
  "Velmora SWR"
  "Velmora"
)
# Each phrase is looked for after the end of the one before, in all that
# was spoken, a phrase's line included.
remaining=$(grep '^   ' "$transcript" | grep -v '^   ok: \|^   step: ' || true)
for phrase in "${expected[@]}"; do
  if [[ "$remaining" != *"$phrase"* ]]; then
    fail "not heard, in its turn: $phrase"
    break
  fi
  echo "heard: $phrase" >>"$transcript"
  remaining=${remaining#*"$phrase"}
done
exit $((failures > 0))
