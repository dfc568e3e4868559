#!/usr/bin/env bash
# web_e2e.sh: Velmora in the browser end to end: builds the site (scripts/web.sh), checks its size, and drives it in Debian's headless chromium on 127.0.0.1 (tests/web/web_e2e.js).
# Usage: scripts/web_e2e.sh [--screenshots DIR] [--only PART,...]
#   --screenshots DIR: also writes web-desktop.png, web-phone.png and web-forced-colours.png there
#   --only PART,...: runs only those parts of tests/web/web_e2e.js
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

scripts/web.sh

# The whole site, as a browser downloads it compressed on a first visit.
budget=$((150 * 1024))
zipped=$(gzipped_size build-web/site)
if [ "$zipped" -gt "$budget" ]; then
  echo "web_e2e.sh: the site comes to $zipped bytes gzipped, over the $budget allowed" >&2
  exit 1
fi
echo "ok   the site: $zipped bytes gzipped, within $budget"

# The driver, pinned by tests/web/package-lock.json.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/web_e2e.js build-web/site "$@"
