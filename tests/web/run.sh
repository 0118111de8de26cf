#!/bin/bash
# The page's tests: builds the site and the core's tests for WebAssembly
# (web/build.sh), then drives Debian's headless Chromium through chromedriver
# against a local static server on 127.0.0.1, and runs the core's tests under
# node beside their native build. Closes with "N passed, N failed".
#
#   tests/web/run.sh [--only WORD...]
set -euo pipefail
cd "$(dirname "$0")/../.."
web/build.sh build-web site questionnaire_tests_wasm >/dev/null
# The core's tests built natively too, to compare their results with node's.
cmake -S . -B build-web-native -DLIVANDRA_BUILD_UI=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-web-native --parallel 2 --target questionnaire_tests >/dev/null
# Debian's python3, where python3-selenium is installed; the whole run is
# bounded as well as every wait in it.
exec timeout --kill-after=10 1200 /usr/bin/python3 -B tests/web/run_tests.py "$@"
