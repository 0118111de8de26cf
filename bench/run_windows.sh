#!/usr/bin/env bash
# Start-up benchmark of the Windows program under 64-bit Wine: builds the
# probed program and the bare reference window (bench/windows/) in
# <build-dir>, an x86_64 mingw-w64 build folder, configuring it first if it
# is new, then measures them in one Wine session (see
# bench/windows_startup.py). [pairs] defaults to 20. Needs wine64, Xvfb,
# python3 and the mingw-w64 toolchain; not part of ./build.sh test.
#
#   bench/run_windows.sh <build-dir> [pairs]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build-dir> [pairs]" >&2
  exit 2
fi
build=$1
pairs=${2:-20}
case $pairs in
  '' | *[!0-9]* | 0) echo "$0: pairs must be a positive whole number" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Configured every time: a build folder made before the benchmark's targets
# existed would not know them.
if ! { if [ -f "$build/CMakeCache.txt" ]; then cmake -S "$here/.." -B "$build"; else
       cmake -S "$here/.." -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/toolchain-mingw-x86_64.cmake" \
         -DCMAKE_BUILD_TYPE=MinSizeRel; fi; } >"$log" 2>&1 ||
   ! cmake --build "$build" --parallel "$(nproc)" \
       --target livandra_probed livandra_reference_window >>"$log" 2>&1; then
  cat "$log" >&2
  echo "$0: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT

exec /usr/bin/python3 "$here/windows_startup.py" --build "$build" --pairs "$pairs"
