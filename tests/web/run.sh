#!/bin/bash
# The page's tests: builds the site and the core's tests for WebAssembly
# (web/build.sh), then drives Debian's headless Chromium through chromedriver
# against a local static server on 127.0.0.1, and runs the core's tests under
# node beside their native build. Closes with "N passed, N failed".
#
#   tests/web/run.sh [--only WORD...]
set -euo pipefail
cd "$(dirname "$0")/../.."
web/build.sh build-web site questionnaire_tests_wasm viewport_factor >/dev/null
# The core's tests built natively too, to compare their results with node's:
# those of the native build named by LIVANDRA_NATIVE_BUILD where the test
# command has made it, otherwise a core-only build of their own.
native_build=${LIVANDRA_NATIVE_BUILD:-build-web-native}
if [ ! -x "$native_build/tests/core/questionnaire_tests" ]; then
  native_build=build-web-native
  cmake -S . -B "$native_build" -DLIVANDRA_BUILD_UI=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build "$native_build" --parallel 2 --target questionnaire_tests >/dev/null
fi
export LIVANDRA_NATIVE_BUILD=$native_build
# Debian's python3, where python3-selenium is installed; the whole run is
# bounded as well as every wait in it.
exec timeout --kill-after=10 1200 /usr/bin/python3 -B tests/web/run_tests.py "$@"
