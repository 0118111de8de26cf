#!/usr/bin/python3
"""Start-up of the Windows program under 64-bit Wine against a bare Win32 window with the same controls.

One Wine session for the whole run (tests/windows/wine_session.py: a copy of
a template prefix, its fonts and locales, a private Xvfb at 96 dpi, Russian
locale), with its wineserver kept running, so that every start finds the same
warm Wine. In it the reference window (A) and the program (B) are started
alternately, A B A B, after a few warm-up pairs. The program is the
benchmark's build of it (livandra_probed.exe: the program's own start-up,
windows and resources with the first-paint probe after the main window is
shown); the reference is livandra_reference_window.exe (bench/windows/).
Each exits with code 0 right after its first complete paint, having printed
when its process was created, when the paint was done, its CPU time and
peak working set to that moment (bench/windows/paint_probe.h).

Measured here for each run: the wall time from just before the spawn of
wine64 to its exit (wait4), the CPU time of the wine64 process itself (its
rusage), and the CPU time the run cost Wine's own processes of the session
(wineserver, explorer, services...) and the X server, from /proc. From the
probe's line: spawn .. Windows process created (Wine's loader), created ..
painted, and painted .. exit. Prints the median and spread of each, then
the medians of the pair-by-pair ratios program / reference. It never fails
on the figures: the exit code is non-zero only when something could not be
run.

    bench/windows_startup.py --build <build-dir> [--pairs N] [--warmup N]
"""

import argparse
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from figures import describe, quantile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "windows"))
import wine_session  # noqa: E402

ARCH = "x86_64"
RUN_TIMEOUT_S = 60.0
# FILETIME counts 100 ns from 1601; the Unix epoch is this many of them later.
FILETIME_UNIX_EPOCH = 116444736000000000
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def filetime_ns(value):
    return (int(value) - FILETIME_UNIX_EPOCH) * 100


def cpu_ms_of(pids):
    """User plus system CPU time of these processes, in ms (tick resolution)."""
    total = 0
    for pid in pids:
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total * 1000.0 / CLOCK_TICKS


def session_helpers(prefix, exclude):
    """The processes of this Wine prefix (wineserver, explorer, services, ...)."""
    wanted = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) in exclude:
            continue
        try:
            if wanted in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except OSError:
            continue
    return found


def run_once(session, executable, helpers):
    """Starts `executable` once in the session; returns the figures of the run."""
    output = tempfile.TemporaryFile()
    helpers_before = cpu_ms_of(helpers)
    x_before = cpu_ms_of([session.xvfb.pid])
    spawned_wall = time.time_ns()
    spawned = time.monotonic_ns()
    process = session.spawn([executable], stdout=output)
    # A run that hangs is ended; wait4 below then reports it.
    timer = threading.Timer(RUN_TIMEOUT_S, lambda: os.kill(process.pid, signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(process.pid, 0)
    ended = time.monotonic_ns()
    timer.cancel()
    process.returncode = os.waitstatus_to_exitcode(status)
    session.processes.remove(process)
    helpers_cpu = cpu_ms_of(helpers) - helpers_before
    x_cpu = cpu_ms_of([session.xvfb.pid]) - x_before
    output.seek(0)
    said = output.read().decode(errors="replace")
    line = next((l for l in said.splitlines() if l.startswith("first-paint ")), None)
    if line is None or process.returncode != 0:
        sys.exit(f"windows_startup.py: {executable} gave no first-paint report (exit code {process.returncode})")
    fields = dict(item.split("=", 1) for item in line.split()[1:])
    created = filetime_ns(fields["created_ft"]) - spawned_wall
    painted = filetime_ns(fields["painted_ft"]) - spawned_wall
    total = ended - spawned
    return {
        "time": total / 1e6,                                  # ms, spawn .. exit
        "load": created / 1e6,                                # ms, spawn .. process created
        "start": (painted - created) / 1e6,                   # ms, created .. painted
        "close": (total - painted) / 1e6,                     # ms, painted .. exit
        "cpu": (usage.ru_utime + usage.ru_stime) * 1e3,       # ms, the wine64 process, whole run
        "user": usage.ru_utime * 1e3,
        "sys": usage.ru_stime * 1e3,
        "cpu_painted": int(fields["cpu_us"]) / 1e3,           # ms, the process up to the paint
        "helpers": helpers_cpu,                               # ms, Wine's own processes
        "x": x_cpu,                                           # ms, the X server
        "all_cpu": (usage.ru_utime + usage.ru_stime) * 1e3 + helpers_cpu + x_cpu,
        "rss": usage.ru_maxrss / 1024.0,                      # MiB, peak resident, whole run
        "ws": int(fields["peak_ws_kib"]) / 1024.0,            # MiB, peak working set to the paint
        "faults": usage.ru_minflt,
    }


NAMES = {"A": "reference", "B": "program"}
MEASURES = [("time", "spawn .. exit", "ms"), ("load", "  spawn .. created", "ms"),
            ("start", "  created .. painted", "ms"), ("close", "  painted .. exit", "ms"),
            ("cpu", "CPU of wine64", "ms"), ("user", "  user", "ms"), ("sys", "  system", "ms"),
            ("cpu_painted", "  to painted", "ms"), ("faults", "  page faults", ""),
            ("helpers", "CPU of Wine's helpers", "ms"), ("x", "CPU of the X server", "ms"),
            ("all_cpu", "CPU of all three", "ms"), ("rss", "peak RSS", "MiB"),
            ("ws", "peak working set", "MiB")]
RATIOS = (("time", "spawn .. exit"), ("start", "created .. painted"), ("cpu", "CPU of wine64"),
          ("all_cpu", "CPU of all three"), ("rss", "peak RSS"))


def print_runs(runs):
    for key in "AB":
        print(f"{NAMES[key]}:")
        for measure, title, unit in MEASURES:
            values = [run[measure] for run in runs[key]]
            digits = 2 if unit == "MiB" else 0 if unit == "" else 1
            print(f"  {title:<24} {describe(values, unit, digits)}")


def print_ratios(runs):
    print("Medians of the pair ratios program / reference:")
    for measure, title in RATIOS:
        ratios = [b[measure] / a[measure] for a, b in zip(runs["A"], runs["B"]) if a[measure] > 0]
        if not ratios:
            continue
        print(f"  {title:<20} {statistics.median(ratios):.3f}  "
              f"(IQR {quantile(ratios, 0.25):.3f}..{quantile(ratios, 0.75):.3f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the x86_64 CMake build folder")
    parser.add_argument("--pairs", type=int, default=20, help="measured pairs (default 20)")
    parser.add_argument("--warmup", type=int, default=3, help="unmeasured pairs first (default 3)")
    args = parser.parse_args()

    build = pathlib.Path(args.build).resolve()
    paths = {"A": build / "bench" / "windows" / "livandra_reference_window.exe",
             "B": build / "bench" / "windows" / "livandra_probed.exe"}
    for path in paths.values():
        if not path.is_file():
            sys.exit(f"windows_startup.py: {path} is missing; build the targets livandra_probed and "
                     "livandra_reference_window first")
    runs_ok, why = wine_session.can_run(ARCH)
    if not runs_ok:
        sys.exit(f"windows_startup.py: {why}")

    # The benchmark's own template prefix, made once and kept in the build.
    template = build / "bench" / "windows" / "wine-template"
    if not (template / "made").is_file() or (template / "made").read_text().strip() != ARCH:
        print("Making the Wine prefix template (once)...", flush=True)
        wine_session.make_template(template, ARCH)

    with wine_session.Session(template, paths["B"], None, ARCH) as session:
        # One wineserver for every run, rather than one started by the first
        # run and lingering for a few seconds after each.
        subprocess.run([wine_session.WINESERVER[ARCH], "-p"], env=session.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        helpers = []
        for _ in range(args.warmup):
            for key in "AB":
                run_once(session, str(paths[key]), helpers)
        helpers = session_helpers(session.prefix, {os.getpid()})
        runs = {"A": [], "B": []}
        for _ in range(args.pairs):
            for key in "AB":
                runs[key].append(run_once(session, str(paths[key]), helpers))

        print(f"Start-up under Wine ({subprocess.run([wine_session.WINE[ARCH], '--version'], env=session.env, capture_output=True, text=True).stdout.strip()}, "
              f"{ARCH}), {args.pairs} pairs A B after {args.warmup} warm-up pairs; "
              f"one prefix, Xvfb {session.env['DISPLAY']} 1280x1024x24 at 96 dpi, {session.locale}, "
              f"{len(helpers)} Wine helper processes")
        print(f"  A reference: {paths['A']}")
        print(f"  B program:   {paths['B']}")
        print_runs(runs)
        print_ratios(runs)
        print("Stripped size:")
        for key in "BA":
            size = paths[key].stat().st_size
            print(f"  {NAMES[key]:<10} {size} bytes ({size / 1024:.1f} KiB)")


if __name__ == "__main__":
    main()
