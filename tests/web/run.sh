#!/bin/bash
# The page's tests in one browser engine: builds the site (web/build.sh),
# serves it from a local static server on 127.0.0.1 and drives the engine
# through tests/web/engines.py. Closes with "N passed, N failed".
#
#   tests/web/run.sh [--engine chromium|firefox|webkit] [--only WORD...]
#
# chromium (the default): Debian's headless Chromium through chromedriver;
#   with it run the core's tests built for WebAssembly, under node, compared
#   with their native build.
# firefox: Debian's Firefox ESR over WebDriver BiDi, through puppeteer-core
#   from tests/web/package-lock.json (npm ci here if not installed yet).
# webkit: WebKitGTK through Debian's WebKitWebDriver, in a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
engine=chromium
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = --engine ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    engine=${args[i + 1]}
  fi
done

if [ "$engine" = chromium ]; then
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
else
  web/build.sh build-web site viewport_factor >/dev/null
fi
# axe-core for Chromium's audit, puppeteer-core to drive Firefox.
if [ "$engine" != webkit ] && [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  bash tests/web/install_npm_packages.sh
fi
case $engine in
  chromium) package=chromium ;;
  firefox) package=firefox-esr ;;
  *) package=webkit2gtk-driver ;;
esac
dpkg-query -W -f='engine: ${Package} ${Version}\n' "$package" 2>/dev/null || true
# Debian's python3, where python3-selenium is installed; the whole run is
# bounded as well as every wait in it.
exec timeout --kill-after=10 1200 /usr/bin/python3 -B tests/web/run_tests.py --engine "$engine" "$@"
