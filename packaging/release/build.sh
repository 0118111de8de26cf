#!/bin/bash
# Builds the parts of a release, each as the README's command for it builds
# it (no tests, warnings as warnings), each in a folder of its own:
#   packaging/release/build.sh BUILD_ROOT PART...
# PART is linux (the program, for the .deb), windows-i686, windows-x86_64
# (each program with its installer and portable zip) or web (the site); each
# lands in BUILD_ROOT/PART. Run from any folder; it builds the tree it is in.
set -euo pipefail
build_root=$(realpath -m "$1")
shift
cd "$(dirname "$0")/../.."

for part in "$@"; do
  dir=$build_root/$part
  echo "Building $part in $dir"
  case $part in
    linux)
      cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF -DLIVANDRA_BUILD_BENCH=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=OFF >/dev/null
      cmake --build "$dir" --parallel "$(nproc)"
      ;;
    windows-i686 | windows-x86_64)
      cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-${part#windows-}.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=OFF >/dev/null
      cmake --build "$dir" --parallel "$(nproc)"
      ;;
    web)
      bash web/build.sh "$dir" site
      ;;
    *)
      echo "$0: no part $part (linux, windows-i686, windows-x86_64, web)" >&2
      exit 2
      ;;
  esac
done
