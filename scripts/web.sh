#!/usr/bin/env bash
# web.sh: builds Velmora for the browser: installs what is missing (scripts/setup.sh web), compiles the program to WebAssembly with emscripten and lays out the site in build-web/site/, the same bytes from the same commit, with build-web/SHA256SUMS of every file in it.
# Serve build-web/site/ with any web server, for example: python3 -m http.server -d build-web/site 8000
# Usage: scripts/web.sh [target...]   (targets of build-web to build besides the site)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

scripts/setup.sh web
# Debian's emcc runs parts of itself on node, which finds Debian's node
# modules only when told where they are if it is not Debian's own node.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build-web --target all "$@"

site=build-web/site
mapfile -t files < <(cd build-web && find site -type f | LC_ALL=C sort)
write_sums build-web "${files[@]}"
echo "web.sh: $site written; a first visit downloads $(gzipped_size "$site") bytes of it gzipped"
