#!/bin/bash
# The page benchmark (bench/web_page.py): builds the site, then times the
# page's first paint against a bare static page in headless Chromium, gives
# the site's weight and what a first visit loads, and runs Lighthouse
# (pinned in bench/package-lock.json, installed here with npm ci) on a phone
# and on a desktop. [pairs] defaults to 20.
#
#   bench/run_web.sh [pairs]
set -euo pipefail
cd "$(dirname "$0")/.."
web/build.sh build-web site >/dev/null
# Lighthouse from the lockfile; it drives Debian's Chromium and downloads
# no browser of its own.
if [ ! -f bench/node_modules/.package-lock.json ] || [ bench/package-lock.json -nt bench/node_modules/.package-lock.json ]; then
  (cd bench && npm ci --no-audit --no-fund --silent)
fi
exec timeout --kill-after=10 900 /usr/bin/python3 -B bench/web_page.py "$@"
