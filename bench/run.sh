#!/usr/bin/env bash
# Start-up benchmark: builds the program with the first-paint probe, the plain
# Qt reference window and the press benchmark in <build-dir>, then measures
# them under a private Xvfb and a private headless weston (see
# bench/startup.py). [pairs] defaults to 20; 5 is the quick run CI prints.
# Needs the Debian packages xvfb, weston, qt6-wayland, dbus (dbus-daemon),
# python3 and binutils.
#
#   bench/run.sh <build-dir> [pairs]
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
       cmake -S "$here/.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi; } >"$log" 2>&1 ||
   ! cmake --build "$build" --parallel "$(nproc)" \
       --target livandra_probed livandra_reference_window livandra_interaction_bench >>"$log" 2>&1; then
  cat "$log" >&2
  echo "$0: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT

if [ "$pairs" -lt 20 ]; then
  # The quick run: fewer pairs and presses, the same measures.
  exec /usr/bin/python3 "$here/startup.py" --build "$build" --pairs "$pairs" --warmup 1 \
    --presses 100 --help-presses 20
fi
exec /usr/bin/python3 "$here/startup.py" --build "$build" --pairs "$pairs"
