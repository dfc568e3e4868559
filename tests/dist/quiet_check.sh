#!/bin/sh
# quiet_check.sh: runs a validator and fails when it fails or says anything, so that hints and warnings count too.
# Usage: quiet_check.sh [--ignore-stdout] [--allow REGEX] command [arguments...]
#   --ignore-stdout  what the command writes on standard output is its product, not a remark
#   --allow REGEX    lines matching REGEX (a success line) are not remarks; blank lines never are
ignore_stdout=no
allow='^$'
while :; do
  case "$1" in
    --ignore-stdout) ignore_stdout=yes; shift ;;
    --allow) allow="^\$|$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ "$ignore_stdout" = yes ]; then
  said=$("$@" 2>&1 >/dev/null)
else
  said=$("$@" 2>&1)
fi
status=$?
remarks=$(printf '%s\n' "$said" | grep -Ev -- "$allow")
if [ "$status" -ne 0 ] || [ -n "$remarks" ]; then
  echo "$* (status $status):"
  printf '%s\n' "$said"
  exit 1
fi
