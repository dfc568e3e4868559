#!/usr/bin/env bash
# windows.sh: builds Velmora for Windows with mingw-w64 into build-windows/: the 64- and 32-bit velmora.exe, their portable zips and the 64-bit installer, the same bytes from the same commit, and their SHA256SUMS.
# Usage: scripts/windows.sh [--no-drivers]   (--no-drivers: only what is shipped, without the test drivers)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
targets=(all windows_packages)
[ "${1:-}" = --no-drivers ] && targets=(velmora windows_packages)

scripts/setup.sh windows
# The zips and the installer date every file SOURCE_DATE_EPOCH; the tree
# is configured every time, so that it takes the time of this commit.
export_source_date_epoch
out="$PWD/build-windows"
for arch in x86_64 i686; do
  tree=build-windows/$arch
  # The toolchain is chosen once, when the tree is made.
  toolchain=()
  [ -f "$tree/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="platform/win32/toolchain-$arch.cmake")
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "${toolchain[@]}" -DVELMORA_PACKAGE_DIR="$out" >/dev/null
  cmake --build "$tree" --target "${targets[@]}"
done
mapfile -t shipped < <(cd build-windows && ls x86_64/velmora.exe i686/velmora.exe velmora-*-win64.zip velmora-*-win32.zip velmora-*-setup.exe)
write_sums build-windows "${shipped[@]}"
ls -l build-windows/*/velmora.exe build-windows/*.zip build-windows/*-setup.exe build-windows/SHA256SUMS
