#!/usr/bin/env bash
# tests/core32/run.sh [BUILD_DIR]
# Builds the core's tests for 32-bit x86 Linux with the host's GCC
# (-m32 -msse2 -mfpmath=sse, Debian's g++-multilib) into BUILD_DIR
# (build-core32 by default) and runs them with ctest under qemu-i386
# user-mode emulation (Debian's qemu-user): the floating point of the
# shipped 32-bit Windows program, tested on every machine, since the kernel
# needs no 32-bit support for it. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-core32}
jobs=$(nproc)
[ "$jobs" -le 2 ] || jobs=2

# MinSizeRel: the optimisation the shipped Windows program is built with.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-i686.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DLIVANDRA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --target questionnaire_tests --parallel "$jobs"
ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --no-tests=error
