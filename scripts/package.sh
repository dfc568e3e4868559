#!/usr/bin/env bash
# package.sh: builds Velmora's Debian package, velmora_<version>_<arch>.deb, with Debian's hardening flags and without the tests, the same bytes from the same commit, and its SHA256SUMS beside it.
# Usage: scripts/package.sh   (prints the path of the package on its last line)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
# The package keeps each file's permissions: they are the build's, not the
# umask's of whoever builds it (as dpkg-buildpackage does).
umask 022
# The flags a Debian package build uses, all hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
# CPack dates every file in the package SOURCE_DATE_EPOCH.
export_source_date_epoch
build_tree build/package package -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
rm -f build/package/package/*.deb build/package/package/SHA256SUMS
(cd build/package && cpack -G DEB >/dev/null)
deb=$(cd build/package/package && ls velmora_*.deb)
write_sums build/package/package "$deb"
echo "build/package/package/$deb"
