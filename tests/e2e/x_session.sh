#!/bin/bash
# Runs one command inside a private X server (or, with --wayland, a private
# headless Wayland compositor), and optionally a private D-Bus session with the
# accessibility bus, then tears everything down again.
#
#   x_session.sh [--wayland] [--a11y] -- COMMAND [ARG...]
#
# The X server is Xvfb at 1280x1024x24 and 96 dpi, on a display number it
# picks itself (-displayfd), so any number of these sessions can run side by
# side. COMMAND sees DISPLAY and, with --a11y, DBUS_SESSION_BUS_ADDRESS of a
# session bus on which the accessibility bus is already up.
#
# With --wayland there is no X server: weston runs with its headless back end
# (1280x1024, no input devices) and its desktop shell, listening in a runtime
# folder of this session's own; COMMAND sees that folder as XDG_RUNTIME_DIR,
# WAYLAND_DISPLAY as the absolute path of the socket, and no DISPLAY. The exit code is
# COMMAND's; every process started here is ended on the way out, whatever
# way that is (normal end, failure, Ctrl-C, or ctest's timeout).

set -u

a11y=0
wayland=0
while [ $# -gt 0 ]; do
  case "$1" in
    --a11y) a11y=1; shift ;;
    --wayland) wayland=1; shift ;;
    --) shift; break ;;
    *) echo "x_session.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: x_session.sh [--wayland] [--a11y] -- COMMAND [ARG...]" >&2
  exit 2
fi

server=Xvfb
[ "$wayland" = 1 ] && server=weston
for tool in "$server"; do
  command -v "$tool" >/dev/null || { echo "x_session.sh: $tool is not installed" >&2; exit 2; }
done
if [ "$a11y" = 1 ]; then
  for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "x_session.sh: $tool is not installed" >&2; exit 2; }
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/x_session.XXXXXX")
started=()   # pids of what this script started, in order

# The pids of the children of a process, read from /proc (no procps needed).
children_of() {
  local parent=$1 stat line fields pid
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue  # it may be gone by now
    # Fields after the command name, which is in parentheses and may hold
    # spaces: state, then the parent's pid.
    read -r -a fields <<<"${line##*) }"
    if [ "${fields[1]:-}" = "$parent" ]; then
      pid=${stat#/proc/}
      echo "${pid%/stat}"
    fi
  done
}

# Ends a process and everything it started; the children are found before
# their parent goes, so they are not lost to re-parenting.
kill_tree() {
  local pid=$1 child
  for child in $(children_of "$pid"); do
    kill_tree "$child"
  done
  kill -TERM "$pid" 2>/dev/null
}

cleanup() {
  local i pid
  trap - EXIT INT TERM HUP
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill_tree "${started[i]}"
  done
  # Give them a moment to go, then make sure.
  for _ in $(seq 1 20); do
    local alive=0
    for pid in "${started[@]}"; do
      kill -0 "$pid" 2>/dev/null && alive=1
    done
    [ "$alive" = 0 ] && break
    sleep 0.1
  done
  for pid in "${started[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Waits (bounded) until FILE holds a complete first line; prints that line.
wait_for_line() {
  local file=$1 what=$2 pid=$3
  for _ in $(seq 1 200); do
    if [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ]; then
      head -n 1 "$file"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "x_session.sh: $what exited before it was ready" >&2
      return 1
    fi
    sleep 0.05
  done
  echo "x_session.sh: $what was not ready within 10 s" >&2
  return 1
}

if [ "$wayland" = 1 ]; then
  runtime="$work/runtime"
  mkdir -m 0700 "$runtime"
  # --idle-time=0: the compositor never blanks its output and stops drawing.
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=wayland-test \
    --width=1280 --height=1024 --no-config --idle-time=0 >"$work/weston.log" 2>&1 &
  started+=($!)
  # weston listens once its back end, output and shell are loaded.
  ready=0
  for _ in $(seq 1 200); do
    if [ -S "$runtime/wayland-test" ]; then
      ready=1
      break
    fi
    kill -0 "${started[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$ready" != 1 ]; then
    echo "x_session.sh: weston did not come up within 10 s" >&2
    cat "$work/weston.log" >&2
    exit 2
  fi
  export WAYLAND_DISPLAY="$runtime/wayland-test"
  # The session's own runtime folder, as a desktop session has: without an X
  # display to tell sessions apart, the accessibility bus puts its socket
  # there under a fixed name, which two sessions must not share.
  export XDG_RUNTIME_DIR="$runtime"
  unset DISPLAY XAUTHORITY SESSION_MANAGER
else
  # -noreset: the server keeps its state (and the accessibility bus address on
  # its root window) when the program under test disconnects between runs.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  started+=($!)
  display=$(wait_for_line "$work/display" Xvfb "${started[-1]}") || { cat "$work/xvfb.log" >&2; exit 2; }
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
fi

if [ "$a11y" = 1 ]; then
  dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$work/bus" >"$work/dbus.log" 2>&1 &
  started+=($!)
  DBUS_SESSION_BUS_ADDRESS=$(wait_for_line "$work/bus" dbus-daemon "${started[-1]}") || { cat "$work/dbus.log" >&2; exit 2; }
  export DBUS_SESSION_BUS_ADDRESS
  # The launcher starts the accessibility bus at once, registers it on the
  # session bus and on the X root window; the registry daemon is started on
  # that bus when the first client asks for it.
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  started+=($!)
  ready=0
  for _ in $(seq 1 200); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
      ready=1
      break
    fi
    kill -0 "${started[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$ready" != 1 ]; then
    echo "x_session.sh: the accessibility bus did not come up" >&2
    cat "$work/at-spi.log" >&2
    exit 2
  fi
fi

# Run in the background and wait, so that a signal reaches the trap at once
# instead of after the command has ended by itself.
"$@" &
started+=($!)
wait "${started[-1]}"
exit $?
