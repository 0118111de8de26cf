#!/usr/bin/env bash
# Builds the JPEG decoder's libFuzzer target with clang and fuzzes it.
#
#   tests/fuzz/run.sh [seconds] [extra libFuzzer options...]
#
# seconds defaults to 300. The fuzzer runs over a copy of tests/fuzz/corpus
# in its own build folder (build-fuzz/ at the top of the tree, or
# $FUZZ_BUILD_DIR); afterwards the inputs that reach code the committed corpus
# does not are merged back into tests/fuzz/corpus (commit them), and the
# number of runs and the coverage are printed. A crash leaves its input in
# <build>/crashes/ and makes this script fail: once the decoder is fixed,
# copy the input into tests/fuzz/crashes/ so that ctest replays it for good.
#
# Needs clang++ with libFuzzer (Debian: clang, libclang-rt-14-dev) and
# libjpeg62-turbo-dev. Environment:
#   CLANGXX          the compiler (default clang++)
#   FUZZ_BUILD_DIR   where to build and keep the working corpus
#   FUZZ_JOBS        parallel fuzzing processes (default 1)
#   FUZZ_NO_MERGE=1  leave tests/fuzz/corpus alone
#   FUZZ_MERGE_MAX_BYTES  largest new input offered to the merge (default 4096)
#   FUZZ_LIBJPEG_SRC a libjpeg-turbo source tree (`apt-get source
#                    libjpeg-turbo`, which needs a deb-src entry): it is built
#                    with the same instrumentation and linked statically in
#                    place of the system library. Without it libFuzzer sees
#                    only our own code (a few dozen edges) and mutates almost
#                    blindly; with it, it is guided by libjpeg's parsing and
#                    decoding paths too. The build goes to <build>/libjpeg.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-300}
shift || true
# (0 is refused: libFuzzer would take it as "no limit".)
case "$seconds" in
  ''|*[!0-9]*|0) echo "usage: $0 [seconds > 0] [libFuzzer options...]" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
clangxx=${CLANGXX:-clang++}
jobs=${FUZZ_JOBS:-1}
fuzzer=$build/decode_jpeg_fuzzer
work=$build/corpus
crashes=$build/crashes
log=$build/fuzz.log
corpus=$here/corpus
# The committed corpus should stay small; a merge that grows it past this
# is reported so that the new files can be looked at before committing.
budget_kib=200

mkdir -p "$build" "$crashes"

jpeg_flags=(-ljpeg)
if [ -n "${FUZZ_LIBJPEG_SRC:-}" ]; then
  clangc=${CLANGC:-${clangxx/clang++/clang}}
  lib=$build/libjpeg
  if [ ! -f "$lib/libjpeg.a" ]; then
    echo "== building an instrumented libjpeg from $FUZZ_LIBJPEG_SRC"
    # SIMD off: its assembly would be invisible to the instrumentation, and
    # the C paths it replaces are the ones worth covering. Only the static
    # library is built, and nothing is installed.
    cmake -S "$FUZZ_LIBJPEG_SRC" -B "$lib" -G "Unix Makefiles" \
      -DCMAKE_C_COMPILER="$clangc" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >"$build/libjpeg.log" 2>&1
    cmake --build "$lib" --parallel "$(nproc)" --target jpeg-static >>"$build/libjpeg.log" 2>&1
  fi
  # jconfig.h is generated in the build folder, the other headers are in the source.
  jpeg_flags=(-isystem "$lib" -isystem "$FUZZ_LIBJPEG_SRC" "$lib/libjpeg.a")
fi

# The same flags as the fuzzer that tests/fuzz/CMakeLists.txt builds for ctest.
echo "== building $fuzzer"
"$clangxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Wall -Wextra \
  -I"$root" \
  "$root/ui/jpeg/jpeg_decoder.cpp" "$here/decode_jpeg_fuzzer.cpp" \
  "${jpeg_flags[@]}" -o "$fuzzer"

if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
  echo "no corpus in $corpus" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
cp "$corpus"/* "$work"/

options=(
  -max_len=65536 -timeout=5 -rss_limit_mb=2048
  -max_total_time="$seconds"
  -dict="$here/jpeg.dict"
  -artifact_prefix="$crashes/"
  -print_final_stats=1
)
if [ "$jobs" -gt 1 ]; then
  # Several processes share the working corpus; each logs to fuzz-N.log in
  # the current folder, so run them from the build folder.
  options+=(-fork="$jobs" -ignore_crashes=0)
fi

echo "== fuzzing for ${seconds}s over a copy of $corpus ($(ls "$work" | wc -l) files)"
status=0
(cd "$build" && "$fuzzer" "${options[@]}" "$@" "$work") >"$log" 2>&1 || status=$?

# libFuzzer's periodic lines end with the final "DONE" (or the line before a
# crash); the statistics block follows when it stops normally.
last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
echo "== last status line: ${last:-none}"
echo "== executions: ${runs:-see $log}   execs/s: ${speed:-?}"

if [ "$status" -ne 0 ]; then
  echo "== the fuzzer stopped with status $status; see $log" >&2
  grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || true
  ls -l "$crashes" >&2 || true
  exit "$status"
fi

if [ "${FUZZ_NO_MERGE:-0}" != 1 ]; then
  # Only inputs up to FUZZ_MERGE_MAX_BYTES are offered to the merge, and it
  # keeps those that reach edges the corpus does not (-use_counters=0: a
  # mere change in how often an edge runs does not count), fewest and
  # smallest first. Both keep the committed corpus small.
  max_bytes=${FUZZ_MERGE_MAX_BYTES:-4096}
  candidates=$build/candidates
  rm -rf "$candidates"
  mkdir -p "$candidates"
  find "$work" -maxdepth 1 -type f -size -"$((max_bytes + 1))"c -exec cp {} "$candidates"/ \;
  before=$(ls "$corpus" | wc -l)
  echo "== merging new inputs (of $(ls "$candidates" | wc -l) up to $max_bytes bytes) into $corpus"
  "$fuzzer" -merge=1 -use_counters=0 -max_len=65536 -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" "$corpus" "$candidates" >"$build/merge.log" 2>&1
  grep -E 'MERGE-OUTER: [0-9]+ new files' "$build/merge.log" || true
  after=$(ls "$corpus" | wc -l)
  size_kib=$(du -sk --apparent-size "$corpus" | cut -f1)
  echo "== corpus: $before -> $after files, ${size_kib} KiB"
  if [ "$size_kib" -gt "$budget_kib" ]; then
    echo "== the corpus is past ${budget_kib} KiB: drop the largest new files, or merge again" \
         "with a smaller FUZZ_MERGE_MAX_BYTES, before committing" >&2
  fi
fi

# Coverage of the whole committed corpus, as the fuzzer measures it.
echo "== coverage of $corpus:"
"$fuzzer" -runs=0 -max_len=65536 "$corpus" 2>&1 | grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' | tail -n 1
