#!/usr/bin/python3
"""Start-up of the program against a plain Qt Widgets window with the same controls.

Starts a private session bus (as a desktop has) and then, once on each window
system, a private Xvfb at 96 dpi and a private headless weston; on each it
starts the reference window (A) and the program (B) alternately, A B A B,
after a warm-up. The program is the benchmark's build of it (livandra_probed:
the program's own start-up and main window with the first-paint probe around
it). Each is started with LIVANDRA_EXIT_AFTER_FIRST_PAINT set, so it prints,
right after its first complete paint has been flushed to the window system,
the monotonic time, its CPU time and its peak resident size up to that moment,
and quits. The monotonic time is noted here just before the spawn.

Prints, for each window system and each of the two: the median and the
spread (quartiles, min..max) of the time from exec to the painted window, of
the CPU time to that point (with its user and kernel parts and the page faults
behind much of the latter) and of the peak resident memory, with the time
split into exec..main (loading and linking), main..shown (toolkit and window
set-up) and shown..painted (first expose, paint and flush), and the CPU and
peak memory of the whole run for comparison; then the medians of the
pair-by-pair ratios program / reference. After both window systems: the
in-process press times of bench/interaction_bench.cpp, the stripped sizes,
and last the medians of both window systems side by side, with the program
on Wayland once more without the toolkit's GPU buffer integration
(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none) for comparison: the program goes
without it by itself only where the compositor draws the title bars, which
weston does not, so this run shows what that saves. It never fails on
the figures: the exit code is non-zero only when something could not be run.

    bench/startup.py --build <build-dir> [--pairs N] [--warmup N]

--program and --reference put other binaries in the places of B and A, for
instance an older build of the program as A to see what a change did.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from figures import describe, quantile

PROBE_VARIABLE = "LIVANDRA_EXIT_AFTER_FIRST_PAINT"
# Which GPU buffer integration the toolkit loads on Wayland; "none" is no
# integration, and with Qt 6.4 no title bar drawn by the toolkit either.
BUFFER_INTEGRATION = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"
RUN_TIMEOUT_S = 30.0

# What the ratio of each measure should stay within.
TARGETS = {"time": 1.00, "cpu": 1.00, "rss": 1.05}


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def start_xvfb():
    """A private Xvfb at 96 dpi; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-dpi", "96", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # Xvfb writes the number and then a newline, and fails if the pipe is
    # closed in between: read up to the newline.
    said = b""
    deadline = time.monotonic() + 20
    while not said.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 64) if ready else b""
        if not chunk:
            break
        said += chunk
    os.close(read_end)
    number = said.decode().strip()
    if not said.endswith(b"\n") or not number.isdigit():
        xvfb.kill()
        sys.exit("startup.py: Xvfb did not start")
    return xvfb, ":" + number


def start_weston(runtime_dir):
    """A private headless weston in runtime_dir; returns (process, socket name)."""
    name = "livandra-bench-wayland"
    socket = os.path.join(runtime_dir, name)
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={name}", "--width=1280", "--height=1024",
         "--no-config", "--idle-time=0"],
        env={"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": runtime_dir},
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # weston listens once its back end, output and shell are loaded.
    deadline = time.monotonic() + 20
    while not os.path.exists(socket):
        if weston.poll() is not None or time.monotonic() > deadline:
            weston.kill()
            weston.wait()
            sys.exit("startup.py: weston did not start")
        time.sleep(0.05)
    return weston, name


def start_session_bus(env):
    """A private session bus, as every desktop session has one; returns (process, address)."""
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    ready, _, _ = select.select([bus.stdout], [], [], 20)
    address = bus.stdout.readline().strip() if ready else ""
    if not address:
        bus.kill()
        sys.exit("startup.py: dbus-daemon did not start")
    return bus, address


def run_once(executable, env):
    """Starts `executable` once; returns the figures of its first paint."""
    read_end, write_end = os.pipe()
    errors = tempfile.TemporaryFile()
    actions = [(os.POSIX_SPAWN_DUP2, write_end, 1), (os.POSIX_SPAWN_DUP2, errors.fileno(), 2),
               (os.POSIX_SPAWN_CLOSE, read_end)]
    started = monotonic_ns()
    pid = os.posix_spawn(executable, [executable], env, file_actions=actions)
    os.close(write_end)
    output = b""
    deadline = time.monotonic() + RUN_TIMEOUT_S
    while True:
        left = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(0.0, left))
        if not ready:
            os.kill(pid, signal.SIGKILL)
            break
        chunk = os.read(read_end, 4096)
        if not chunk:
            break
        output += chunk
    os.close(read_end)
    _, status, usage = os.wait4(pid, 0)
    line = next((l for l in output.decode(errors="replace").splitlines() if l.startswith("first-paint ")), None)
    if line is None or os.waitstatus_to_exitcode(status) != 0:
        errors.seek(0)
        said = errors.read().decode(errors="replace").strip().splitlines()[-10:]
        sys.exit(f"startup.py: {executable} gave no first-paint report "
                 f"(exit status {os.waitstatus_to_exitcode(status)})" + "".join("\n  " + l for l in said))
    errors.close()
    fields = dict(item.split("=", 1) for item in line.split()[1:])
    main_ns, shown_ns, painted_ns = (int(fields[k]) for k in ("main_ns", "shown_ns", "painted_ns"))
    return {
        "time": (painted_ns - started) / 1e6,          # ms, exec .. painted
        "cpu": int(fields["cpu_us"]) / 1e3,             # ms of CPU up to the paint
        "rss": int(fields["maxrss_kib"]) / 1024.0,      # MiB, peak resident up to the paint
        "user": int(fields["user_us"]) / 1e3,           # ms, of which in user space
        "sys": int(fields["sys_us"]) / 1e3,             # ms, of which in the kernel
        "faults": int(fields["minflt"]),                # page faults up to the paint
        "load": (main_ns - started) / 1e6,              # ms, exec .. main()
        "setup": (shown_ns - main_ns) / 1e6,            # ms, main() .. window shown
        "paint": (painted_ns - shown_ns) / 1e6,         # ms, shown .. painted and flushed
        "exit_cpu": (usage.ru_utime + usage.ru_stime) * 1e3,  # ms of CPU of the whole run
        "exit_rss": usage.ru_maxrss / 1024.0,           # MiB, peak of the whole run
    }


def stripped_size(executable):
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "stripped")
        subprocess.run(["strip", "-o", target, executable], check=True)
        return os.path.getsize(target)


def measure(paths, env, pairs, warmup):
    """Runs A and B alternately; returns their figures, measured pairs only."""
    probe_env = dict(env, **{PROBE_VARIABLE: "1"})
    for _ in range(warmup):
        for key in "AB":
            run_once(paths[key], probe_env)
    runs = {"A": [], "B": []}
    for _ in range(pairs):
        for key in "AB":
            runs[key].append(run_once(paths[key], probe_env))
    return runs


NAMES = {"A": "reference", "B": "program"}
MEASURES = [("time", "exec .. painted", "ms"), ("cpu", "CPU to painted", "ms"),
            ("user", "  user", "ms"), ("sys", "  system", "ms"), ("faults", "  page faults", ""),
            ("rss", "peak RSS to painted", "MiB"), ("load", "  exec .. main()", "ms"),
            ("setup", "  main() .. shown", "ms"), ("paint", "  shown .. painted", "ms"),
            ("exit_cpu", "CPU whole run", "ms"), ("exit_rss", "peak RSS whole run", "MiB")]
RATIOS = (("time", "time to painted"), ("cpu", "CPU to painted"), ("rss", "peak RSS"))


def print_runs(runs):
    for key in "AB":
        print(f"{NAMES[key]}:")
        for measure, title, unit in MEASURES:
            values = [run[measure] for run in runs[key]]
            digits = 2 if unit == "MiB" else 0 if unit == "" else 1
            print(f"  {title:<20} {describe(values, unit, digits)}")


def print_ratios(runs):
    print("Medians of the pair ratios program / reference (target):")
    for measure, title in RATIOS:
        ratios = [b[measure] / a[measure] for a, b in zip(runs["A"], runs["B"])]
        ratio = statistics.median(ratios)
        verdict = "within" if ratio <= TARGETS[measure] else "ABOVE"
        print(f"  {title:<16} {ratio:.3f}  (IQR {quantile(ratios, 0.25):.3f}..{quantile(ratios, 0.75):.3f}; "
              f"target <= {TARGETS[measure]:.2f}: {verdict})")


def print_side_by_side(by_system, without_integration):
    """The medians of both window systems in one table, and Wayland / X11;
    then the program on Wayland without the GPU buffer integration."""
    print("Medians, X11 beside Wayland:")
    print(f"  {'':<38}{'X11':>10}{'Wayland':>10}{'Wayland/X11':>13}")
    measures = (("time", "exec .. painted", "ms"), ("cpu", "CPU to painted", "ms"),
                ("rss", "peak RSS to painted", "MiB"))
    for key in "AB":
        for measure, title, unit in measures:
            x11, wayland = (statistics.median(run[measure] for run in by_system[system][key])
                            for system in ("X11", "Wayland"))
            label = f"{NAMES[key]} {title} ({unit})"
            print(f"  {label:<38}{x11:>10.1f}{wayland:>10.1f}{wayland / x11:>13.3f}")
    print(f"The program on Wayland with {BUFFER_INTEGRATION}=none, as it starts by itself where the compositor "
          "draws title bars (here on weston: no title bar):")
    for measure, title, unit in measures:
        x11 = statistics.median(run[measure] for run in by_system["X11"]["B"])
        wayland = statistics.median(run[measure] for run in without_integration)
        label = f"{NAMES['B']} {title} ({unit})"
        print(f"  {label:<38}{x11:>10.1f}{wayland:>10.1f}{wayland / x11:>13.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the CMake build folder")
    parser.add_argument("--pairs", type=int, default=20, help="measured pairs (default 20)")
    parser.add_argument("--warmup", type=int, default=3, help="unmeasured pairs first (default 3)")
    parser.add_argument("--presses", type=int, default=400, help="advance presses timed in-process")
    parser.add_argument("--help-presses", type=int, default=100, help='"?" presses timed in-process')
    parser.add_argument("--program", help="another program binary as B (default: the build's probed program)")
    parser.add_argument("--reference", help="another binary as A (default: the build's reference window)")
    args = parser.parse_args()

    program = args.program or os.path.join(args.build, "bench", "livandra_probed")
    reference = args.reference or os.path.join(args.build, "bench", "livandra_reference_window")
    interaction = os.path.join(args.build, "bench", "livandra_interaction_bench")
    for executable in (program, reference, interaction):
        if not os.access(executable, os.X_OK):
            sys.exit(f"startup.py: {executable} is missing; build the targets livandra_probed, "
                     "livandra_reference_window and livandra_interaction_bench first")
    for tool in ("Xvfb", "weston", "dbus-daemon", "strip"):
        if shutil.which(tool) is None:
            sys.exit(f"startup.py: {tool} is not installed")

    runtime_dir = tempfile.mkdtemp(prefix="livandra-bench-")  # 0700, as XDG_RUNTIME_DIR must be
    started = []
    # Only what a desktop session would hand the program; nothing of the
    # caller's Qt settings (a QT_QPA_PLATFORM=offscreen, say) leaks in.
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": os.environ.get("HOME", runtime_dir),
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "XDG_RUNTIME_DIR": runtime_dir,
    }
    try:
        bus, address = start_session_bus(env)
        started.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        xvfb, display = start_xvfb()
        started.append(xvfb)
        weston, socket = start_weston(runtime_dir)
        started.append(weston)
        systems = {
            "X11": (dict(env, DISPLAY=display, QT_QPA_PLATFORM="xcb"),
                    f"Xvfb {display} 1280x1024x24 at 96 dpi"),
            "Wayland": (dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland"),
                        f"headless weston {socket} 1280x1024"),
        }
        paths = {"A": reference, "B": program}
        by_system = {}
        for system, (system_env, where) in systems.items():
            by_system[system] = runs = measure(paths, system_env, args.pairs, args.warmup)
            print(f"Start-up on {system}, {args.pairs} pairs A B after {args.warmup} warm-up pairs; "
                  f"{where}, private session bus")
            print(f"  A reference: {reference}")
            print(f"  B program:   {program}")
            print_runs(runs)
            print_ratios(runs)
            sys.stdout.flush()

        wayland_env = dict(systems["Wayland"][0], **{PROBE_VARIABLE: "1", BUFFER_INTEGRATION: "none"})
        without_integration = [run_once(program, wayland_env) for _ in range(args.pairs)]

        print("In-process press times of the program (Xvfb):")
        sys.stdout.flush()
        result = subprocess.run([interaction, str(args.presses), str(args.help_presses)],
                                env=systems["X11"][0], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True, timeout=600)
        if result.returncode != 0:
            sys.exit("startup.py: the interaction benchmark failed")
        for line in result.stdout.splitlines():
            print("  " + line)

        print("Stripped size:")
        for key in "BA":
            size = stripped_size(paths[key])
            print(f"  {NAMES[key]:<10} {size} bytes ({size / 1024:.1f} KiB)")

        print_side_by_side(by_system, without_integration)
    finally:
        for process in reversed(started):
            process.terminate()
        for process in reversed(started):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
