#!/usr/bin/env bash
# web_e2e.sh: Velmora in the browser end to end: builds the site (scripts/web.sh), checks its size, and drives it in Debian's headless chromium on 127.0.0.1 (tests/web/web_e2e.js).
# Usage: scripts/web_e2e.sh [--measure N] [--screenshots DIR]
#   --measure N: the median time to the dialog's first paint over N fresh loads, instead of the checks
#   --screenshots DIR: also writes web-desktop.png and web-phone.png there
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh

# The program and its scripts, as a browser downloads them compressed.
budget=$((150 * 1024))
zipped=$(( $(gzip -9 -c build-web/site/velmora.wasm | wc -c) + $(gzip -9 -c build-web/site/velmora.js | wc -c) ))
if [ "$zipped" -gt "$budget" ]; then
  echo "web_e2e.sh: velmora.wasm and velmora.js come to $zipped bytes gzipped, over the $budget allowed" >&2
  exit 1
fi
echo "ok   velmora.wasm and velmora.js: $zipped bytes gzipped, within $budget"

# The driver, pinned by tests/web/package-lock.json.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/web_e2e.js build-web/site "$@"
