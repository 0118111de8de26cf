#!/bin/bash
# Puts the files of a release into one folder, with SHA256SUMS over them:
#   packaging/release/collect.sh OUT_DIR PART=DIR... [source=COMMIT]
#     linux=DIR             the Debian package, made by CPack from the build DIR
#     windows-i686=DIR      the program, its installer and its portable zip
#     windows-x86_64=DIR    from the build DIR, each named with its architecture
#     web=DIR               the site DIR/site as one archive
#     source=COMMIT         the sources of COMMIT of this tree's repository
# Files already in OUT_DIR stay, and SHA256SUMS covers them all. Every file is
# the same bytes from the same builds and commit, whatever the time zone, the
# locale and the umask.
set -euo pipefail
# The order of names (the globs, SHA256SUMS) must not follow the locale.
export LC_ALL=C
out=$(realpath -m "$1")
shift
# The build folders as absolute paths, before leaving the caller's folder.
parts=()
for part in "$@"; do
  case $part in
    source=*) parts+=("$part") ;;
    *=*) parts+=("${part%%=*}=$(realpath -m "${part#*=}")") ;;
    *) echo "$0: $part is not PART=DIR" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/../.."
version=$(sed -n 's/^project(Livandra VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "$0: no version in CMakeLists.txt's project()" >&2; exit 1; }
stem=livandra-$version

# The time the build DIR wrote into its files (cmake/SourceDateEpoch.cmake).
build_time() {
  sed -n 's/^LIVANDRA_SOURCE_DATE_EPOCH:INTERNAL=//p' "$1/CMakeCache.txt"
}

collect_deb() {
  local build=$1 packing=$out/.cpack
  (cd "$build" && cpack -G DEB -B "$packing") >"$out/.cpack.log" 2>&1 ||
    { cat "$out/.cpack.log" >&2; exit 1; }
  mv "$packing"/*.deb "$out/"
  rm -rf "$packing" "$out/.cpack.log"
}

collect_windows() {
  local arch=$1 build=$2
  cp "$build/livandra.exe" "$out/$stem-$arch.exe"
  cp "$build/$stem-setup.exe" "$out/$stem-$arch-setup.exe"
  cp "$build/$stem-$arch-portable.zip" "$out/$stem-$arch-portable.zip"
}

# Names sorted, one time, owner root, every file 0644 and every folder 0755
# (the linker makes the .wasm executable, after the umask), and no time in
# gzip's header: the archive then depends on the files' contents alone.
collect_site() {
  local build=$1 time staging=$out/.site
  time=$(build_time "$build")
  [ -n "$time" ] || { echo "$0: $build has no LIVANDRA_SOURCE_DATE_EPOCH in its cache" >&2; exit 1; }
  rm -rf "$staging"
  mkdir -p "$staging"
  cp -R "$build/site" "$staging/$stem-site"
  find "$staging" -type f -exec chmod 0644 {} +
  find "$staging" -type d -exec chmod 0755 {} +
  tar --create --format=gnu --sort=name --mtime="@$time" --owner=0 --group=0 --numeric-owner \
    --directory="$staging" "$stem-site" | gzip -n -9 >"$out/$stem-site.tar.gz"
  rm -rf "$staging"
}

# git archive is the same bytes for the same commit; gzip -n leaves out the time.
collect_source() {
  git archive --format=tar --prefix="$stem/" "$1" | gzip -n -9 >"$out/$stem-source.tar.gz"
}

mkdir -p "$out"
for part in "${parts[@]}"; do
  dir=${part#*=}
  case $part in
    linux=*) collect_deb "$dir" ;;
    windows-i686=* | windows-x86_64=*) arch=${part%%=*}; collect_windows "${arch#windows-}" "$dir" ;;
    web=*) collect_site "$dir" ;;
    source=*) collect_source "$dir" ;;
    *) echo "$0: no part $part" >&2; exit 2 ;;
  esac
done
(cd "$out" && rm -f SHA256SUMS && sha256sum -- * >SHA256SUMS)
echo "The release is in $out:"
(cd "$out" && ls -l)
