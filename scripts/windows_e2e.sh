#!/usr/bin/env bash
# windows_e2e.sh: builds the Windows packages, checks the executables, and uses them under Wine on a virtual X server: the driver's checks on the 64-bit velmora.exe, then the installer installed, used and removed silently.
# Usage: scripts/windows_e2e.sh   (a fresh Wine prefix of its own; screenshots and logs in build-windows/e2e)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/windows.sh
scripts/setup.sh windows-test
source scripts/lib.sh

out=build-windows/e2e
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== the executables: GUI, stripped, self-contained"
for arch in x86_64 i686; do
  exe=build-windows/$arch/velmora.exe
  dump=$("$arch-w64-mingw32-objdump" -p "$exe")
  imports=$(sed -n 's/^\tDLL Name: //p' <<<"$dump" | sort | tr '\n' ' ')
  [ "$imports" = "GDI32.dll KERNEL32.dll USER32.dll msvcrt.dll " ] || fail "$exe imports $imports"
  grep -q 'Subsystem.*(Windows GUI)' <<<"$dump" || fail "$exe is not a GUI program"
  if "$arch-w64-mingw32-objdump" -h "$exe" | grep -q '\.debug'; then fail "$exe carries debugging sections"; fi
  [ "$("$arch-w64-mingw32-objdump" -t "$exe" | grep -c '^\[')" -eq 0 ] || fail "$exe carries symbols"
  echo "$exe: $(stat -c %s "$exe") bytes; imports $imports"
done

# A Wine prefix of our own, and a virtual X server, both gone at exit. No
# display is a failure: without one the program would end at once, status 0.
start_x 1024x768
start_wine "$out/wineboot.log"

driver=build-windows/x86_64/tests/windows/velmora_driver.exe
# Runs the driver with a hang guard on the whole run beside its own on each step.
drive() { timeout 600 wine "$driver" "$@" 2>>"$out/wine.log"; }

echo "== the 64-bit velmora.exe, driven as a user would"
drive "$(winepath -w build-windows/x86_64/velmora.exe)" || fail "the driver's checks"
echo "== the 32-bit velmora.exe's resources (Wine runs only 64-bit programs here)"
drive "$(winepath -w build-windows/i686/velmora.exe)" resources || fail "the 32-bit executable's resources"

echo "== the installer, silent, then the installed program, then the silent uninstaller"
program_files="$WINEPREFIX/drive_c/Program Files/Velmora"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
timeout 120 wine build-windows/velmora-1.0.0-setup.exe /S || fail "the installer's exit status"
for file in velmora.exe uninstall.exe LICENSE.txt README.txt; do
  [ -f "$program_files/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
entry=$(timeout 60 wine reg query "$uninstall_key" /reg:64 2>/dev/null | tr -d '\r') || fail "no uninstall entry"
for value in "DisplayName    REG_SZ    Velmora" "DisplayVersion    REG_SZ    1.0.0" \
  "Publisher    REG_SZ    The Velmora developers" 'DisplayIcon    REG_SZ    C:\Program Files\Velmora\velmora.exe,0' \
  "EstimatedSize    REG_DWORD"; do
  grep -qF "$value" <<<"$entry" || fail "the uninstall entry lacks: $value"
done
drive 'C:\Program Files\Velmora\velmora.exe' calculations || fail "the installed program"
# The uninstaller copies itself away and returns at once; the copy removes the rest.
timeout 120 wine 'C:\Program Files\Velmora\uninstall.exe' /S || fail "the uninstaller's exit status"
for _ in $(seq 100); do [ -e "$program_files" ] || break; sleep 0.2; done
[ ! -e "$program_files" ] || fail "left behind: $(ls "$program_files")"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
if timeout 60 wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; then fail "the uninstall entry is left"; fi

echo "== nothing written outside the Wine prefix (no menu entries or icons for the desktop)"
written=$(wine_home_written)
[ -z "$written" ] || fail "Wine wrote outside its prefix: $(head -n 5 <<<"$written" | tr '\n' ' ')"

if [ "$failures" -ne 0 ]; then
  echo "$failures Windows end-to-end check(s) failed; logs in $out" >&2
  exit 1
fi
echo "All Windows end-to-end checks passed."
