"""Driving the real program in an X server the way a person (or a window
manager, or a screen reader) would.

Runs under Debian's /usr/bin/python3 inside x_session.sh, which provides
DISPLAY and, for the accessibility checks, the session and accessibility
buses. Nothing here waits without a deadline: every wait polls and gives up
with a message that says what it was waiting for and what it saw instead.
"""

import atexit
import ctypes
import os
import signal
import struct
import subprocess
import sys
import time
import traceback
import zlib

TITLE = '"Ливандра"'
INTRODUCTION = ("Тест позволяет определить процентное соотно-\n"
                "шение типов темперамента, присущее конкрет-\n"
                "ному человеку")
INSTRUCTION = ("Отметьте те качества темперамента, указанные\n"
               "ниже, которые для Вас обычны, повседневны")
STATEMENT_1 = "Неусидчивы, суетливы"
NOTICE_TEXT = "Вы неправдиво отвечали на вопросы"
CHOOSE_ANSWER = "Выберите ответ"

# Where the controls of the main window are, in its client area.
MAIN_CLIENT_SIZE = (294, 220)
MAIN_POSITION = (465, 311)
BUTTON1 = (212, 152, 75, 25)
BUTTON2 = (212, 184, 75, 25)
BUTTON3 = (272, 4, 20, 20)
GROUP = (16, 137, 113, 73)
# The round indicators of the options, inside the group's frame.
OPTION_YES = (16 + 8 + 6, 137 + 18 + 10)
OPTION_NO = (16 + 8 + 6, 137 + 42 + 10)
INFO_CLIENT_SIZE = (300, 464)
INFO_BUTTON1 = (212, 424, 75, 25)


def centre(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


def question_label(number):
    return f"Ворос №{number}"


def result_text(shares):
    """The five-line result for four shares given as already formatted text."""
    names = ("холерический", "сангвинический", "флегматический", "меланхолический")
    lines = ["Ваш темперамет:"] + [f"на {share}% {name}" for share, name in zip(shares, names)]
    return "\n".join(lines)


class Failure(AssertionError):
    pass


def _describe(detail):
    """What detail() tells about the moment, for a failure message; it is
    only called on failure, as it may be costly, and may itself fail."""
    if detail is None:
        return ""
    try:
        return f" (now: {detail()})"
    except Exception as error:  # e.g. the program is gone
        return f" (could not look: {error})"


def check(condition, message, detail=None):
    if not condition:
        raise Failure(message + _describe(detail))


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def wait_until(probe, timeout, what, interval=0.02, detail=None):
    """Polls probe() until it returns something truthy and returns that; after
    timeout seconds fails, naming what was awaited, the last value seen and
    what detail() tells about the moment."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as error:  # the thing polled may be coming or going
            last = error
        if last and not isinstance(last, Exception):
            return last
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}; last seen: {last!r}"
                          + _describe(detail))
        time.sleep(interval)


# --------------------------------------------------------------------------
# The program under test

_running = []
_started = []  # every program of the current scenario, for its report


def _end_all():
    for program in list(_running):
        program.kill()


atexit.register(_end_all)


def _terminate(signum, frame):
    del frame
    # Unwind through finally blocks and atexit, so the program is ended too.
    raise SystemExit(128 + signum)


signal.signal(signal.SIGTERM, _terminate)
signal.signal(signal.SIGHUP, _terminate)


class Program:
    """The program binary started under a chosen locale, with its output kept
    in a log file next to the screenshots; on the X server of x_session.sh, or
    with platform "wayland" on its compositor (x_session.sh --wayland)."""

    def __init__(self, path, locale="ru_RU.UTF-8", out_dir=".", name="program", platform="xcb"):
        self.path = path
        self.locale = locale
        self.out_dir = out_dir
        os.makedirs(out_dir, exist_ok=True)
        self.log_path = os.path.join(out_dir, f"{name}.log")
        env = dict(os.environ)
        for variable in [v for v in env if v.startswith("LC_")] + ["LANGUAGE", "QT_SCALE_FACTOR",
                                                                  "QT_SCREEN_SCALE_FACTORS", "QT_STYLE_OVERRIDE"]:
            env.pop(variable, None)
        env.update(QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANG=locale, LC_ALL=locale, QT_ACCESSIBILITY="1",
                   XDG_RUNTIME_DIR=os.path.join(out_dir, "runtime"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([path], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        _running.append(self)
        _started.append(self)

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, once the program has ended within timeout seconds."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {timeout} s later") from None

    def kill(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self in _running:
            _running.remove(self)
        self._log.close()

# --------------------------------------------------------------------------
# Xlib through ctypes: window lookup, properties, the window manager's close
# request, focus, and pictures of windows.

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window),
                ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XClientMessageData(ctypes.Union):
    _fields_ = [("b", ctypes.c_char * 20), ("s", ctypes.c_short * 10), ("l", ctypes.c_long * 5)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", XClientMessageData)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                ("create_image", ctypes.c_void_p), ("destroy_image", ctypes.c_void_p),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_DESTROY_IMAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))

IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class Picture:
    """RGB pixels of a window, row by row."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def region(self, left, top, right, bottom):
        """Every pixel with left <= x < right, top <= y < bottom."""
        for y in range(max(0, top), min(self.height, bottom)):
            for x in range(max(0, left), min(self.width, right)):
                yield self.pixel(x, y)

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


class X11:
    def __init__(self):
        self.lib = ctypes.CDLL("libX11.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = Window
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = Atom
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                                   ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
        lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long,
                                           ctypes.c_int, Atom, ctypes.POINTER(Atom),
                                           ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(Window)]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(XEvent)]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        self.errors = 0

        def on_error(display, event):
            del display, event
            self.errors += 1  # a window that went away while we looked at it
            return 0

        self._on_error = _ERROR_HANDLER(on_error)
        lib.XSetErrorHandler(self._on_error)
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError(f"cannot open X display {os.environ.get('DISPLAY')!r}")
        self.root = lib.XDefaultRootWindow(self.display)
        self._atoms = {}

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.lib.XInternAtom(self.display, name.encode(), 0)
        return self._atoms[name]

    def children(self, window):
        root, parent = Window(), Window()
        items = ctypes.POINTER(Window)()
        count = ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(items), ctypes.byref(count)):
            return []
        result = [items[i] for i in range(count.value)]
        if items:
            self.lib.XFree(items)
        return result

    def property(self, window, name, kind=0):
        """(type name, format, bytes) of a property, or None if it is not set."""
        actual_type, actual_format = Atom(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        status = self.lib.XGetWindowProperty(self.display, window, self.atom(name), 0, 1 << 20, 0, kind,
                                             ctypes.byref(actual_type), ctypes.byref(actual_format),
                                             ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not actual_type.value:
            if data:
                self.lib.XFree(data)
            return None
        unit = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[actual_format.value]
        raw = bytes(ctypes.cast(data, ctypes.POINTER(ctypes.c_ubyte * (count.value * unit))).contents)
        self.lib.XFree(data)
        return actual_type.value, actual_format.value, raw

    def cardinals(self, window, name):
        value = self.property(window, name)
        if value is None or value[1] != 32:
            return []
        size = ctypes.sizeof(ctypes.c_long)
        return [int.from_bytes(value[2][i:i + size], sys.byteorder) for i in range(0, len(value[2]), size)]

    def title(self, window):
        """The window's title as a window manager shows it (_NET_WM_NAME)."""
        value = self.property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return None if value is None else value[2].decode("utf-8", "replace")

    def pid(self, window):
        values = self.cardinals(window, "_NET_WM_PID")
        return values[0] if values else None

    def attributes(self, window):
        attributes = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def viewable(self, window):
        attributes = self.attributes(window)
        return attributes is not None and attributes.map_state == IS_VIEWABLE

    def geometry(self, window):
        """(left, top, width, height) of the client area on the screen."""
        attributes = self.attributes(window)
        if attributes is None:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        self.lib.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x),
                                       ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value, attributes.width, attributes.height

    def windows_of(self, pid, title=None):
        """Mapped top-level windows of a process, optionally with a given title."""
        self.lib.XSync(self.display, 0)
        found = []
        for window in self.children(self.root):
            if self.pid(window) != pid or not self.viewable(window):
                continue
            if title is not None and self.title(window) != title:
                continue
            found.append(window)
        return found

    def request_close(self, window):
        """What a window manager does for the close box: WM_PROTOCOLS with
        WM_DELETE_WINDOW, sent to the client (only if it takes part)."""
        protocols = self.cardinals(window, "WM_PROTOCOLS")
        check(self.atom("WM_DELETE_WINDOW") in protocols,
              f"window {window:#x} does not take part in WM_DELETE_WINDOW (WM_PROTOCOLS {protocols})")
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.send_event = 1
        event.xclient.display = self.display
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data.l[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data.l[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.display, 0)

    def picture(self, window):
        """The window's client area as it is on the screen now."""
        attributes = self.attributes(window)
        check(attributes is not None, f"window {window:#x} is gone")
        image = self.lib.XGetImage(self.display, window, 0, 0, attributes.width, attributes.height,
                                   ALL_PLANES, ZPIXMAP)
        check(bool(image), f"could not read the pixels of window {window:#x}")
        try:
            img = image.contents
            check(img.bits_per_pixel == 32 and img.depth == 24,
                  f"unexpected pixel layout: depth {img.depth}, {img.bits_per_pixel} bits per pixel")
            stride = img.bytes_per_line
            raw = bytes(ctypes.cast(img.data, ctypes.POINTER(ctypes.c_ubyte * (stride * img.height))).contents)
            shift = {0xFF0000: 16, 0xFF00: 8, 0xFF: 0}
            red, green, blue = shift[img.red_mask], shift[img.green_mask], shift[img.blue_mask]
            rgb = bytearray(img.width * img.height * 3)
            out = 0
            for y in range(img.height):
                row = raw[y * stride:y * stride + img.width * 4]
                for (value,) in struct.iter_unpack("<I" if img.byte_order == 0 else ">I", row):
                    rgb[out] = (value >> red) & 0xFF
                    rgb[out + 1] = (value >> green) & 0xFF
                    rgb[out + 2] = (value >> blue) & 0xFF
                    out += 3
            return Picture(img.width, img.height, bytes(rgb))
        finally:
            _DESTROY_IMAGE(image.contents.destroy_image)(image)


def xdotool(*args, timeout=20):
    """Runs xdotool (input goes through XTEST, as from a real mouse and keyboard)."""
    command = ["xdotool", *[str(a) for a in args]]
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {done.stderr.strip()}")
    return done.stdout


def click(window_origin, point):
    """A left click at a point given in the window's client coordinates.

    The server handles the fake motion before the fake press, so the click
    lands at the new place without `mousemove --sync` (which, in this
    xdotool, waits for a move that never comes when the pointer is already
    there) and without `click` (which holds the button down for 100 ms)."""
    x, y = window_origin[0] + point[0], window_origin[1] + point[1]
    xdotool("mousemove", x, y, "mousedown", "1", "mouseup", "1")


def key(*names):
    """Key presses through XTEST, to the window that has the input focus.

    Keys sent with no time between them carry the same server time stamp,
    and Qt takes a release followed at once by a press of the same key as
    auto-repeat (a key held down), not as two presses. 40 ms apart they are
    two presses, still faster than anyone types."""
    xdotool("key", "--delay", "40", *names)


def focus(window):
    """Gives the keyboard focus to a window.

    There is no window manager in the test's X server, so nothing activates a
    window when it is mapped or clicked, and `xdotool windowactivate` (which
    asks a window manager through _NET_ACTIVE_WINDOW) has nobody to ask.
    `windowfocus --sync` sets the X input focus directly (XSetInputFocus) and
    waits until the server reports it; Qt takes the FocusIn that follows as
    the activation of that window, so key presses sent through XTEST then
    reach its focus widget."""
    xdotool("windowfocus", "--sync", window)


# --------------------------------------------------------------------------
# AT-SPI: what a screen reader sees.

class Accessibility:
    """The program's accessibility tree, read fresh on every look (no cache:
    nothing here runs an event loop that would keep a cache up to date)."""

    def __init__(self, pid, timeout=20):
        # pyatspi brings in and starts libatspi's client side; its own
        # wrappers are not needed, the Atspi objects are used directly.
        import pyatspi  # noqa: F401
        from gi.repository import Atspi
        self.Atspi = Atspi
        self.pid = pid
        self.app = wait_until(self._find_app, timeout, f"the program (pid {pid}) on the accessibility bus")

    def _find_app(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == self.pid:
                app.set_cache_mask(self.Atspi.Cache.NONE)
                app.clear_cache()
                return app
        return None

    def refresh(self):
        self.app.clear_cache()

    def windows(self, title=TITLE):
        """Top-level accessible objects of the program with the given name."""
        self.refresh()
        found = []
        for index in range(self.app.get_child_count()):
            child = self.app.get_child_at_index(index)
            if child is not None and child.get_name() == title:
                found.append(child)
        return found

    @staticmethod
    def role(node):
        return node.get_role_name()

    def states(self, node):
        state_set = node.get_state_set()
        return {self.Atspi.StateType(s).value_nick for s in state_set.get_states()}

    def descendants(self, node):
        stack = [node]
        while stack:
            current = stack.pop()
            yield current
            count = current.get_child_count()
            for index in reversed(range(count)):
                child = current.get_child_at_index(index)
                if child is not None:
                    stack.append(child)

    def find(self, root, role, name=None):
        """Every descendant of root with the role (and name, if given)."""
        self.refresh()
        return [node for node in self.descendants(root)
                if self.role(node) == role and (name is None or node.get_name() == name)]

    def actions(self, node):
        if "Action" not in node.get_interfaces():
            return []
        return [node.get_action_name(i) for i in range(node.get_n_actions())]

    def do(self, node, *names):
        """Performs the first of the named actions the object offers."""
        offered = self.actions(node)
        for name in names:
            if name in offered:
                check(node.do_action(offered.index(name)),
                      f"action {name!r} on {node.get_name()!r} was refused")
                return
        raise Failure(f"{self.role(node)} {node.get_name()!r} offers none of {names}; it offers {offered}")

# --------------------------------------------------------------------------
# Running a file of scenarios

def run_scenarios(scenarios, argv):
    """argv: PROGRAM OUT_DIR [SCENARIO...]. Runs the named scenarios (all by
    default), each with its own program, and reports each one."""
    if len(argv) < 2:
        print(f"usage: {sys.argv[0]} PROGRAM OUT_DIR [SCENARIO...]", file=sys.stderr)
        return 2
    program, out_dir = os.path.abspath(argv[0]), os.path.abspath(argv[1])
    names = argv[2:] or list(scenarios)
    unknown = [n for n in names if n not in scenarios]
    if unknown:
        print(f"unknown scenarios: {unknown}; known: {list(scenarios)}", file=sys.stderr)
        return 2
    check(os.access(program, os.X_OK), f"{program} is not an executable")
    passed = failed = 0
    for name in names:
        started = time.monotonic()
        try:
            scenarios[name](program, os.path.join(out_dir, name))
        except Exception as error:  # report and go on with the next scenario
            failed += 1
            print(f"FAIL {name} ({time.monotonic() - started:.1f} s): {type(error).__name__}: {error}")
            here = os.path.dirname(os.path.abspath(__file__))
            frames = [f for f in traceback.extract_tb(error.__traceback__) if f.filename.startswith(here)]
            for frame in frames[-3:]:
                print(f"  at {os.path.basename(frame.filename)}:{frame.lineno} {frame.line}")
            for program in _started:
                if program.process.poll() is not None:
                    print(f"  (the program had ended, exit code {program.process.returncode})")
            log = os.path.join(out_dir, name, "program.log")
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as text:
                    tail = text.read()[-3000:]
                if tail.strip():
                    print(f"--- program output ({log}) ---\n{tail}")
        else:
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)")
        sys.stdout.flush()
        _end_all()
        _started.clear()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1
