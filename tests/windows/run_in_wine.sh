#!/usr/bin/env bash
# run_in_wine.sh ARCH PROGRAM [ARGS...]
# Runs a console program built for Windows (ARCH i686 or x86_64) under Wine,
# in a fresh prefix that is removed afterwards, and exits with its exit code.
# Exits 77 (a skip for ctest) when this machine's Wine cannot run ARCH:
# some kernels cannot execute 32-bit x86 code at all.
set -u
arch=$1; shift

case "$arch" in
  x86_64) loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64 winearch=win64 ;;
  i686)   loader=/usr/lib/wine/wine   server=/usr/lib/wine/wineserver32 winearch=win32 ;;
  *) echo "run_in_wine.sh: unknown architecture $arch" >&2; exit 2 ;;
esac
[ -x "$server" ] || server=/usr/lib/wine/wineserver
if ! "$loader" --version >/dev/null 2>&1; then
  echo "SKIP: this machine's Wine cannot run $arch programs ($loader does not start here)"
  exit 77
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/livandra-wine.XXXXXX")
export WINEPREFIX=$prefix WINEARCH=$winearch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  WINESERVER=$server "$server" -k 2>/dev/null
  rm -rf "$prefix"
}
trap cleanup EXIT

# The console program needs no display; without one, Wine makes none.
unset DISPLAY WAYLAND_DISPLAY
"$loader" "$@"
status=$?
# Wine reports a program that could not be started at all as 53 and up with
# its own text on standard error; the program's own codes pass through.
exit $status
