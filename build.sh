#!/usr/bin/env bash
# Sets up a Debian 12 machine for this program, builds it, and then either
# starts it (`./build.sh run`) or runs every test (`./build.sh test`).
set -euo pipefail
cd "$(dirname "$0")"

# What the build, the program and the tests need from Debian.
packages=(
  # build and run
  g++ cmake make pkg-config qt6-base-dev libjpeg62-turbo-dev fonts-liberation
  # the start-up check of the Wayland compositor, and the bare server of its test
  libwayland-dev
  # the code style check
  clang-format
  # unit and window tests; the locale sources feed the number text tests
  libgtest-dev googletest locales
  # the real program in an X server, driven by mouse, keyboard and accessibility tree
  xvfb xauth xdotool x11-utils dbus at-spi2-core python3 python3-pyatspi strace
  # the program as a Wayland client, in a headless compositor
  weston qt6-wayland
  # the fuzz target of the picture decoder
  clang libclang-rt-14-dev
  # the Debian package and its checks
  dpkg-dev file lintian desktop-file-utils appstream devscripts
  # the Windows program: both cross compilers, its installer and portable zip,
  # and 64-bit Wine for its tests
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 nsis zip wine wine64 fonts-wine
)

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIVANDRA_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# The Windows program, cross-compiled: the shipped 32-bit build into
# build-windows/ and the same sources for 64-bit x86 into build-windows-x64/,
# each with its installer and portable zip.
windows_dir() { [ "$1" = i686 ] && echo build-windows || echo build-windows-x64; }

build_windows() {
  local arch=$1 dir
  dir=$(windows_dir "$arch")
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DLIVANDRA_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing_packages
    build build
    exec ./build/ui/livandra
    ;;
  test)
    install_missing_packages
    # One code style, .clang-format's, in every C++ file.
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    build build
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    # Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake --preset asan >/dev/null
    cmake --build --preset asan
    ctest --preset asan
    bash tests/package/run.sh build
    # The Windows program under Wine: the tests of the shipped i686 build say
    # so and skip where 32-bit Wine cannot run; the x86_64 build's always run.
    for arch in i686 x86_64; do
      build_windows "$arch"
      ctest --test-dir "$(windows_dir "$arch")" --output-on-failure --parallel "$(nproc)"
    done
    # Figures only: a short start-up benchmark that never fails the run.
    bench/run.sh build 5 || echo "benchmark could not run"
    ;;
  windows)
    install_missing_packages
    build_windows x86_64
    build_windows i686
    ;;
  *)
    echo "usage: $0 run|test|windows" >&2
    exit 2
    ;;
esac
