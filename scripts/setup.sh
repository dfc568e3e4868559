#!/usr/bin/env bash
# setup.sh: installs the Debian packages that building, testing and running Velmora need, each only when missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config    # the build
  qt6-base-dev                        # the dialog layer's windows
  llvm                                # llvm-rc, the resource compiler
  libgtest-dev libbenchmark-dev       # tests and benchmarks
  clang libclang-rt-14-dev            # libFuzzer with the sanitizers
  locales                             # localedef, for the locale test
  xvfb xauth xdotool x11-utils imagemagick  # driving the real window headlessly
  openbox wmctrl                      # a window manager to close it through
  libxcb1-dev libxcb-damage0-dev      # trying the display before Qt starts; the start-up probe
  libncurses-dev                      # the terminal backend
  tmux                                # driving the program in a terminal headlessly
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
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
