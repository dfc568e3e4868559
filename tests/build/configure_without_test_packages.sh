#!/bin/sh
# configure_without_test_packages.sh: configures the source tree as machines without the test profile's packages would, and checks that the program's configure succeeds, each missing part turned off in one line.
# Usage: configure_without_test_packages.sh SOURCE WORK
set -u
source=$1 work=$2
failures=0

# configure NAME HIDDEN-PC-FILES CMAKE-OPTIONS EXPECTED-LINE: a configure with
# those pkg-config files (a pattern) and CMake packages hidden; it must
# succeed and say the expected line.
configure() {
  name=$1 hidden=$2 options=$3 expected=$4
  rm -rf "$work"
  mkdir -p "$work/pkgconfig"
  for folder in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
    for pc in "$folder"/*.pc; do
      [ -e "$pc" ] || continue
      # shellcheck disable=SC2254
      case ${pc##*/} in
        $hidden) ;;
        *) ln -sf "$pc" "$work/pkgconfig/" ;;
      esac
    done
  done
  # shellcheck disable=SC2086
  PKG_CONFIG_LIBDIR=$work/pkgconfig cmake --no-warn-unused-cli -S "$source" -B "$work/build" -G Ninja $options \
    >"$work/out" 2>"$work/said"
  status=$?
  echo "== $name"
  cat "$work/said"
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $name: the configure failed (status $status)"
    failures=$((failures + 1))
  elif ! grep -qxF "$expected" "$work/said"; then
    echo "FAIL: $name: no line says: $expected"
    failures=$((failures + 1))
  fi
  rm -rf "$work"
}

configure "only what the run profile installs" "xcb-damage.pc|gtest*.pc|gmock*.pc|benchmark*.pc" \
  "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON" \
  "Velmora: the tests are off, GoogleTest or Qt Test is missing (scripts/setup.sh all installs them)"
configure "the tests' packages without xcb-damage" "xcb-damage.pc" "" \
  "Velmora: the start-up probe (scripts/startup.sh) is off, xcb-damage is missing (scripts/setup.sh all installs it)"
exit $((failures > 0))
