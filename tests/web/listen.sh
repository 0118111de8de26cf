#!/bin/bash
# The page taken by ear: Firefox ESR, then Chromium, with Orca listening, in
# a private X session with its own D-Bus session and accessibility bus, the
# whole test by the keyboard alone (tests/web/listening_in_a_browser.py).
# The site must be built (build-web/site). Orca's words come in Russian
# where the test command's native build has compiled the locales, else in
# English; the checks read the program's own texts and Orca's state words.
# Closes with "N passed, N failed". About 140 s on idle cores, several times
# that beside the test command's builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
locales=build/tests/e2e/locales
[ -d "$locales" ] && export LOCPATH=$PWD/$locales
dpkg-query -W -f='engine: ${Package} ${Version}\n' firefox-esr chromium orca 2>/dev/null || true
exec timeout --kill-after=10 1500 bash tests/e2e/x_session.sh --a11y -- \
  /usr/bin/python3 -B tests/web/listening_in_a_browser.py build-web/site build-web/listening
