#!/bin/bash
# What the page's tests take from npm, at the versions package-lock.json
# pins, into tests/web/node_modules: puppeteer-core (it drives Firefox ESR)
# and axe-core. No browser is downloaded: the tests start Debian's.
set -euo pipefail
cd "$(dirname "$0")"
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_HEADLESS_SHELL_DOWNLOAD=1
exec timeout 600 npm ci --no-audit --no-fund --ignore-scripts
