#!/usr/bin/env bash
# windows_e2e.sh: builds the Windows packages, checks the executables, and uses them under Wine on a virtual X server: the driver's checks on the 64-bit velmora.exe, the conformance table through Windows' own dialog manager (and ARCHITECTURE.md's differences table checked against it), then the installer's: installed for all users and for one, upgraded, downgraded and removed, with Velmora running.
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
  # ole32: COM, through which the layer reaches Windows' annotation service
  # for screen readers (names and live regions); every Windows has it.
  [ "$imports" = "GDI32.dll KERNEL32.dll USER32.dll msvcrt.dll ole32.dll " ] || fail "$exe imports $imports"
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

echo "== the conformance table through Windows' own dialog manager, and ARCHITECTURE.md's differences table from it"
conformance=build-windows/x86_64/tests/windows/velmora_conformance.exe
timeout 900 wine "$conformance" --differences "$(winepath -w "$out/differences.md")" 2>>"$out/wine.log" ||
  fail "the conformance table on Windows"
scripts/windows_differences.sh --check "$out/differences.md" || fail "ARCHITECTURE.md's differences table"

echo "== each copy's read-me: the zips' say there is nothing to install"
for zip in build-windows/velmora-1.0.0-win64.zip build-windows/velmora-1.0.0-win32.zip; do
  rm -rf "$out/zip" && mkdir -p "$out/zip"
  (cd "$out/zip" && cmake -E tar xf "$OLDPWD/$zip")
  grep -q "nothing to install" "$out"/zip/*/README.txt || fail "$zip: its README.txt does not say it is portable"
done

echo "== the installer and the uninstaller, for all users and for one, silent and with their wizards, with Velmora running"
# The kit: this build's installer and program as 1.0.0, and a 1.0.1 of
# another velmora.exe (the same with bytes added) for upgrades and downgrades.
kit=$PWD/$out/kit
mkdir -p "$kit"
cp build-windows/velmora-1.0.0-setup.exe "$kit/"
cp build-windows/x86_64/velmora.exe "$kit/velmora-1.0.0.exe"
cp build-windows/x86_64/velmora.exe "$kit/velmora-1.0.1.exe"
printf 'Velmora 1.0.1' >>"$kit/velmora-1.0.1.exe"
dist=$PWD/build-windows/x86_64/dist/windows
makensis -V1 -DVERSION=1.0.1 -DEXE="$kit/velmora-1.0.1.exe" -DLICENSE="$dist/LICENSE.txt" -DREADME="$dist/installed/README.txt" \
  -DICON="$PWD/resources/icons/swr.ico" -DOUTFILE="$kit/velmora-1.0.1-setup.exe" dist/windows/velmora.nsi
installer_driver=build-windows/x86_64/tests/windows/velmora_installer_driver.exe
timeout 900 wine "$installer_driver" "$(winepath -w "$kit")" 2>>"$out/wine.log" || fail "the installer's checks"

echo "== nothing written outside the Wine prefix (no menu entries or icons for the desktop)"
written=$(wine_home_written)
[ -z "$written" ] || fail "Wine wrote outside its prefix: $(head -n 5 <<<"$written" | tr '\n' ' ')"

if [ "$failures" -ne 0 ]; then
  echo "$failures Windows end-to-end check(s) failed; logs in $out" >&2
  exit 1
fi
echo "All Windows end-to-end checks passed."
