#!/usr/bin/env bash
# reproducible.sh: builds every artifact Velmora ships a second time, from a fresh clone of this commit in another folder, later, with another umask, time zone and locale, and fails unless each is the same bytes as this checkout's build and neither build's folder is written in any of them.
# Usage: scripts/reproducible.sh   (a checkout without uncommitted changes; this checkout's builds are brought up to date first, which after .ci/run's end-to-end runs is little work)
#
# The artifacts are those the build scripts list in their SHA256SUMS: the
# Debian package (package.sh), the 64- and 32-bit velmora.exe, both zips
# and the installer (windows.sh), every file of the web site (web.sh). A file
# that differs is shown by diffoscope. The second build is compiled, not
# taken from ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

started=$(date +%s)
scripts/setup.sh reproducible
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "reproducible.sh: this checkout has uncommitted changes; the second build is of the commit alone: commit first" >&2
  exit 1
fi
commit=$(git rev-parse HEAD)
first=$PWD
# Each build's SHA256SUMS, relative to its checkout.
SUMS=(build/package/package/SHA256SUMS build-windows/SHA256SUMS build-web/SHA256SUMS)

# build_all NAME [ARGS]: package.sh, windows.sh (ARGS) and web.sh in the
# current folder, each one's output in the log $work/NAME-<script>.log;
# says how long each took and how many files it compiled, or that it failed.
build_all() {
  local name=$1 script log started
  shift
  for script in "scripts/package.sh" "scripts/windows.sh $*" "scripts/web.sh"; do
    log=$work/$name-$(basename "${script%% *}").log
    started=$(date +%s)
    if ! $script >"$log" 2>&1; then
      echo "reproducible.sh: $script failed in $PWD:" >&2
      tail -n 40 "$log" >&2
      return 1
    fi
    echo "${script% }: $(($(date +%s) - started)) s, $(grep -c '] Building C' "$log") files compiled"
  done
}

work=$(mktemp -d /tmp/velmora-reproducible.XXXXXX)
at_exit "rm -rf '$work'"

echo "== the first build, in $first"
build_all first

# The second checkout's folder differs from the first in name and length.
second=$work/a-second-checkout-of-velmora
echo "== the second build, of $commit in $second"
git clone -q --no-checkout "$first" "$second"
git -C "$second" -c advice.detachedHead=false checkout -q "$commit"
(
  cd "$second"
  umask 0007
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8
  # ccache would hand back the first build's objects: compile them again.
  unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
  export CCACHE_DISABLE=1
  build_all second --no-drivers
)

echo "== the two builds compared"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for sums in "${SUMS[@]}"; do
  dir=$(dirname "$sums")
  (cd "$first/$dir" && sha256sum --quiet -c SHA256SUMS) || fail "the first build's $sums does not match its files"
  (cd "$second/$dir" && sha256sum --quiet -c SHA256SUMS) || fail "the second build's $sums does not match its files"
  if cmp -s "$first/$sums" "$second/$sums"; then
    echo "same: $(wc -l <"$first/$sums") file(s) of $sums"
    continue
  fi
  # Each file listed in either that is not the same in both.
  while read -r name; do
    fail "$dir/$name differs between the two builds"
    if [ -f "$first/$dir/$name" ] && [ -f "$second/$dir/$name" ]; then
      timeout 600 diffoscope --text - "$first/$dir/$name" "$second/$dir/$name" </dev/null || true
    else
      echo "$dir/$name is in one build only" >&2
    fi
  done < <(diff <(sort -k2 "$first/$sums") <(sort -k2 "$second/$sums") | sed -n 's/^[<>] [0-9a-f]*  //p' | sort -u)
done

echo "== neither build's folder written in any artifact"
# holds_folder FOLDER FILE...: names each FILE that holds FOLDER, as UTF-8
# or as UTF-16 (as Windows' resources write text); fails when one does.
holds_folder() {
  python3 -c '
import sys
folder, files = sys.argv[1], sys.argv[2:]
needles = (folder.encode(), folder.encode("utf-16-le"))
found = [name for name in files if any(needle in open(name, "rb").read() for needle in needles)]
for name in found:
    print(f"{name} holds {folder}", file=sys.stderr)
sys.exit(1 if found else 0)' "$@"
}
# Packed files are unpacked to be searched too: the package's files and
# control, the zips' and the installer's contents.
for build in "$first" "$second"; do
  unpacked=$work/unpacked-$(basename "$build")
  files=()
  for sums in "${SUMS[@]}"; do
    dir=$(dirname "$sums")
    while read -r _ name; do
      file=$build/$dir/$name
      into=$unpacked/$dir/$name.d
      files+=("$file")
      mkdir -p "$into"
      case "$name" in
        *.deb) dpkg-deb -R "$file" "$into" </dev/null ;;
        *.zip) python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$file" "$into" ;;
        *-setup.exe) 7z x -y -bso0 -bsp0 -o"$into" "$file" </dev/null ;;
      esac
    done <"$build/$sums"
  done
  mapfile -t -O ${#files[@]} files < <(find "$unpacked" -type f)
  for folder in "$first" "$second"; do
    holds_folder "$folder" "${files[@]}" || fail "an artifact built in $build, or a file in one, holds the folder $folder"
  done
  echo "searched the ${#files[@]} artifacts and files in them built in $build"
done

echo "reproducible.sh: $(($(date +%s) - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures reproducibility check(s) failed" >&2
  exit 1
fi
echo "Every artifact is the same bytes from both builds of $commit (SOURCE_DATE_EPOCH $(scripts/source_date_epoch.sh))."
