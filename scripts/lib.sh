# lib.sh: the steps the scripts share, sourced by them: set-up, configure and build, the build's date and checksums, a virtual X server, a Wine prefix, a site's compressed size, and clean-up at exit.

# at_exit COMMAND...: runs the command when the script exits, after those
# registered before it (last in, first out).
VELMORA_AT_EXIT=()
at_exit() {
  VELMORA_AT_EXIT=("$*" "${VELMORA_AT_EXIT[@]}")
  trap 'for command in "${VELMORA_AT_EXIT[@]}"; do eval "$command" || true; done' EXIT
}

# build_tree TREE PROFILE [cmake options...] [-- targets...]: installs what
# the set-up profile needs (run or all), configures TREE with Ninja and the
# options, and builds the targets (everything when none are named).
build_tree() {
  local tree=$1 profile=$2
  shift 2
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  scripts/setup.sh "$profile"
  cmake -S . -B "$tree" -G Ninja "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$tree" --target "${targets[@]}"
  else
    cmake --build "$tree"
  fi
}

# export_source_date_epoch: exports SOURCE_DATE_EPOCH, the time every file a
# build packs is dated with, so that one source builds the same bytes at any
# time (scripts/source_date_epoch.sh says which time).
export_source_date_epoch() {
  SOURCE_DATE_EPOCH=$(scripts/source_date_epoch.sh) || {
    echo "$(basename "$0"): no time to date the files with: set SOURCE_DATE_EPOCH (seconds since 1970)" >&2
    return 1
  }
  export SOURCE_DATE_EPOCH
}

# write_sums DIR FILE...: DIR/SHA256SUMS, the SHA-256 of each FILE (named
# relative to DIR), in the form sha256sum -c checks.
write_sums() {
  local dir=$1
  shift
  (cd "$dir" && sha256sum -- "$@" >SHA256SUMS.part && mv SHA256SUMS.part SHA256SUMS)
}

# start_x SIZE [wm]: a virtual X server on a display it picks, exported in
# DISPLAY, with openbox as window manager when asked; both stop at exit.
start_x() {
  local size=$1 work
  work=$(mktemp -d)
  at_exit "rm -rf '$work'"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  at_exit "kill $! 2>/dev/null; wait $! 2>/dev/null"
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    echo "$(basename "$0"): Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  if [ "${2:-}" = wm ]; then
    openbox >/dev/null 2>&1 &
    at_exit "kill $! 2>/dev/null"
    sleep 1
  fi
}

# start_wine LOG: a fresh 64-bit Wine prefix of its own, exported in
# WINEPREFIX, made ready (wineboot, output to LOG); its wineserver is ended
# and the prefix removed at exit. Wine's .NET and browser downloads are off,
# and so is its menu builder, which would give the desktop a menu entry and
# icons for every shortcut an installer makes. Wine also gets a home of its
# own, WINE_HOME (HOME, and the XDG folders under it), removed at exit: a
# Windows program has no business there, and wine_home_written says what
# was written to it all the same.
start_wine() {
  export WINEPREFIX WINE_HOME WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  WINEPREFIX=$(mktemp -d)
  WINE_HOME=$(mktemp -d)
  at_exit "rm -rf '$WINEPREFIX' '$WINE_HOME'"
  at_exit "WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null"
  export HOME=$WINE_HOME
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
  if ! timeout 300 wineboot -i >"$1" 2>&1 || ! timeout 120 wineserver -w; then
    echo "$(basename "$0"): the Wine prefix could not be made:" >&2
    cat "$1" >&2
    return 1
  fi
}

# wine_home_written: every file, link and folder in Wine's home (start_wine),
# one a line; nothing when Wine wrote nothing outside its prefix.
wine_home_written() {
  find "$WINE_HOME" -mindepth 1 -printf '%P\n'
}

# gzipped_size DIR: the bytes a browser downloads of every file under DIR,
# each compressed on its own as a web server would (gzip -9).
gzipped_size() {
  local total=0 file
  while IFS= read -r -d '' file; do
    total=$((total + $(gzip -9 -c "$file" | wc -c)))
  done < <(find "$1" -type f -print0)
  echo "$total"
}
