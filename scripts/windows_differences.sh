#!/usr/bin/env bash
# windows_differences.sh: prints ARCHITECTURE.md's table of where Windows' dialog manager (as Wine runs it) and the layer differ, from a run of the conformance table through Windows itself; or checks or updates the committed table against a run's.
# Usage: scripts/windows_differences.sh              (runs velmora_conformance.exe under Wine, prints the table)
#        scripts/windows_differences.sh --check FILE  (FILE: a table a run wrote; fails when ARCHITECTURE.md's differs)
#        scripts/windows_differences.sh --update FILE (puts FILE's table into ARCHITECTURE.md)
# Needs scripts/windows.sh's build for a run.
set -euo pipefail
cd "$(dirname "$0")/.."

begin='<!-- The table below is printed by scripts/windows_differences.sh: do not edit it by hand. -->'
end='<!-- End of the printed table. -->'

# committed_table: the lines between the markers in ARCHITECTURE.md.
committed_table() {
  awk -v begin="$begin" -v end="$end" '$0 == end { inside = 0 } inside { print } $0 == begin { inside = 1 }' ARCHITECTURE.md
}

case "${1:-}" in
  --check)
    if ! diff -u <(committed_table) "$2"; then
      echo "ARCHITECTURE.md's differences table is not the one the Windows run printed (above: - committed, + printed);" >&2
      echo "scripts/windows_differences.sh --update $2 puts the printed one in." >&2
      exit 1
    fi
    exit 0 ;;
  --update)
    grep -qxF "$begin" ARCHITECTURE.md && grep -qxF "$end" ARCHITECTURE.md || {
      echo "ARCHITECTURE.md has no markers around the differences table" >&2
      exit 1
    }
    awk -v begin="$begin" -v end="$end" -v table="$2" '
      $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
      $0 == end { skip = 0 }
      !skip { print }' ARCHITECTURE.md >ARCHITECTURE.md.new
    mv ARCHITECTURE.md.new ARCHITECTURE.md
    exit 0 ;;
  "") ;;
  *) sed -n '3,5s/^# //p' "$0" >&2; exit 2 ;;
esac

scripts/setup.sh windows-test
source scripts/lib.sh
start_x 1024x768
work=$(mktemp -d)
at_exit "rm -rf '$work'"
start_wine "$work/wineboot.log"
# The rows' own report goes to standard error: the table alone to standard output.
timeout 900 wine build-windows/x86_64/tests/windows/velmora_conformance.exe --differences "$(winepath -w "$work/table.md")" \
  >&2 2>>"$work/wine.log" || echo "windows_differences.sh: some rows were not as expected; the table shows those that were" >&2
cat "$work/table.md"
