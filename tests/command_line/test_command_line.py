"""The program at the command line, one row per case: the arguments and the
environment it is started with, and the exit status, the stream and the text
it must answer with. Every case that must not open a window runs without a
display, so that a program that went on to the toolkit would abort (status
-6) or hang (killed at the time limit) instead of passing.

    test_command_line.py PROGRAM PROJECT_NAME VERSION
"""

import os
import subprocess
import sys
import tempfile
import time

program, project_name, version = sys.argv[1:4]

USAGE_FIRST_LINE = "Usage: livandra [OPTION]"
NO_SESSION = "livandra: needs a graphical session, but "

# (name, arguments, environment beside the base one, status, stream, texts).
# `stream` is where every text must appear; the other stream must stay empty.
# A text that ends in "\n" must be a whole line of it.
CASES = [
    ("help", ["--help"], {}, 0, "stdout",
     [USAGE_FIRST_LINE + "\n", "--help", "--version", "DISPLAY", "WAYLAND_DISPLAY"]),
    ("help, abbreviated", ["--he"], {}, 0, "stdout", [USAGE_FIRST_LINE + "\n"]),
    ("help wins when it comes first", ["--help", "--bogus"], {}, 0, "stdout", [USAGE_FIRST_LINE + "\n"]),
    ("help with a display", ["--help"], {"DISPLAY": ":0"}, 0, "stdout", [USAGE_FIRST_LINE + "\n"]),
    ("version", ["--version"], {}, 0, "stdout",
     [f"livandra ({project_name}) {version}\n", "Copyright", "MIT"]),
    ("version, abbreviated", ["--vers"], {}, 0, "stdout", [f"livandra ({project_name}) {version}\n"]),
    ("unknown long option", ["--bogus"], {}, 2, "stderr",
     ["livandra: unrecognized option '--bogus'\n", USAGE_FIRST_LINE]),
    ("unknown option before help", ["--bogus", "--help"], {}, 2, "stderr",
     ["livandra: unrecognized option '--bogus'\n", USAGE_FIRST_LINE]),
    ("unknown short option", ["-x"], {}, 2, "stderr", ["livandra: invalid option -- 'x'\n", USAGE_FIRST_LINE]),
    ("a toolkit option is not ours", ["-platform", "offscreen"], {}, 2, "stderr",
     ["livandra: invalid option -- 'p'\n", USAGE_FIRST_LINE]),
    ("argument to help", ["--help=all"], {}, 2, "stderr",
     ["livandra: option '--help' doesn't allow an argument\n", USAGE_FIRST_LINE]),
    ("operand", ["answers.txt"], {"DISPLAY": ":0"}, 2, "stderr",
     ["livandra: extra operand 'answers.txt'\n", USAGE_FIRST_LINE]),
    ("operand after the end of options", ["--", "--help"], {}, 2, "stderr",
     ["livandra: extra operand '--help'\n", USAGE_FIRST_LINE]),
    ("no display", [], {}, 1, "stderr",
     [NO_SESSION + "neither DISPLAY nor WAYLAND_DISPLAY is set\n"]),
    ("no display after the end of options", ["--"], {}, 1, "stderr",
     [NO_SESSION + "neither DISPLAY nor WAYLAND_DISPLAY is set\n"]),
    ("empty display variables", [], {"DISPLAY": "", "WAYLAND_DISPLAY": ""}, 1, "stderr",
     [NO_SESSION + "neither DISPLAY nor WAYLAND_DISPLAY is set\n"]),
    ("empty platform is the default", [], {"QT_QPA_PLATFORM": ""}, 1, "stderr",
     [NO_SESSION + "neither DISPLAY nor WAYLAND_DISPLAY is set\n"]),
    ("X11 asked for, only Wayland there", [], {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-9"}, 1,
     "stderr", [NO_SESSION + "DISPLAY is not set (QT_QPA_PLATFORM=xcb)\n"]),
    ("Wayland asked for, only X11 there", [], {"QT_QPA_PLATFORM": "wayland-egl", "DISPLAY": ":9"}, 1,
     "stderr", [NO_SESSION + "WAYLAND_DISPLAY is not set (QT_QPA_PLATFORM=wayland-egl)\n"]),
    ("both asked for, neither there", [], {"QT_QPA_PLATFORM": "wayland;xcb:nograb"}, 1, "stderr",
     [NO_SESSION + "neither WAYLAND_DISPLAY nor DISPLAY is set (QT_QPA_PLATFORM=wayland;xcb:nograb)\n"]),
]

# Platforms that need no display are the toolkit's to start: the program must
# get as far as loading the platform's plugin.
STARTS_WITHOUT_DISPLAY = [
    ("offscreen", {"QT_QPA_PLATFORM": "offscreen"}),
    ("X11 first, then offscreen", {"QT_QPA_PLATFORM": "xcb;offscreen"}),
]
PLUGIN = "libqoffscreen.so"
START_LIMIT_SECONDS = 60


def base_environment(home):
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": home, "LANG": "C.UTF-8"}
    # The sanitizer build's settings, where ctest gives them.
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def check_answer(name, arguments, extra, status, stream, texts, home):
    env = dict(base_environment(home), **extra)
    result = subprocess.run([program, *arguments], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    outputs = {"stdout": result.stdout, "stderr": result.stderr}
    other = "stderr" if stream == "stdout" else "stdout"
    faults = []
    if result.returncode != status:
        faults.append(f"exit status {result.returncode}, expected {status}")
    for text in texts:
        if text.endswith("\n"):
            if f"\n{text}" not in f"\n{outputs[stream]}":
                faults.append(f"no line {text!r} on {stream}")
        elif text not in outputs[stream]:
            faults.append(f"{text!r} missing from {stream}")
    if status == 1 and outputs[stream].count("\n") != 1:
        faults.append(f"{stream} is not one line")
    if outputs[other]:
        faults.append(f"{other} is not empty")
    return faults, outputs


def check_write_error(home):
    """--version into a full disk must fail, not report success."""
    with open("/dev/full", "w") as full:
        result = subprocess.run([program, "--version"], env=base_environment(home), stdin=subprocess.DEVNULL,
                                stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
    faults = []
    if result.returncode != 1:
        faults.append(f"exit status {result.returncode}, expected 1")
    if "livandra: write error" not in result.stderr:
        faults.append("no write error on stderr")
    return faults, {"stderr": result.stderr}


def check_starts(extra, home):
    env = dict(base_environment(home), **extra)
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    faults = []
    try:
        deadline = time.monotonic() + START_LIMIT_SECONDS
        while True:
            if process.poll() is not None:
                faults.append(f"ended with status {process.returncode} before loading {PLUGIN}")
                break
            try:
                with open(f"/proc/{process.pid}/maps") as maps:
                    if PLUGIN in maps.read():
                        break
            except OSError:
                pass
            if time.monotonic() > deadline:
                faults.append(f"did not load {PLUGIN} within {START_LIMIT_SECONDS} s")
                break
            time.sleep(0.05)
    finally:
        if process.poll() is None:
            process.kill()
        _, stderr = process.communicate(timeout=30)
    if NO_SESSION in stderr:
        faults.append("refused to start")
    return faults, {"stderr": stderr}


def main():
    failed = 0
    checks = [(case[0], lambda home, case=case: check_answer(*case, home)) for case in CASES]
    checks.append(("version into a full disk", check_write_error))
    checks += [(f"starts: {name}", lambda home, extra=extra: check_starts(extra, home))
               for name, extra in STARTS_WITHOUT_DISPLAY]
    for number, (name, check) in enumerate(checks, 1):
        with tempfile.TemporaryDirectory() as home:
            os.chmod(home, 0o700)
            faults, outputs = check(home)
        if faults:
            failed += 1
            print(f"not ok {number} - {name}: {'; '.join(faults)}")
            for stream, text in outputs.items():
                print(f"  {stream}: {text!r}")
        else:
            print(f"ok {number} - {name}")
    print(f"command line: {len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
