#!/usr/bin/env bash
# test.sh: sets up a fresh Debian machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh
build_tree build all -DBUILD_TESTING=ON
# Every test carries its own hang guard (CTest's TIMEOUT), so that a plain
# ctest in the build tree has it too; a test without one stops the run here.
ctest --test-dir build --show-only=json-v1 | python3 -c '
import json, sys
unguarded = [t["name"] for t in json.load(sys.stdin)["tests"]
             if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
for name in unguarded:
    print("test.sh: no TIMEOUT (hang guard) on test", name, file=sys.stderr)
sys.exit(1 if unguarded else 0)'
ctest --test-dir build --output-on-failure
