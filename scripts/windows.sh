#!/usr/bin/env bash
# windows.sh: builds Velmora for Windows with mingw-w64 into build-windows/: the 64- and 32-bit velmora.exe, their portable zips and the 64-bit installer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows
out="$PWD/build-windows"
for arch in x86_64 i686; do
  tree=build-windows/$arch
  # The toolchain is chosen once, when the tree is made.
  toolchain=()
  [ -f "$tree/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="platform/win32/toolchain-$arch.cmake")
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "${toolchain[@]}" -DVELMORA_PACKAGE_DIR="$out" >/dev/null
  cmake --build "$tree" --target all windows_packages
done
ls -l build-windows/*/velmora.exe build-windows/*.zip build-windows/*-setup.exe
