#!/usr/bin/env bash
# setup.sh: installs the Debian packages that building, testing, packaging and running Velmora need, each only when missing.
# Usage: scripts/setup.sh [run | package | all | windows | windows-test | web | reproducible]
#   run: only what building and starting the program needs; package: that and what building the Debian
#   package needs; all (the default): building, packaging and testing it on Linux;
#   windows: building it for Windows; windows-test: running it under Wine on a virtual X server;
#   web: building the site and driving it in a browser; reproducible: building every artifact
#   (package, Windows, site) a second time and comparing the two builds.
set -euo pipefail

profile=${1:-all}

RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config    # the build
  qt6-base-dev libxkbcommon-dev       # the dialog layer's windows (Qt asks for XKB when configured)
  llvm clang                          # llvm-rc, the resource compiler, and its preprocessor
  python3                             # drawing the themed icons
  libxcb1-dev                         # trying the display before Qt starts
  libncurses-dev                      # the terminal backend
)
PACKAGE_PACKAGES=(
  dpkg-dev file                       # the Debian package: build flags, Depends from the libraries
)
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev       # tests and benchmarks
  libclang-rt-14-dev                  # libFuzzer with the sanitizers
  locales                             # localedef, for the locale test
  xvfb xauth xdotool x11-utils imagemagick  # driving the real window headlessly
  openbox wmctrl                      # a window manager to close it through
  weston qt6-wayland                  # a real Wayland compositor, and Qt on it, for the display probe's tests
  libxcb-damage0-dev                  # the start-up probe
  tmux                                # driving the program in a terminal headlessly
  lintian desktop-file-utils appstream man-db  # checking the package, desktop entry, metainfo and manual page
  dbus at-spi2-core python3-pyatspi xclip      # the accessibility bus, and pastes, for the soak
  orca                                         # the screen reader the screen-reader run listens to
  dialog                                       # the terminal start-up's baseline
  qt6ct optipng xterm                          # the screenshots: a dark palette Qt takes, squeezed PNGs, a terminal
  fonts-dejavu-core                            # the dialog font the layer's tests pin, for known measures
)
WINDOWS_PACKAGES=(
  cmake ninja-build                   # the build
  g++-mingw-w64-x86-64 g++-mingw-w64-i686  # the 64- and 32-bit compilers, windres and binutils
  nsis                                # the installer
  python3                             # packing the zips, and the installer's files, dated alike every time
  git                                 # the last commit's time, which every packed file is dated with
)
WINDOWS_TEST_PACKAGES=(
  wine wine64 fonts-wine              # running the 64-bit programs, with the fonts Windows has (the frame's symbols)
  xvfb xauth imagemagick              # a virtual X server for them, and its screenshots
  libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1  # the X extensions Wine's display uses
)

WEB_PACKAGES=(
  cmake ninja-build llvm clang python3  # the build, the resource compiler, the icons
  emscripten                          # C++ to WebAssembly
  chromium                            # the headless browser the end-to-end run drives
  nodejs npm                          # the driver (puppeteer-core, from npm)
)
REPRODUCIBLE_PACKAGES=(
  git                                 # a fresh clone of the commit to build the second time from
  diffoscope-minimal                  # what differs between two builds of a file, when one does
  p7zip-full                          # unpacking the installer, to search what it holds
)

case "$profile" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  package) PACKAGES=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  all) PACKAGES=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
  windows-test) PACKAGES=("${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}") ;;
  web) PACKAGES=("${WEB_PACKAGES[@]}") ;;
  reproducible) PACKAGES=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
                          "${REPRODUCIBLE_PACKAGES[@]}") ;;
  *) echo "usage: $0 [run | package | all | windows | windows-test | web | reproducible]" >&2; exit 2 ;;
esac

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  # A node that did not come from Debian brings its own npm.
  [ "$package" = npm ] && command -v npm >/dev/null && continue
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Velmora needs these Debian packages; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
