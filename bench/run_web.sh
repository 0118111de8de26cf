#!/bin/bash
# The page benchmark (bench/web_page.py): builds the site, then times the
# page's first paint against a bare static page in headless Chromium and
# gives the site's weight. [pairs] defaults to 20.
#
#   bench/run_web.sh [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
web/build.sh build-web site >/dev/null
exec timeout --kill-after=10 900 /usr/bin/python3 -B bench/web_page.py "$@"
