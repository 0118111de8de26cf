"""Runs the Windows program under 64-bit (or 32-bit) Wine in a private X
server with a private Wine prefix, and talks to it through the test driver.

A template prefix is made once per test run (make_template); each test copies
it, so no test sees what another left behind. Every process started here is
ended on the way out, whatever way that is: the wineserver of the prefix with
`wineserver -k`, the X server by its pid.
"""

import json
import os
import pathlib
import queue
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import zlib

WINE = {"x86_64": "/usr/lib/wine/wine64", "i686": "/usr/lib/wine/wine"}
WINESERVER = {"x86_64": "/usr/lib/wine/wineserver64", "i686": "/usr/lib/wine/wineserver32"}
TITLE = "\"Ливандра\""
NOTICE_CLASS = "#32770"

# Control ids, as windows/control_ids.h gives them.
LABEL1, LABEL3, LABEL4, LABEL6 = 101, 103, 104, 106
RADIO_GROUP, RADIO_YES, RADIO_NO = 110, 111, 112
BUTTON1, BUTTON2, BUTTON3 = 121, 122, 123
FORM2_LABEL1, FORM2_BUTTON1 = 201, 221
NOTICE_OK = 1  # IDOK

WS_TABSTOP = 0x00010000
WS_MAXIMIZEBOX = 0x00010000
WS_MINIMIZEBOX = 0x00020000
WS_THICKFRAME = 0x00040000
WS_SYSMENU = 0x00080000
BST_CHECKED = 1

# Every wait scales with LIVANDRA_WINE_SLOWNESS, for a Wine that runs many
# times slower than usual (a 32-bit guest under full-system emulation).
SLOWNESS = float(os.environ.get("LIVANDRA_WINE_SLOWNESS", "1"))


def seconds(value):
    return value * SLOWNESS


DEFAULT_TIMEOUT = seconds(30.0)

# Where a failed test leaves its screen, the program's standard error and the
# windows' last states (set by the test runner; None keeps nothing).
FAILURE_OUTPUT = None


class TestFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def until(what, predicate, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `predicate` until it returns a true value, which it returns; fails
    with `what` once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out waiting for {what}")
        time.sleep(interval)


def base_env(prefix, arch):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "WINE"))}
    env.update(
        WINEPREFIX=str(prefix),
        WINEARCH="win64" if arch == "x86_64" else "win32",
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml=",
    )
    env.pop("DISPLAY", None)
    return env


def can_run(arch):
    """Whether this machine runs Wine programs of this architecture: the
    loader has to start at all (a 64-bit-only kernel refuses 32-bit code)."""
    wine = WINE[arch]
    if not os.access(wine, os.X_OK):
        return False, f"{wine} is not installed"
    try:
        result = subprocess.run([wine, "--version"], capture_output=True, timeout=seconds(60))
    except OSError as error:
        return False, f"{wine} does not start: {error}"
    if result.returncode != 0:
        return False, f"{wine} does not start: {result.stderr.decode(errors='replace').strip()}"
    return True, ""


def make_template(directory, arch):
    """A fresh prefix with what the tests need: no window manager (Wine
    manages its windows itself), Wine's fonts in the prefix, and the two
    locales compiled for glibc under directory/locale."""
    directory = pathlib.Path(directory)
    prefix = directory / "prefix"
    if prefix.exists():
        shutil.rmtree(prefix)
    directory.mkdir(parents=True, exist_ok=True)
    env = base_env(prefix, arch)
    try:
        subprocess.run([WINE[arch], "wineboot", "--init"], env=env, check=True, timeout=seconds(300),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINE[arch], "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                        "/d", "N", "/f"], env=env, check=True, timeout=seconds(120),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER[arch], "-w"], env=env, timeout=seconds(120))
    finally:
        subprocess.run([WINESERVER[arch], "-k"], env=env, timeout=seconds(60), stderr=subprocess.DEVNULL)
    fonts = prefix / "drive_c" / "windows" / "Fonts"
    fonts.mkdir(parents=True, exist_ok=True)
    for font in pathlib.Path("/usr/share/wine/fonts").glob("*"):
        shutil.copy(font, fonts)
    locales = directory / "locale"
    locales.mkdir(exist_ok=True)
    for name, source in (("ru_RU.UTF-8", "ru_RU"), ("en_US.UTF-8", "en_US")):
        subprocess.run(["localedef", "-i", source, "-f", "UTF-8", str(locales / name)], timeout=seconds(120),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check((locales / name).exists(), f"localedef could not compile {name}")
    (directory / "made").write_text(arch + "\n")


class Driver:
    """The test driver: one command a line in, one answer a line out."""

    def __init__(self, session):
        self.process = session.spawn([session.driver_exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.answers = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.answers.put(line.decode("utf-8").rstrip("\r\n"))
        self.answers.put(None)

    def ask(self, command, timeout=DEFAULT_TIMEOUT):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        try:
            answer = self.answers.get(timeout=timeout)
        except queue.Empty:
            raise TestFailure(f"the driver gave no answer to {command!r}")
        check(answer is not None, f"the driver ended at {command!r}")
        return answer

    def state(self, form):
        """One reading of the form's state, for polling. The driver reads the
        controls one after another, and only their texts wait for the
        program's thread: a reading that a handler runs through takes some
        controls from before the handler and some from after it. A state to
        check comes from settled() or wait_state()."""
        answer = self.ask(f"state {form}")
        return None if answer == "none" else json.loads(answer)

    def settled(self, form):
        """The form's state once two readings in a row agree."""
        state = self.state(form)
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            again = self.state(form)
            if again == state:
                break
            state = again
        return state

    def wait_state(self, form, what, condition, timeout=DEFAULT_TIMEOUT):
        """The settled state of the form once `condition` holds for it."""
        def ready():
            if not condition(self.state(form)):
                return None
            state = self.settled(form)
            return state if condition(state) else None
        return until(what, ready, timeout)

    def click(self, form, control):
        answer = self.ask(f"click {form} {control}")
        check(answer == "ok", f"click {form} {control}: {answer}")

    def close(self, form):
        answer = self.ask(f"close {form}")
        check(answer == "ok", f"close {form}: {answer}")

    def wait_form(self, form, timeout=DEFAULT_TIMEOUT):
        return until(f"{form} to be shown", lambda: self.state(form), timeout)

    def wait_gone(self, form, timeout=DEFAULT_TIMEOUT):
        until(f"{form} to be gone", lambda: self.state(form) is None, timeout)

    def quit(self):
        try:
            self.process.stdin.write(b"quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=seconds(20))
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


def control(state, control_id):
    for item in state["controls"]:
        if item["id"] == control_id:
            return item
    raise TestFailure(f"no control {control_id} in {state['title']!r}")


def text(state, control_id):
    return control(state, control_id)["text"]


class Session:
    """One test's Wine: a copy of the template prefix, a private X server,
    the program and the driver. Use it as a context manager."""

    def __init__(self, template, exe, driver_exe, arch, locale="ru_RU.UTF-8"):
        self.template = pathlib.Path(template)
        self.exe = str(exe)
        self.driver_exe = str(driver_exe)
        self.arch = arch
        self.locale = locale
        self.processes = []
        self.xvfb = None
        self.program = None
        self.driver = None

    def __enter__(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="livandra-wine."))
        self.prefix = self.work / "prefix"
        subprocess.run(["cp", "-a", str(self.template / "prefix"), str(self.prefix)], check=True, timeout=seconds(120))
        self.env = base_env(self.prefix, self.arch)
        self.env.update(LOCPATH=str(self.template / "locale"), LANG=self.locale, LC_ALL=self.locale,
                        HOME=str(self.work))
        self.log = open(self.work / "wine.log", "wb")
        self._start_x()
        return self

    def _start_x(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            # -fbdir: the screen is also the file Xvfb_screen0 (XWD), kept if the test fails.
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp", "-noreset", "-fbdir", str(self.work)],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                check(chunk, "Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen([WINE[self.arch]] + list(argv), env=self.env,
                                   stderr=kwargs.pop("stderr", self.log), **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, timeout=seconds(120)):
        """Runs a Windows program to its end; returns its exit code."""
        process = self.spawn(argv, stdout=subprocess.DEVNULL)
        return process.wait(timeout=timeout)

    def set_dpi(self, dpi):
        """Sets the prefix's screen density before the program starts. Wine
        takes it from LogPixels, set here in both places winecfg sets it:
        the user's desktop settings and the machine's font settings."""
        for key in (r"HKCU\Control Panel\Desktop",
                    r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
            code = self.run(["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"])
            check(code == 0, f"reg add {key} LogPixels failed with {code}")

    def start(self):
        """Starts the program and the driver and waits for the main window."""
        self.program = self.spawn([self.exe], stdout=subprocess.DEVNULL)
        self.driver = Driver(self)
        return self.driver.wait_form("TForm1")

    def exit_code(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end")

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True, timeout=seconds(30))

    def click_at(self, x, y):
        """A real mouse click at a point of the screen."""
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def key(self, *keys):
        """Real key presses, into whichever window has the keyboard."""
        for name in keys:
            self.xdotool("key", name)

    def keep_failure_output(self, failure):
        """Copies what shows why the test failed into FAILURE_OUTPUT: the
        message, the windows' last states, the screen and standard error."""
        folder = pathlib.Path(FAILURE_OUTPUT)
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        (folder / "failure.txt").write_text(f"{type(failure).__name__}: {failure}\n")
        states = {}
        if self.driver and self.driver.process.poll() is None:
            for form in ("TForm1", "TForm2", "notice"):
                try:
                    states[form] = self.driver.state(form)
                except (TestFailure, OSError, ValueError) as error:
                    states[form] = f"no answer: {error}"
        (folder / "states.json").write_text(json.dumps(states, ensure_ascii=False, indent=1) + "\n")
        screen = self.work / "Xvfb_screen0"
        if screen.exists():
            xwd_to_png(screen.read_bytes(), folder / "screen.png")
        self.log.flush()
        shutil.copy(self.work / "wine.log", folder / "wine.log")
        print(f"the failed test's output is in {folder}")

    def __exit__(self, exc_type, exc, traceback):
        if exc is not None and FAILURE_OUTPUT:
            try:
                self.keep_failure_output(exc)
            except Exception as error:  # the test's own failure matters more
                print(f"could not keep the failed test's output: {error!r}")
        if self.driver:
            self.driver.quit()
        subprocess.run([WINESERVER[self.arch], "-k"], env=self.env, timeout=seconds(60),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for process in self.processes:
            try:
                process.wait(timeout=seconds(20))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(timeout=seconds(20))
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return False


def xwd_to_png(xwd, path):
    """Xvfb's 24-bit screen file (XWD, 32 bits a pixel) as a PNG."""
    fields = struct.unpack(">25I", xwd[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colour_count = fields[7], fields[11], fields[12], fields[19]
    check(bits_per_pixel == 32, f"the screen has {bits_per_pixel} bits a pixel")
    pixels = xwd[header_size + 12 * colour_count:]
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rows = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
        rows.append(0)
        row = bytearray(3 * width)
        row[0::3], row[1::3], row[2::3] = line[red::4], line[green::4], line[blue::4]
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
