#!/usr/bin/env bash
# Sets up a Debian 12 machine for this program and builds it, then
#   ./build.sh run       starts it (installs and builds only the program),
#   ./build.sh test      runs every test, stage by stage, and prints each stage's time,
#   ./build.sh windows   cross-compiles the Windows program,
#   ./build.sh web       builds the page into build-web/site/,
#   ./build.sh release   builds every file we ship afresh into release/, with SHA256SUMS,
#   ./build.sh packages run|test|windows|web|release   prints the Debian packages each one installs.
# LIVANDRA_NO_APT=1 skips the installation, for a machine that has what is
# needed from elsewhere.
set -euo pipefail
cd "$(dirname "$0")"

# --- What each command needs from Debian 12 ------------------------------------

# Building and running the program: the compiler and build tools, the toolkit,
# the picture decoder, the Wayland client library of the start-up check, and
# the font the windows are drawn in.
run_packages=(g++ cmake make pkg-config qt6-base-dev libjpeg62-turbo-dev libwayland-dev fonts-liberation)

# The Windows program: the posix thread-model cross compilers (the ones the
# toolchain files take; the meta packages would bring the win32-model ones
# too, which nothing uses), its installer and its portable zip.
windows_packages=(cmake make g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix nsis zip)

# A release: the program and its package (CPack asks dpkg-dev's
# dpkg-shlibdeps for its dependencies), the Windows programs, the page, and
# git for the commit's time and its source archive.
release_packages=("${run_packages[@]}" dpkg-dev "${windows_packages[@]}" emscripten git)

# What building the tests needs, beyond the run set: the tools that the
# build's configuration looks for, or that the build itself runs.
test_build_packages=(
  # the code style check
  clang-format
  # unit and window tests; the locale sources feed the number text tests
  libgtest-dev googletest locales
  # the end-to-end tests' interpreter and the privacy tests' tracer
  python3 strace
  # the fuzz target of the picture decoder
  clang libclang-rt-14-dev
  # the release check's snapshot and source archive of the tree
  git
)

# What the tests run, and the other targets: most of the download, installed
# while the build above compiles.
test_run_packages=(
  # the real program in an X server, driven by mouse, keyboard and accessibility tree
  xvfb xauth xdotool x11-utils dbus at-spi2-core python3-pyatspi
  # and heard through a real screen reader, with a window manager to make its
  # window active and a speech server whose output the test reads
  orca speech-dispatcher openbox
  # the program as a Wayland client, in a headless compositor
  weston qt6-wayland
  # the Debian package and its checks
  dpkg-dev file lintian desktop-file-utils appstream devscripts
  # the Windows program
  "${windows_packages[@]}"
  # 64-bit Wine for the Windows program's tests
  wine wine64 fonts-wine
  # the core's tests built for 32-bit x86 and run under user-mode emulation
  g++-multilib qemu-user
  # the page: emscripten, and its tests in three browser engines driven from
  # Python: headless Chromium, Firefox ESR (through puppeteer-core from npm,
  # over WebDriver BiDi) and WebKitGTK (its WebKitWebDriver, and the GObject
  # bindings of the small browser the tests give it)
  emscripten chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi
)
test_packages=("${run_packages[@]}" "${test_build_packages[@]}" "${test_run_packages[@]}")

packages_of() {
  case $1 in
    run) printf '%s\n' "${run_packages[@]}" ;;
    windows) printf '%s\n' "${windows_packages[@]}" ;;
    web) echo emscripten ;;
    release) printf '%s\n' "${release_packages[@]}" | awk '!seen[$0]++' ;;
    test) printf '%s\n' "${test_packages[@]}" | awk '!seen[$0]++' ;;
  esac
}

# --- Set-up -----------------------------------------------------------------------

# Says before anything starts what this machine lacks, rather than failing
# half-way: the packages are named as Debian 12 names them.
check_machine() {
  local command=$1 id='' version='' name='unknown'
  [ "${LIVANDRA_NO_APT:-}" = 1 ] && return 0
  if [ -r /etc/os-release ]; then
    id=$(. /etc/os-release && echo "${ID:-}")
    version=$(. /etc/os-release && echo "${VERSION_ID:-}")
    name=$(. /etc/os-release && echo "${PRETTY_NAME:-${ID:-unknown}}")
  fi
  local problem=''
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    problem="this system ($name) has no apt"
  elif [ "$id" != debian ] || [ "$version" != 12 ]; then
    problem="this system is $name"
  fi
  if [ -n "$problem" ]; then
    {
      echo "$0 $command installs what it needs on Debian 12 (bookworm) with apt, but $problem."
      echo "It needs these Debian 12 packages, or what your system calls them:"
      packages_of "$command" | tr '\n' ' ' | fold -s -w 78 | sed 's/^/  /'
      echo
      echo "Install them yourself, then run LIVANDRA_NO_APT=1 $0 $command"
    } >&2
    exit 1
  fi
}

missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null | awk '$2 == "installed" { print $1 }' || true)
  local p
  for p in "$@"; do
    grep -qxF "$p" <<<"$installed" || echo "$p"
  done
}

install_packages() {
  [ "${LIVANDRA_NO_APT:-}" = 1 ] && return 0
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "$0: needs root or sudo to install: ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# --- Builds -------------------------------------------------------------------------

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# The Windows program, cross-compiled: the shipped 32-bit build into
# build-windows/ and the same sources for 64-bit x86 into build-windows-x64/,
# each with its installer and portable zip.
windows_dir() { [ "$1" = i686 ] && echo build-windows || echo build-windows-x64; }

build_windows() {
  local arch=$1; shift
  local dir
  dir=$(windows_dir "$arch")
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# The release: every file we ship, built afresh from the last commit into
# build-release/ as the README's commands build them, and put into release/
# with SHA256SUMS (packaging/release/). Only a commit is released, so that
# the source archive is what the files were built from. Unpacked from a
# source archive, the tree is no checkout: the same files are built, but no
# source archive, since the one it came from is that.
make_release() {
  local source=()
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
      echo "$0 release builds the last commit, but these files have changed since; commit them first:" >&2
      git status --short --untracked-files=no >&2
      exit 1
    fi
    source=(source=HEAD)
  else
    echo "Not a git checkout: release/ gets no source archive"
  fi
  rm -rf build-release release
  bash packaging/release/build.sh build-release linux windows-i686 windows-x86_64 web
  bash packaging/release/collect.sh release linux=build-release/linux windows-i686=build-release/windows-i686 \
    windows-x86_64=build-release/windows-x86_64 web=build-release/web "${source[@]}"
}

# --- The test command's stages ----------------------------------------------------

check_format() {
  # One code style, .clang-format's, in every C++ file.
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# The program, its tests and the benchmarks' programs; warnings are errors here.
build_for_tests() {
  configure_and_build build -DBUILD_TESTING=ON -DLIVANDRA_BUILD_BENCH=ON -DLIVANDRA_WARNINGS_AS_ERRORS=ON
}

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
build_asan() {
  cmake --preset asan >/dev/null
  cmake --build --preset asan
}

# Whether this machine's Wine starts programs of the architecture: some
# kernels cannot execute 32-bit x86 code at all.
wine_runs() {
  local loader=/usr/lib/wine/wine64
  [ "$1" = i686 ] && loader=/usr/lib/wine/wine
  "$loader" --version >/dev/null 2>&1
}

# The Windows program and its tests under Wine. Where Wine cannot start the
# architecture's programs, only the program and its packages are built,
# warnings still errors, and the tests say why they did not run.
build_windows_for_tests() {
  local testing=ON
  wine_runs "$1" || testing=OFF
  build_windows "$1" -DBUILD_TESTING=$testing -DLIVANDRA_WARNINGS_AS_ERRORS=ON
}

test_windows() {
  if ! wine_runs "$1"; then
    echo "skipped: this machine's Wine cannot start $1 programs; the core's 32-bit arithmetic is tested by core32"
    return 0
  fi
  ctest --test-dir "$(windows_dir "$1")" --output-on-failure --parallel "$(nproc)"
}

# The page tests' npm packages, at the versions of tests/web/package-lock.json.
install_npm_packages() {
  bash tests/web/install_npm_packages.sh
}

# Figures only: a short start-up benchmark that never fails the run.
quick_benchmark() {
  bench/run.sh build 5 || echo "benchmark could not run"
}

# One line per stage:  stage NAME KIND AFTER COMMAND...
#   KIND compute  builds or computes on every core: the compute stages run one
#                 at a time, in this order;
#        wait     mostly waits on an X server, weston, Wine, a browser or apt's
#                 download: starts as soon as AFTER has passed, beside
#                 whatever else runs;
#        alone    runs when everything else has ended, with nothing beside it.
#   AFTER the stages whose results this one uses, comma-separated ("-" for
#   none); if one of them fails, this one is skipped. "~NAME" only waits for
#   NAME to end, whatever its result: the browsers' stages and the screen
#   readers' take turns that way, since each slows down the more the others
#   load the cores, and a screen reader's pass most of all.
# The compute stages come in the order that starts the long waits early. A new
# stage is one more line here (and its packages in test_build_packages or
# test_run_packages).
test_stages() {
  stage install       compute -                       install_packages "${run_packages[@]}" "${test_build_packages[@]}"
  stage install-rest  wait    install                 install_packages "${test_run_packages[@]}"
  stage npm           wait    -                       install_npm_packages
  stage format        compute install                 check_format
  stage build         compute install                 build_for_tests
  stage tests         wait    build,install-rest      ctest --test-dir build --output-on-failure --parallel "$(nproc)"
  stage package       wait    build,install-rest      bash tests/package/run.sh build
  stage web-build     compute install-rest            bash web/build.sh build-web site questionnaire_tests_wasm viewport_factor
  stage web-tests     wait    web-build,npm           env LIVANDRA_NATIVE_BUILD=build bash tests/web/run.sh
  stage web-firefox   wait    web-build,install-rest,npm bash tests/web/run.sh --engine firefox
  stage web-webkit    wait    web-build,install-rest,~web-firefox bash tests/web/run.sh --engine webkit
  stage web-listening wait    web-build,install-rest,build,~tests,~web-webkit bash tests/web/listen.sh
  stage win64-build   compute install-rest            build_windows_for_tests x86_64
  stage win64-tests   wait    win64-build             test_windows x86_64
  stage asan-build    compute install                 build_asan
  stage asan-tests    wait    asan-build,install-rest ctest --preset asan
  stage win32-build   compute install-rest            build_windows_for_tests i686
  stage win32-tests   wait    win32-build             test_windows i686
  stage core32        compute install-rest            bash tests/core32/run.sh
  stage release-check compute build,win32-build,web-build bash tests/release/run.sh build build-windows build-web
  stage bench         alone   build                   quick_benchmark
}

stage_names=()
declare -A stage_kind stage_after stage_command stage_state stage_seconds stage_cpu

stage() {
  local name=$1 kind=$2 after=$3
  shift 3
  case $kind in compute | wait | alone) ;; *) echo "stage $name: unknown kind $kind" >&2; exit 2 ;; esac
  # Kept as a space-separated list, empty for "-".
  after=${after//,/ }
  [ "$after" = - ] && after=''
  local earlier
  for earlier in $after; do
    earlier=${earlier#\~}
    if [ -z "${stage_kind[$earlier]:-}" ]; then
      echo "stage $name: comes after $earlier, which is not an earlier stage" >&2
      exit 2
    fi
  done
  stage_names+=("$name")
  stage_kind[$name]=$kind
  stage_after[$name]=$after
  printf -v "stage_command[$name]" '%q ' "$@"
  stage_state[$name]=pending
}

logs=build-logs
started_at=$EPOCHREALTIME

clock() {
  local seconds=${1%.*}
  printf '%d:%02d' $((seconds / 60)) $((seconds % 60))
}

elapsed_since() {
  awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }'
}

# Runs in the background; its result and time go to $logs/NAME.result.
launch_stage() {
  local name=$1
  stage_state[$name]=running
  echo "[$(clock "$(elapsed_since "$started_at")")] $name started"
  (
    set +e
    begin=$EPOCHREALTIME
    (set -e; eval "${stage_command[$name]}") </dev/null >"$logs/$name.log" 2>&1
    status=$?
    result=passed
    [ $status -eq 0 ] || result=failed
    # The CPU time of the stage's processes, user and system: "times" gives
    # the children's on its second line, as "1m2.500s 0m3.250s". It writes
    # to a file, since in a pipe it would run in a child of its own.
    times >"$logs/$name.times"
    cpu=$(tail -n 1 "$logs/$name.times" |
      awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } printf "%d", s }')
    echo "$result $(elapsed_since "$begin") $cpu" >"$logs/$name.result.part"
    mv "$logs/$name.result.part" "$logs/$name.result"
  ) &
}

collect_finished() {
  local name result seconds cpu
  for name in "${stage_names[@]}"; do
    [ "${stage_state[$name]}" = running ] && [ -f "$logs/$name.result" ] || continue
    read -r result seconds cpu <"$logs/$name.result"
    stage_state[$name]=$result
    stage_seconds[$name]=$seconds
    stage_cpu[$name]=$cpu
    echo "[$(clock "$(elapsed_since "$started_at")")] $name $result after $(clock "$seconds")"
  done
}

count_in_state() {
  local state=$1 name n=0
  for name in "${stage_names[@]}"; do
    [ "${stage_state[$name]}" = "$state" ] && n=$((n + 1))
  done
  echo $n
}

run_stages() {
  rm -rf "$logs"
  mkdir -p "$logs"
  local name after compute_busy
  while :; do
    collect_finished
    # The compute stages run one at a time, in the table's order: none starts
    # while one runs or an earlier one still waits for its AFTER.
    compute_busy=''
    for name in "${stage_names[@]}"; do
      [ "${stage_kind[$name]}" = compute ] && [ "${stage_state[$name]}" = running ] && compute_busy=1
    done
    for name in "${stage_names[@]}"; do
      [ "${stage_state[$name]}" = pending ] || continue
      after=$(state_of_earlier "${stage_after[$name]}")
      case $after in
        waiting)
          [ "${stage_kind[$name]}" = compute ] && compute_busy=1
          continue
          ;;
        failed:*)
          stage_state[$name]=skipped
          echo "[$(clock "$(elapsed_since "$started_at")")] $name skipped: ${after#failed:} did not pass"
          continue
          ;;
      esac
      case ${stage_kind[$name]} in
        wait) launch_stage "$name" ;;
        compute)
          [ -z "$compute_busy" ] && launch_stage "$name"
          compute_busy=1
          ;;
        alone)
          if [ "$(count_in_state running)" -eq 0 ] && [ "$(count_pending_before_alone)" -eq 0 ]; then
            launch_stage "$name"
          fi
          ;;
      esac
    done
    [ "$(count_in_state pending)" -eq 0 ] && [ "$(count_in_state running)" -eq 0 ] && break
    sleep 0.5
  done
  wait
}

# Of the stages a stage comes after: "failed:NAME" when one failed or was
# skipped, "waiting" when one has yet to end, else "passed".
state_of_earlier() {
  local earlier waiting=''
  for earlier in $1; do
    case ${stage_state[${earlier#\~}]} in
      pending | running) waiting=1 ;;
      failed | skipped) [ "${earlier:0:1}" = '~' ] || { echo "failed:$earlier"; return; } ;;
    esac
  done
  if [ -n "$waiting" ]; then echo waiting; else echo passed; fi
}

count_pending_before_alone() {
  local name n=0
  for name in "${stage_names[@]}"; do
    [ "${stage_kind[$name]}" != alone ] && [ "${stage_state[$name]}" = pending ] && n=$((n + 1))
  done
  echo $n
}

report_stages() {
  local name failed=()
  for name in "${stage_names[@]}"; do
    if [ "${stage_state[$name]}" = failed ]; then
      failed+=("$name")
      echo
      echo "===== $name failed; its output ($logs/$name.log):"
      cat "$logs/$name.log"
    fi
  done
  # What each test run counted, as its runner said it.
  echo
  for name in "${stage_names[@]}"; do
    [ -f "$logs/$name.log" ] || continue
    grep -E '^[0-9]+% tests passed|^[0-9]+ passed, [0-9]+ failed|^(package|page): [0-9]+ passed' "$logs/$name.log" |
      sed "s/^/$name: /" || true
  done
  echo
  local cpu_total=0
  printf '%-14s %-8s %7s %7s\n' stage result time cpu
  for name in "${stage_names[@]}"; do
    printf '%-14s %-8s %7s %7s\n' "$name" "${stage_state[$name]}" \
      "$( [ -n "${stage_seconds[$name]:-}" ] && clock "${stage_seconds[$name]}" || echo -)" \
      "$( [ -n "${stage_cpu[$name]:-}" ] && clock "${stage_cpu[$name]}" || echo -)"
    cpu_total=$((cpu_total + ${stage_cpu[$name]:-0}))
  done
  printf '%-14s %-8s %7s %7s\n' total "" "$(clock "$(elapsed_since "$started_at")")" "$(clock "$cpu_total")"
  echo "(time: wall clock; the waiting stages ran beside others, so the times overlap."
  echo " cpu: user and system time of the stage's processes, on all cores.)"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    return 1
  fi
}

# --- Commands -------------------------------------------------------------------------

case "${1:-}" in
  run)
    check_machine run
    install_packages "${run_packages[@]}"
    # The program alone; warnings stay warnings here.
    configure_and_build build -DBUILD_TESTING=OFF -DLIVANDRA_BUILD_BENCH=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=OFF
    exec ./build/ui/livandra
    ;;
  test)
    check_machine test
    test_stages
    run_stages
    report_stages
    ;;
  windows)
    check_machine windows
    install_packages "${windows_packages[@]}"
    build_windows x86_64 -DBUILD_TESTING=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=OFF
    build_windows i686 -DBUILD_TESTING=OFF -DLIVANDRA_WARNINGS_AS_ERRORS=OFF
    ;;
  web)
    # The page, into build-web/site/; web/build.sh installs emscripten where missing.
    check_machine web
    exec bash web/build.sh build-web site
    ;;
  release)
    check_machine release
    install_packages "${release_packages[@]}"
    make_release
    ;;
  packages)
    case "${2:-}" in
      run | test | windows | web | release) packages_of "$2" ;;
      *) echo "usage: $0 packages run|test|windows|web|release" >&2; exit 2 ;;
    esac
    ;;
  *)
    echo "usage: $0 run|test|windows|web|release|packages" >&2
    exit 2
    ;;
esac
