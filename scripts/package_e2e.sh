#!/usr/bin/env bash
# package_e2e.sh: builds the Debian package, checks it, installs it with apt, uses the installed program in a window, removes it and checks that nothing of it is left.
# Usage: scripts/package_e2e.sh   (as root: it installs and removes the package velmora)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "package_e2e.sh installs and removes a package: run it as root" >&2
  exit 1
fi
# What checking and using the package needs (lintian, the validators, a
# virtual X server); package.sh itself installs only what building it needs.
scripts/setup.sh all
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deb=$PWD/$(scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
echo "== $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian"

echo "== install"
if dpkg-query -W velmora >/dev/null 2>&1; then apt-get remove --purge -y -q velmora >/dev/null; fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null
mapfile -t files < <(dpkg-query -L velmora)
entry=/usr/share/applications/org.velmora.Velmora.desktop
metainfo=/usr/share/metainfo/org.velmora.Velmora.metainfo.xml
for each in /usr/bin/velmora "$entry" "$metainfo" /usr/share/man/man1/velmora.1.gz \
    /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz \
    /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.velmora.Velmora.png \
    /usr/share/icons/hicolor/scalable/apps/org.velmora.Velmora.svg; do
  [ -f "$each" ] || fail "not installed: $each"
done

echo "== the installed files under the desktop's validators"
tests/dist/quiet_check.sh desktop-file-validate "$entry" || fail "desktop-file-validate"
tests/dist/quiet_check.sh --allow "^✔ Validation was successful" appstreamcli validate --no-net "$metainfo" ||
  fail "appstreamcli validate"
tests/dist/quiet_check.sh --ignore-stdout man --warnings velmora || fail "man --warnings velmora"

echo "== velmora --version"
answer=$(velmora --version)
[ "$answer" = "velmora $version" ] || fail "velmora --version says '$answer'"
echo "$answer"

echo "== the installed program in a window"
scripts/e2e_window.sh /usr/bin/velmora "$entry" || fail "the installed program in a window"

echo "== remove"
apt-get remove --purge -y -q velmora >/dev/null
dpkg-query -W velmora >/dev/null 2>&1 && fail "velmora is still known to dpkg"
for each in "${files[@]}"; do
  if [ -d "$each" ]; then
    # A directory may stay only while another package owns it.
    if dpkg-query -S "$each" >/dev/null 2>&1; then continue; fi
    [ -e "$each" ] && fail "left behind: $each/"
  elif [ -e "$each" ] || [ -L "$each" ]; then
    fail "left behind: $each"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "The package builds, installs, runs and leaves nothing behind."
