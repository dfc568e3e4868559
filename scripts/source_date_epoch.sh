#!/usr/bin/env bash
# source_date_epoch.sh: prints the time every packed file is dated with: SOURCE_DATE_EPOCH when the caller set it, else the last commit's time, else (a tree without git, as a source archive is) the date of the newest entry in dist/changelog.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif [ -e .git ] && git log -1 --format=%ct 2>/dev/null; then
  :
else
  # A changelog entry ends in " -- Name <address>  Wed, 16 Dec 2026 12:00:00 +0000".
  date -d "$(sed -n 's/^ -- .*>  //p' dist/changelog | head -n 1)" +%s
fi
