#!/usr/bin/env bash
# The Debian package, from build to removal, on this machine:
#
#   tests/package/run.sh BUILD_DIR
#
# BUILD_DIR is a configured and built tree of this project (with the program).
# The script makes the .deb from it with CPack, runs lintian on it, validates
# the desktop entry and the AppStream metadata, installs the package with
# apt-get, checks where its files landed and how the program was hardened,
# starts the program from its menu entry in a private X server and waits for
# its window, then purges the package and checks that nothing of it is left.
#
# Needs root or sudo (it installs and removes the package "livandra"; an
# earlier copy of it is purged first), and: cpack, lintian, desktop-file-validate
# (desktop-file-utils), appstreamcli (appstream), hardening-check (devscripts),
# dpkg-shlibdeps (dpkg-dev), file, readelf (binutils), Xvfb, xdotool, xprop
# (x11-utils). Every wait is bounded and the whole run is limited to 10 minutes.

set -euo pipefail

readonly whole_run_limit=600

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi

# The whole run under one time limit: timeout sends TERM, and the trap below
# still removes whatever was installed or started.
if [ -z "${LIVANDRA_PACKAGE_TEST_LIMITED:-}" ]; then
  export LIVANDRA_PACKAGE_TEST_LIMITED=1
  exec timeout --kill-after=30 "$whole_run_limit" bash "$0" "$@"
fi

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)

readonly package=livandra
readonly app_id=org.livandra.Livandra
readonly title='"Ливандра"'
readonly icon_sizes=(16 22 24 32 48 64 128 256)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive timeout 300
         apt-get -o DPkg::Lock::Timeout=120 -y -q)

passed=0
work=$(mktemp -d "${TMPDIR:-/tmp}/package_test.XXXXXX")
xvfb_pid=
program_pid=
installed_by_us=0

stop_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

is_installed() {
  [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" = "install ok installed" ]
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  stop_process "$program_pid"
  stop_process "$xvfb_pid"
  if [ "$installed_by_us" = 1 ] && is_installed; then
    echo "package test: removing $package after the failure" >&2
    "${apt_get[@]}" purge "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    echo "package: $passed passed, 1 failed"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

ok() {
  passed=$((passed + 1))
  echo "ok $passed - $*"
}

for tool in cpack lintian desktop-file-validate appstreamcli hardening-check dpkg-shlibdeps \
            file readelf Xvfb xdotool xprop apt-get dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f "$build_dir/CPackConfig.cmake" ] || fail "$build_dir is not a configured build of the program"
[ -x "$build_dir/ui/livandra" ] || fail "$build_dir/ui/livandra is not built"

# --- The sources of the menu entry and the metadata -------------------------

desktop_source="$source_dir/packaging/$app_id.desktop"
metainfo_source="$source_dir/packaging/$app_id.metainfo.xml"

desktop-file-validate "$desktop_source" >"$work/desktop-file-validate.txt" 2>&1 \
  || { cat "$work/desktop-file-validate.txt" >&2; fail "desktop-file-validate rejects $desktop_source"; }
cat "$work/desktop-file-validate.txt"
ok "desktop-file-validate accepts the desktop entry"

grep -qFx "Name=$title" "$desktop_source" || fail "the desktop entry's Name is not the title $title"
grep -qx "Icon=$app_id" "$desktop_source" || fail "the desktop entry's Icon is not $app_id"
grep -qx "Terminal=false" "$desktop_source" || fail "the desktop entry does not say Terminal=false"
LC_ALL=C.UTF-8 grep -qP '^Comment=.*\p{Cyrillic}' "$desktop_source" || fail "the desktop entry has no Russian Comment"
ok "the desktop entry names the program $title with its icon and a Russian comment"

appstreamcli validate --no-net --no-color "$metainfo_source" >"$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt" >&2; fail "appstreamcli rejects $metainfo_source"; }
cat "$work/appstream.txt"
ok "appstreamcli validate --no-net accepts the metadata"

# --- The package ------------------------------------------------------------

(cd "$build_dir" && timeout 300 cpack -G DEB -B "$work/cpack") >"$work/cpack.txt" 2>&1 \
  || { cat "$work/cpack.txt" >&2; fail "cpack could not make the package"; }
debs=("$work"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made not one package but: ${debs[*]}"
fi
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --info "$deb" control

[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "the package is not called $package"
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(sed -n '1s/^[a-z0-9.+-]* (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")
metainfo_version=$(grep -o '<release version="[^"]*"' "$metainfo_source" | head -n 1 | cut -d'"' -f2)
[ "$version" = "$changelog_version" ] \
  || fail "package version $version, but packaging/changelog's newest entry is $changelog_version"
[ "$version" = "$metainfo_version" ] \
  || fail "package version $version, but the metadata's newest release is $metainfo_version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libwayland-client0 libc6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] \
    || fail "the package does not depend on $needed (Depends: $depends)"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ", $recommends," == *", qt6-wayland,"* || ", $recommends," == *", qt6-wayland "* ]] \
  || fail "the package does not recommend qt6-wayland, the toolkit's Wayland plugin (Recommends: $recommends)"
ok "package $package $version, its changelog and metadata agree on the version, it depends on its libraries and the font, and recommends the Wayland plugin"

lintian_status=0
timeout 300 lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors in the package (exit $lintian_status)"
ok "lintian reports no error"

# --- Installation -------------------------------------------------------------

if is_installed; then
  echo "package test: an earlier $package is installed; purging it first"
  "${apt_get[@]}" purge "$package" >"$work/apt-purge-earlier.txt" 2>&1 \
    || { cat "$work/apt-purge-earlier.txt" >&2; fail "could not purge the earlier $package"; }
fi

# The folders of the package that are not on the machine yet must be gone
# again after the purge.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)/$|/\1|p' >"$work/package-dirs.txt"
while read -r dir; do
  [ -e "$dir" ] || echo "$dir"
done <"$work/package-dirs.txt" >"$work/new-dirs.txt"

installed_by_us=1
"${apt_get[@]}" install --no-install-recommends "$deb" >"$work/apt-install.txt" 2>&1 \
  || { cat "$work/apt-install.txt" >&2; fail "apt-get could not install the package"; }
is_installed || fail "dpkg does not list $package as installed"
ok "apt-get installs the package"

dpkg -L "$package" >"$work/listed.txt"
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/listed.txt" >"$work/files.txt"

expected=(
  /usr/bin/livandra
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/livandra.1.gz
  /usr/share/doc/livandra/copyright
  /usr/share/doc/livandra/changelog.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  grep -qFx "$path" "$work/files.txt" || fail "the package did not install $path"
done
[ -x /usr/bin/livandra ] || fail "/usr/bin/livandra is not executable"
cmp -s "$desktop_source" "/usr/share/applications/$app_id.desktop" \
  || fail "the installed desktop entry differs from packaging/$app_id.desktop"
cmp -s "$metainfo_source" "/usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "the installed metadata differs from packaging/$app_id.metainfo.xml"

# Each PNG's own width and height (bytes 16 to 23 of the file) match its folder.
png_size() {
  local -a b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))x$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}
for size in "${icon_sizes[@]}"; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG file"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
done
desktop-file-validate "/usr/share/applications/$app_id.desktop" >/dev/null \
  || fail "the installed desktop entry does not validate"
ok "the program, its desktop entry, its ${#icon_sizes[@]} PNG icons of the right sizes, the SVG icon and the metadata are installed"

# The installed program names the package's version, without a display.
version_output=$(env -i PATH=/usr/bin:/bin /usr/bin/livandra --version) \
  || fail "/usr/bin/livandra --version did not exit with status 0"
[ "${version_output%%$'\n'*}" = "livandra (Livandra) $version" ] \
  || fail "/usr/bin/livandra --version says \"${version_output%%$'\n'*}\", not the package version $version"
ok "/usr/bin/livandra --version names the package version $version"

# --- Hardening ----------------------------------------------------------------

# Control-flow protection cannot show in any program linked on Debian 12: the
# C library's start-up files (Scrt1.o, crti.o, crtn.o) carry no IBT/SHSTK
# marking, so the linker drops it from every executable. hardening-check is
# told not to ask for it, and the compile flags of our own code are checked
# below instead.
hardening_skip=()
case "$(uname -m)" in x86_64 | i?86) hardening_skip=(--nocfprotection) ;; esac
hardening-check "${hardening_skip[@]}" /usr/bin/livandra \
  || fail "hardening-check finds /usr/bin/livandra unhardened"
ok "hardening-check passes on /usr/bin/livandra"

# The installed program is the built one, stripped (same build id); the
# built one's debug information records the options each of its C++ compile
# units was compiled with.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: *//p'; }
[ -n "$(build_id /usr/bin/livandra)" ] || fail "/usr/bin/livandra has no build id"
[ "$(build_id /usr/bin/livandra)" = "$(build_id "$build_dir/ui/livandra")" ] \
  || fail "/usr/bin/livandra is not $build_dir/ui/livandra (build ids differ)"
readelf --debug-dump=info --dwarf-depth=1 "$build_dir/ui/livandra" 2>/dev/null \
  | sed -n 's/.*DW_AT_producer.*: \(GNU C++.*\)$/\1/p' | sort -u >"$work/producers.txt"
if [ -s "$work/producers.txt" ]; then
  flags=(-fstack-protector-strong -fstack-clash-protection)
  case "$(uname -m)" in x86_64 | i?86) flags+=(-fcf-protection) ;; esac
  for flag in "${flags[@]}"; do
    if grep -v -e " $flag\( \|=\|$\)" "$work/producers.txt"; then
      fail "the compile units above were compiled without $flag"
    fi
  done
  ok "every C++ compile unit of the program was compiled with ${flags[*]}"
else
  echo "note: $build_dir/ui/livandra has no debug information; its compile flags were not read"
fi

# --- The program from its menu entry --------------------------------------------

exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
[ -n "$exec_line" ] || fail "the installed desktop entry has no Exec"
read -r -a command_line <<<"$exec_line"
try_exec=$(sed -n 's/^TryExec=//p' "/usr/share/applications/$app_id.desktop")
[ "$(PATH=/usr/bin:/bin command -v "${try_exec:-${command_line[0]}}")" = /usr/bin/livandra ] \
  || fail "the menu entry's program is not /usr/bin/livandra"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 1 100); do
  if [ -s "$work/display" ] && [ "$(tail -c 1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
    display=$(head -n 1 "$work/display")
    break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start within 10 s"; }

mkdir -m 700 "$work/runtime" "$work/home"
env -i PATH=/usr/bin:/bin DISPLAY=":$display" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "${command_line[@]}" >"$work/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 1 150); do
  window=$(DISPLAY=":$display" xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$window" ] || { cat "$work/program.log" >&2; fail "no window named $title appeared within 30 s"; }
wm_class=$(DISPLAY=":$display" xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
[[ "$wm_class" == *"\"$startup_class\""* ]] \
  || fail "the window's $wm_class does not match the menu entry's StartupWMClass=$startup_class"
ok "the menu entry starts the installed program and its window $title appears"
stop_process "$program_pid"
program_pid=
stop_process "$xvfb_pid"
xvfb_pid=

# --- Removal --------------------------------------------------------------------

"${apt_get[@]}" purge "$package" >"$work/apt-purge.txt" 2>&1 \
  || { cat "$work/apt-purge.txt" >&2; fail "apt-get could not purge the package"; }
installed_by_us=0
[ -z "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" ] \
  || [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = not-installed ] \
  || fail "dpkg still knows $package: $(dpkg-query -W -f='${Status}' "$package")"
left=0
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "left behind: $path" >&2; left=1; fi
done <"$work/files.txt"
# A folder that came with the package may stay only for what others put in it
# meanwhile (an icon cache, say); the package's own files were checked above.
while read -r dir; do
  if [ -d "$dir" ]; then
    if [ -z "$(ls -A "$dir")" ]; then
      echo "left behind: $dir" >&2
      left=1
    else
      echo "note: $dir stays for what is not of the package: $(ls -A "$dir" | tr '\n' ' ')"
    fi
  fi
done <"$work/new-dirs.txt"
[ "$left" = 0 ] || fail "the purge left files or folders of the package behind"
ok "apt-get purge removes the package, its $(wc -l <"$work/files.txt") files and the $(wc -l <"$work/new-dirs.txt") folder(s) it brought"

echo "package: $passed passed, 0 failed"
