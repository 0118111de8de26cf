#!/bin/bash
# Builds the page into build-web/site/ with Debian's emscripten, installing
# it first where it is missing: index.html, the program (livandra.js and
# livandra.wasm), the picture, the fonts, the icons, the web app manifest and
# the service worker. Serve the folder with any static server, for example
# `python3 -m http.server -d build-web/site`.
#
#   web/build.sh [BUILD_DIR] [CMAKE_TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
shift || true

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if ! command -v emcmake >/dev/null || ! command -v emcc >/dev/null; then
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends emscripten
fi

# emscripten runs its JavaScript tools under node; a node that is not
# Debian's does not find Debian's copies of their modules by itself.
if [ -d /usr/share/nodejs ]; then
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
fi
# Debian's emscripten ships its system libraries prebuilt in a frozen cache
# under /usr/share, which every user reads and nobody writes.

emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DLIVANDRA_WARNINGS_AS_ERRORS=ON >/dev/null
if [ $# -eq 0 ]; then
  set -- site
fi
cmake --build "$build_dir" --parallel 2 --target "$@"
echo "The page is in $build_dir/site/"
