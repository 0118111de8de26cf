"""Privacy: during a whole pass of the test the program writes no file,
starts no other program and opens no connection except to the X display
and to the D-Bus buses it was given (the session bus, through which it
finds the accessibility bus, and the accessibility bus itself).

    x_session.sh --a11y -- python3 privacy.py PROGRAM OUT_DIR with-bus
    x_session.sh        -- python3 privacy.py PROGRAM OUT_DIR without-bus

The program runs under strace (every call that can write, remove, rename,
create, connect or start a program) with HOME, XDG_RUNTIME_DIR, TMPDIR and
its working directory in fresh, empty directories and no other XDG_*
settings, so that anything it writes shows up there too. It is driven with
the mouse and keyboard through a pass with answers, "Сначала", a pass with
no "да" at all (the notice), the information window twice, and is closed
the way a window manager closes it. Then the log is judged (strace_log.py)
and the fresh directories must still be empty.

with-bus: the private session bus and accessibility bus of x_session.sh,
with the accessibility bridge always on, and the state of the main window
checked through the accessibility tree at every step.
without-bus: no D-Bus at all in the environment, as in a bare X session;
the state is checked on the screen.
"""

import atexit
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
sys.path.insert(0, HERE)

import desktop  # noqa: E402  (tests/e2e, by path)
from desktop import (BUTTON1, BUTTON3, INFO_BUTTON1, INFO_CLIENT_SIZE, OPTION_NO, OPTION_YES, TITLE,  # noqa: E402
                     X11, Accessibility, Failure, centre, check, check_equal, focus, question_label,
                     result_text, wait_until, xdotool)
from main_window import STEP_TIMEOUT, MainWindow  # noqa: E402
import strace_log  # noqa: E402
from xsync import Pinger  # noqa: E402

START = centre(BUTTON1)
HELP = centre(BUTTON3)
# "да" to the first statement of each block: 25 % each.
YES = {1, 21, 41, 61}
PING_TIMEOUT = 10


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def children_of(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as listing:
            return [int(p) for p in listing.read().split()]
    except OSError:
        return []


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def traced_by(tracer):
    """Processes that strace (pid tracer) still follows."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/status") as status:
                fields = dict(line.split(":", 1) for line in status if ":" in line)
        except OSError:
            continue
        if fields.get("TracerPid", "").strip() == str(tracer):
            found.append(int(entry))
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
    except OSError:
        return "?"


class TracedProgram:
    """The program started under strace, in fresh directories. Whatever it
    leaves running (it is all followed by strace) is ended here, by pid."""

    def __init__(self, program, out_dir, with_bus):
        self.program = program
        self.fresh = os.path.join(out_dir, "fresh")
        shutil.rmtree(self.fresh, ignore_errors=True)
        self.dirs = {name: os.path.join(self.fresh, name) for name in ("home", "runtime", "tmp", "cwd")}
        for path in self.dirs.values():
            os.makedirs(path)
        os.chmod(self.dirs["runtime"], 0o700)  # as a login session makes it
        dropped = ("XDG_", "LC_", "QT_", "DBUS_", "AT_SPI_", "LANGUAGE", "SESSION_MANAGER")
        env = {k: v for k, v in os.environ.items() if not k.startswith(dropped)}
        env.update(HOME=self.dirs["home"], XDG_RUNTIME_DIR=self.dirs["runtime"], TMPDIR=self.dirs["tmp"],
                   LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", QT_QPA_PLATFORM="xcb")
        if with_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env = env
        self.log_path = os.path.join(out_dir, "strace.log")
        self.output = open(os.path.join(out_dir, "program.log"), "wb")
        self.strace = subprocess.Popen(
            ["strace", "-f", "-yy", "-s", "256", "-o", self.log_path, "-e", "trace=" + strace_log.TRACED,
             "--", program], env=env, cwd=self.dirs["cwd"], stdin=subprocess.DEVNULL, stdout=self.output,
            stderr=subprocess.STDOUT)
        self.left_running = []
        atexit.register(self.end)
        self.pid = wait_until(self._program_pid, 20, "the program to start under strace")

    def _program_pid(self):
        check(self.strace.poll() is None, f"strace ended at once (exit code {self.strace.returncode})")
        for pid in children_of(self.strace.pid):
            try:
                if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(self.program):
                    return pid
            except OSError:
                pass
        return None

    def alive(self):
        return running(self.pid)

    def wait_exit(self, timeout):
        """The program's exit code once it and everything it started have
        ended; what it left running is noted and ended after a grace time."""
        wait_until(lambda: not running(self.pid), timeout, "the program to end")
        try:
            return self.strace.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        # strace follows everything the program started: it is still running.
        self.left_running = [(pid, command_line(pid)) for pid in traced_by(self.strace.pid)]
        self._end_traced()
        return self.strace.wait(timeout=10)

    def _end_traced(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            pids = traced_by(self.strace.pid) if self.strace.poll() is None else []
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 3
            while any(running(p) for p in pids) and time.monotonic() < deadline:
                time.sleep(0.05)

    def end(self):
        """Ends whatever is left, the followed processes before strace (a
        process that strace lets go would run on unseen)."""
        if self.strace.poll() is None:
            if running(self.pid):
                os.kill(self.pid, signal.SIGTERM)
                deadline = time.monotonic() + 5
                while running(self.pid) and time.monotonic() < deadline:
                    time.sleep(0.05)
            self._end_traced()
            self.strace.terminate()
            try:
                self.strace.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.strace.kill()
                self.strace.wait()
        self.output.close()

    def left_on_disk(self):
        found = []
        for name, path in self.dirs.items():
            for root, dirs, files in os.walk(path):
                for entry in dirs + files:
                    found.append(os.path.join(root, entry))
        return found


class Driver:
    """Clicks and keys at the designed positions; after each, a ping through
    the program's X event queue, so the next comes after it was handled."""

    def __init__(self, traced, with_bus, out_dir):
        self.traced = traced
        self.out_dir = out_dir
        self.x = X11()
        mains = wait_until(lambda: self.x.windows_of(traced.pid, TITLE), 20, f"a mapped window titled {TITLE!r}")
        check_equal(len(mains), 1, "mapped windows at start")
        self.main = mains[0]
        self.origin = self.x.geometry(self.main)[:2]
        self.pinger = Pinger(self.x)
        self.window = MainWindow.find(Accessibility(traced.pid)) if with_bus else None

    def settle(self):
        self.pinger.ping(self.main, PING_TIMEOUT, gone=self.alive)

    def alive(self):
        check(self.traced.alive(), "the program ended")

    def click(self, point, origin=None):
        origin = origin or self.origin
        xdotool("mousemove", origin[0] + point[0], origin[1] + point[1], "mousedown", 1, "mouseup", 1)
        self.settle()

    def others(self):
        return [w for w in self.x.windows_of(self.traced.pid) if w != self.main]

    def wait_other(self, what):
        found = wait_until(self.others, STEP_TIMEOUT, what)
        check_equal(len(found), 1, f"windows besides the main window ({what})")
        check_equal(self.x.title(found[0]), TITLE, f"title of {what}")
        return found[0]

    def wait_closed(self, window, what):
        wait_until(lambda: window not in self.x.windows_of(self.traced.pid), STEP_TIMEOUT, what)
        self.alive()

    # -- what the main window shows -------------------------------------------

    def red_question_label(self, picture):
        """Pixels of the bold red question number (Label6, 160,56)."""
        return sum(1 for r, g, b in picture.region(160, 56, 290, 69) if r > 180 and g < 80 and b < 80)

    def expect_statement(self, number):
        if self.window:
            self.window.wait_question(number, f"statement {number}")
            self.window.expect_statement(number)
            return
        wait_until(lambda: self.red_question_label(self.x.picture(self.main)) >= 20, STEP_TIMEOUT,
                   f"the red question number of statement {number} on the screen")

    def expect_result(self, text):
        if self.window:
            self.window.wait_result(text, "after the last statement")
            return

        def drawn():
            picture = self.x.picture(self.main)
            lines = [sum(1 for rgb in picture.region(16, top, 200, top + 13) if luminance(rgb) < 100)
                     for top in range(72, 72 + 5 * 13, 13)]
            return self.red_question_label(picture) == 0 and min(lines) >= 30

        wait_until(drawn, STEP_TIMEOUT, "five lines of result and no question number on the screen")
        self.x.picture(self.main).save_png(os.path.join(self.out_dir, "result.png"))

    # -- the pass -------------------------------------------------------------------

    def information_window(self, close_by_request):
        self.click(HELP)
        info = self.wait_other("the information window")
        check_equal(self.x.geometry(info)[2:], INFO_CLIENT_SIZE, "client area of the information window")
        if close_by_request:
            self.x.request_close(info)
        else:
            self.click(centre(INFO_BUTTON1), self.x.geometry(info)[:2])
        self.wait_closed(info, "the information window to close")

    def answer_all(self, yes):
        for number in range(1, 81):
            self.click(OPTION_YES if number in yes else OPTION_NO)
            if self.window:
                self.window.wait_chosen(number in yes, f"statement {number}")
            self.click(START)
            if number < 80:
                if self.window:
                    self.window.wait_question(number + 1, f"after the press on statement {number}")
                elif number % 20 == 0:
                    self.expect_statement(number + 1)

    def whole_run(self):
        self.information_window(close_by_request=False)
        self.click(START)
        self.expect_statement(1)
        self.answer_all(YES)
        self.expect_result(result_text(["25"] * 4))
        self.click(START)  # "Сначала"
        self.expect_statement(1)
        self.answer_all(set())
        notice = self.wait_other("the notice after a pass without 'да'")
        focus(notice)
        xdotool("key", "Return")
        self.wait_closed(notice, "the notice to close on Enter")
        focus(self.main)
        self.expect_statement(1)
        if self.window:
            check_equal(self.window.name(self.window.label6), question_label(1), "question after the notice")
        self.information_window(close_by_request=True)
        self.x.request_close(self.main)


def scenario(program, out_dir, with_bus):
    traced = TracedProgram(program, out_dir, with_bus)
    try:
        driver = Driver(traced, with_bus, out_dir)
        driver.whole_run()
        code = traced.wait_exit(20)
    finally:
        traced.end()
    check_equal(code, 0, "exit code of the program (as strace hands it on)")

    peers = {path: "X display" for path in strace_log.x_paths(os.environ["DISPLAY"])}
    if with_bus:
        peers.update({p: "session bus" for p in strace_log.bus_paths(os.environ["DBUS_SESSION_BUS_ADDRESS"])})
        # The accessibility bus's address, as its launcher publishes it on
        # the root window (and as the program looks it up).
        root_property = driver.x.property(driver.x.root, "AT_SPI_BUS")
        check(root_property is not None, "the accessibility bus publishes no address on the root window")
        peers.update({p: "accessibility bus"
                      for p in strace_log.bus_paths(root_property[2].decode("utf-8", "replace"))})
    with open(traced.log_path, encoding="utf-8", errors="replace") as log:
        verdict = strace_log.judge(strace_log.parse(log), peers)

    print(f"privacy ({'with' if with_bus else 'without'} D-Bus), strace log {traced.log_path}:")
    for line in verdict.summary():
        print("  " + line)
    problems = [f"{what}\n      {line}" for what, line in verdict.findings]
    problems += [f"left running after the program ended: pid {pid}: {cmd}" for pid, cmd in traced.left_running]
    problems += [f"left on disk: {path}" for path in traced.left_on_disk()]
    if with_bus:
        check(verdict.connections.get("accessibility bus"), "the program never connected to the accessibility "
              "bus: the run did not exercise it")
    check(verdict.connections.get("X display") and verdict.read_opens > 0,
          "the log shows no connection to the X display or no file read: strace did not see the program")
    if problems:
        raise Failure(f"the program left {len(problems)} traces:\n  " + "\n  ".join(problems))
    print("  no traces")


if __name__ == "__main__":
    variants = {"with-bus": lambda p, o: scenario(p, o, True), "without-bus": lambda p, o: scenario(p, o, False)}
    sys.exit(desktop.run_scenarios(variants, sys.argv[1:]))
