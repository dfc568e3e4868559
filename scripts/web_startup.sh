#!/usr/bin/env bash
# web_startup.sh: times Velmora's page to its first paint and to its dialog, in fresh headless chromium, against a hand-written floor page (tests/startup/web_floor.html) in turn, and prints the medians and ratios; also what Asyncify costs the wasm.
#
#   scripts/web_startup.sh [rounds]    (11 by default, after one warm-up round that is discarded)
#
# Builds the site (scripts/web.sh) and the same program without Asyncify,
# which cannot run but shows what the instrumentation adds to the wasm's
# size and compile. tests/web/web_startup.js serves both pages on
# 127.0.0.1 and loads each once a round, the order turning every round.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

rounds=${1:-11}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/web_startup.sh [rounds]" >&2
  exit 2
fi

scripts/web.sh velmora_web_plain >/dev/null
plain=build-web/platform/web/site/without-asyncify/velmora.wasm
wasm=$(ls build-web/site/velmora.*.wasm)
echo "velmora.wasm: $(wc -c <"$wasm") bytes, $(gzip -9 -c "$wasm" | wc -c) gzipped;" \
     "without Asyncify $(wc -c <"$plain") bytes, $(gzip -9 -c "$plain" | wc -c) gzipped;" \
     "the whole site $(gzipped_size build-web/site) gzipped"

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/web_startup.js build-web/site tests/startup/web_floor.html "$rounds" --plain-wasm "$plain"
