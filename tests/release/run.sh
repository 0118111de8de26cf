#!/bin/bash
# Whether the files a release holds come out the same, byte for byte, when
# built a second time elsewhere, later, and under another time zone, locale
# and umask:
#   tests/release/run.sh LINUX_BUILD WINDOWS_I686_BUILD WEB_BUILD
# The first build is the test command's own (the three folders named: the
# Linux program, the shipped 32-bit Windows program with its installer and
# portable zip, the site). The second unpacks the sources of the tree as it
# stands from their source archive (so the build's time comes from the
# archive, not from git) into a folder of another path and builds the same
# parts again as the release does (packaging/release/build.sh), without
# SOURCE_DATE_EPOCH. Both builds' files are collected as the release collects
# them (packaging/release/collect.sh): the .deb, the program, the installer,
# the portable zip, the site archive and the source archive. Each file that
# differs is named, with the first differing byte and what differs inside it.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 LINUX_BUILD WINDOWS_I686_BUILD WEB_BUILD" >&2; exit 2; }
linux_build=$(realpath "$1")
windows_build=$(realpath "$2")
web_build=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
cd "$tree"

work=$(mktemp -d /tmp/livandra-release-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

commit=$(bash "$here/snapshot_commit.sh" "$work/index")
echo "The tree as built: commit $commit"

bash packaging/release/collect.sh "$work/first" \
  linux="$linux_build" windows-i686="$windows_build" web="$web_build" source="$commit" >/dev/null

# What the second build changes, each against what this process has.
other_umask=0002
[ "$(umask)" = 0002 ] && other_umask=0022
other_locale=C.UTF-8
[ "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" = C.UTF-8 ] && other_locale=POSIX
other_tz=XYZ-13:45 # 13 h 45 min ahead of UTC; the current one is never that
second_tree=$work/another/and/longer/path
mkdir -p "$second_tree"
tar -xzf "$work/first/"livandra-*-source.tar.gz -C "$second_tree"
second_tree=$(echo "$second_tree"/livandra-*)
echo "Second build in $second_tree: umask $other_umask, TZ=$other_tz, LC_ALL=$other_locale, SOURCE_DATE_EPOCH unset"
(
  umask "$other_umask"
  unset SOURCE_DATE_EPOCH LANGUAGE
  export TZ=$other_tz LC_ALL=$other_locale LANG=$other_locale
  bash "$second_tree/packaging/release/build.sh" "$work/second-build" linux windows-i686 web >"$work/second-build.log" 2>&1 ||
    { cat "$work/second-build.log"; echo "The second build failed"; exit 1; }
  bash "$second_tree/packaging/release/collect.sh" "$work/second" \
    linux="$work/second-build/linux" windows-i686="$work/second-build/windows-i686" web="$work/second-build/web" >/dev/null
  # The source archive again from this tree's repository, under the same changes.
  bash packaging/release/collect.sh "$work/second" source="$commit" >/dev/null
)

differing=0
mapfile -t names < <({ ls "$work/first"; ls "$work/second"; } | LC_ALL=C sort -u)
for name in "${names[@]}"; do
  first=$work/first/$name second=$work/second/$name
  if [ ! -f "$first" ] || [ ! -f "$second" ]; then
    echo "DIFFERS: $name is made by one build only"
    differing=$((differing + 1))
  elif cmp -s "$first" "$second"; then
    echo "same: $name ($(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -c1-16)…)"
  else
    echo "DIFFERS: $name: $(cmp "$first" "$second" 2>&1 | sed "s,$work/,,g")"
    python3 "$here/explain_difference.py" "$first" "$second" | sed 's/^/    /'
    differing=$((differing + 1))
  fi
done
if [ $differing -gt 0 ]; then
  echo "release: $differing of ${#names[@]} files differ between the two builds"
  exit 1
fi
echo "release: ${#names[@]} files, each the same in both builds"
