"""Monkey test: the real program in an X server takes a long, seeded stream
of random clicks and key presses over its whole window, over the
information window and over the notice whenever they are up, and must
neither crash, nor hang, nor ever show a state that the test cannot be in.

    x_session.sh --a11y -- python3 monkey.py PROGRAM OUT_DIR

Environment: MONKEY_SEED (default below, what CI runs) and MONKEY_EVENTS
(default 5000). A failure prints the line that replays it.

How the stream is sent. Events go in batches, one xdotool run per batch
(XTEST: to the program they are a real mouse and keyboard). A batch ends
after at most BATCH events, and early at every event that may open or close
a modal window ("?", the advance button near the end of a pass, Space on a
button, the buttons and keys of a modal window), so the next batch is always
aimed at the window that is really in front. After every batch the monkey
waits until the program has handled it (Settle: pings through the program's
own X event queue, then the same reading of the window twice in a row) and
then reads the main window through the accessibility tree and checks it.

What is never sent: a click on the main window's "Выход", Space or Enter
while the keyboard focus is on it, and Escape or Alt+F4 to the main window;
each of them would end the program, as it should. Everything else is fair game.

Modes: for one long stretch the monkey never answers "да" (no click near
that option, no Space or arrow keys), so that a pass with no "да" at all
ends in the notice; elsewhere both answers come up.
"""

import os
import random
import sys
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
sys.path.insert(0, HERE)

import desktop  # noqa: E402  (tests/e2e, by path)
from desktop import (BUTTON1, BUTTON2, BUTTON3, INFO_BUTTON1, INFO_CLIENT_SIZE, INSTRUCTION,  # noqa: E402
                     INTRODUCTION, MAIN_CLIENT_SIZE, NOTICE_TEXT, OPTION_NO, OPTION_YES, TITLE, X11,
                     Accessibility, Failure, Program, check, check_equal, focus, question_label, wait_until,
                     xdotool)
from main_window import MainWindow  # noqa: E402
from statements import STATEMENTS  # noqa: E402
from xsync import Pinger, input_focus  # noqa: E402

DEFAULT_SEED = 20240611
DEFAULT_EVENTS = 5000
BATCH = 50                 # events per xdotool run at most
PING_TIMEOUT = 10          # seconds for the program to answer: longer is a hang
SETTLE_ROUNDS = 50         # readings before the state is declared to never settle
CHECKPOINT = 250           # events between the full checks of windows and focus
NO_ONLY_LENGTH = 1500      # events in the stretch without "да"
PRESS_KEYS = ("space", "Return")  # the keys that press the focused button
NOTICE_HOLDS_CLICKS = 0.6  # s, beyond the toolkit's double-click time (400 ms unless the desktop sets it)
SAME_KEY_GAP = 0.045       # s between two presses of one key (else Qt sees auto-repeat)

# The rows of the two options (the whole radio button widgets), in the
# main window's client coordinates: left, top, width, height.
YES_ROW = (16 + 8, 137 + 18, 113 - 16, 20)
NO_ROW = (16 + 8, 137 + 42, 113 - 16, 20)
LETTERS = "abcdefghijklmnopqrstuvwxyz"
SHARE_NAMES = ("холерический", "сангвинический", "флегматический", "меланхолический")


def inside(rect, point, margin=0):
    left, top, width, height = rect
    return (left - margin <= point[0] < left + width + margin
            and top - margin <= point[1] < top + height + margin)


def point_in(rng, rect, margin):
    left, top, width, height = rect
    return (rng.randint(left + margin, left + width - 1 - margin),
            rng.randint(top + margin, top + height - 1 - margin))


def near(rng, point, spread):
    return (point[0] + rng.randint(-spread, spread), point[1] + rng.randint(-spread, spread))


# --------------------------------------------------------------------------
# What the main window may show

def share_text(count, total):
    """The share of count in total, as the program writes it: the nearest
    tenth, an exact half going to the lower tenth, a comma before the one
    decimal, no decimal when it is 0."""
    tenths = Fraction(1000 * count, total)
    whole = tenths.numerator // tenths.denominator
    if tenths - whole > Fraction(1, 2):
        whole += 1
    text = str(whole // 10)
    return text if whole % 10 == 0 else f"{text},{whole % 10}"


def result_counts(text):
    """Counts of "да" per block (choleric .. melancholic) that give this
    result text, or None when no pass could end in it."""
    lines = text.split("\n")
    if len(lines) != 5 or lines[0] != "Ваш темперамет:":
        return None
    shares = []
    for line, name in zip(lines[1:], SHARE_NAMES):
        suffix = f"% {name}"
        if not (line.startswith("на ") and line.endswith(suffix)):
            return None
        shares.append(line[len("на "):-len(suffix)])
    for total in range(1, 81):
        options = [[c for c in range(0, min(20, total) + 1) if share_text(c, total) == share] for share in shares]
        for c1 in options[0]:
            for c2 in options[1]:
                for c3 in options[2]:
                    c4 = total - c1 - c2 - c3
                    if c4 in options[3]:
                        return (c1, c2, c3, c4)
    return None


class Snapshot:
    """Everything the accessibility tree tells about the main window, read in
    one go; equal snapshots compare equal."""

    FIELDS = ("label1", "label4", "label6", "label3", "group", "yes", "no", "button1", "button2", "button3")

    def __init__(self, window):
        self.values = {}
        for field in self.FIELDS:
            node = getattr(window, field)
            self.values[field] = (node.get_name(), frozenset(window.states(node)))
        self.values["button1_description"] = window.button1.get_description()

    def name(self, field):
        return self.values[field][0]

    def has(self, field, state):
        return state in self.values[field][1]

    def showing(self, field):
        return self.has(field, "showing")

    def enabled(self, field):
        return self.has(field, "sensitive")

    def focused_field(self):
        found = [f for f in self.FIELDS if self.has(f, "focused")]
        return found[0] if len(found) == 1 else None

    def __eq__(self, other):
        return isinstance(other, Snapshot) and self.values == other.values

    def __str__(self):
        return "; ".join(f"{field}={value[0]!r}{sorted(value[1])}" if isinstance(value, tuple)
                         else f"{field}={value!r}" for field, value in self.values.items())


def classify(shot, notice_up):
    """The state the main window shows: ("introduction",),
    ("statement", k, answered) or ("result", counts), or ("notice",) while
    the notice is up. Raises Failure when the window shows no state of the
    test, naming what is wrong."""
    problems = []

    def expect(condition, message):
        if not condition:
            problems.append(message)

    def fail(kind):
        raise Failure(f"the main window shows no consistent {kind} state: {'; '.join(problems)}\n"
                      f"  window: {shot}")

    # Always there, always the same.
    expect(shot.name("label3") == "Вы:", f"Label3 reads {shot.name('label3')!r}")
    expect(shot.name("button2") == "Выход" and shot.showing("button2") and shot.enabled("button2"),
           "'Выход' is not shown and enabled")
    expect(shot.name("button3").strip() != "" and shot.showing("button3") and shot.enabled("button3"),
           "'?' is not shown and enabled")
    expect(shot.name("yes") == "да" and shot.name("no") == "нет", "the options are not 'да' and 'нет'")
    expect("Вариант ответа" in shot.name("group"), f"the group reads {shot.name('group')!r}")
    expect(shot.showing("button1"), "Button1 is not showing")
    caption = shot.name("button1")

    if notice_up:
        expect(caption == "Результат" and shot.enabled("button1"),
               f"behind the notice Button1 should be 'Результат', enabled; it is {caption!r}")
        expect(shot.name("label4") == STATEMENTS[79] and shot.showing("label4"),
               f"behind the notice statement 80 should stay on show, Label4 is {shot.name('label4')!r}")
        for field in ("label1", "label3", "label6", "group", "yes", "no"):
            expect(not shot.showing(field), f"{field} should be hidden behind the notice")
        if problems:
            fail("notice")
        return ("notice",)

    if caption == "Старт":
        expect(shot.name("label1") == INTRODUCTION and shot.showing("label1"), "no introduction text")
        expect(shot.name("label4") == "", f"Label4 reads {shot.name('label4')!r}")
        expect(shot.name("label6") == "", f"Label6 reads {shot.name('label6')!r}")
        expect(not shot.showing("label3"), "'Вы:' is showing")
        for field in ("group", "yes", "no"):
            expect(not shot.showing(field) and not shot.enabled(field), f"{field} is shown or enabled")
        expect(shot.enabled("button1"), "'Старт' is disabled")
        if problems:
            fail("introduction")
        return ("introduction",)

    if caption == "Сначала":
        counts = result_counts(shot.name("label4"))
        expect(counts is not None, f"Label4 is no result text: {shot.name('label4')!r}")
        expect(shot.showing("label4"), "the result is not showing")
        expect(shot.name("label4").startswith("Ваш темперамет:\nна "), "the result does not start as it should")
        for field in ("label1", "label3", "label6", "group", "yes", "no"):
            expect(not shot.showing(field), f"{field} should be hidden in the result")
        expect(shot.enabled("button1"), "'Сначала' is disabled")
        if problems:
            fail("result")
        return ("result", counts)

    # A statement on show.
    label6 = shot.name("label6")
    number = None
    if label6.startswith("Ворос №") and label6[len("Ворос №"):].isdigit():
        number = int(label6[len("Ворос №"):])
    expect(number is not None and 1 <= number <= 80, f"Label6 reads {label6!r}")
    if problems:
        fail("statement")
    expect(label6 == question_label(number), f"Label6 reads {label6!r}")
    expect(caption == ("Результат" if number == 80 else "Далее"),
           f"Button1 reads {caption!r} on statement {number}")
    expect(shot.name("label4") == STATEMENTS[number - 1],
           f"Label4 reads {shot.name('label4')!r}, not statement {number}")
    expect(shot.name("label1") == INSTRUCTION, f"Label1 reads {shot.name('label1')!r}")
    for field in ("label1", "label3", "label4", "label6", "group", "yes", "no"):
        expect(shot.showing(field), f"{field} is not showing")
    for field in ("group", "yes", "no"):
        expect(shot.enabled(field), f"{field} is disabled")
    checked = [field for field in ("yes", "no") if shot.has(field, "checked")]
    expect(len(checked) <= 1, "both options are checked")
    answered = len(checked) == 1
    expect(shot.enabled("button1") == answered,
           f"Button1 is {'enabled' if shot.enabled('button1') else 'disabled'} with "
           f"{'an answer' if answered else 'no answer'} chosen")
    if problems:
        fail(f"statement {number}")
    return ("statement", number, answered)


END = ("end",)  # after the press on statement 80: the result or the notice


def after_input(states, token):
    """The states the test may be in after one more input, from any of
    states. token "C" may choose an answer, "P" may press the advance
    button; either may also miss (a click beside the option, Space on
    something else), so every state may stay as it is. A press on a
    statement with no answer chosen does nothing: the button is disabled."""
    reached = set(states)
    for state in states:
        if token == "C" and state[0] == "statement":
            reached.add(("statement", state[1], True))
        elif token == "P":
            if state[0] in ("introduction", "result", "end"):
                reached.add(("statement", 1, False))
            elif state[0] == "statement" and state[2]:
                reached.add(("statement", state[1] + 1, False) if state[1] < 80 else END)
    return reached


def shown_on_the_way(before, after):
    """The statements that were on show on the shortest way from one state
    to another (the monkey looks only now and then, the test goes through
    its statements one by one)."""
    if after[0] == "statement":
        b = after[1]
        if before[0] != "statement":
            return set(range(1, b + 1))
        a = before[1]
        if b > a or (b == a and (after[2] or not before[2])):
            return set(range(a, b + 1))
        return set(range(a, 81)) | set(range(1, b + 1))
    if after[0] in ("result", "notice") and before[0] == "statement":
        return set(range(before[1], 81))
    return set()


def may_reach(states, state):
    return state in states or (state[0] in ("result", "notice") and END in states)


# --------------------------------------------------------------------------
# The monkey

def without_focus(shot):
    """A snapshot's content without the keyboard focus (which a click on
    "?" moves to "?", and closing the information window puts back)."""
    return {field: (value[0], value[1] - {"focused"}) if isinstance(value, tuple) else value
            for field, value in shot.values.items()}


class Modal:
    def __init__(self, kind, window, rect, button):
        self.kind = kind        # "information" or "notice"
        self.window = window
        self.rect = rect        # client area on the screen: left, top, width, height
        self.button = button    # its "Выход" or "OK" on the screen
        self.seen_at = time.monotonic()  # when the monkey first saw it, shortly after it opened


class Monkey:
    def __init__(self, program, out_dir, seed, events):
        self.seed = seed
        self.total = events
        self.rng = random.Random(seed)
        self.out_dir = out_dir
        os.makedirs(out_dir, exist_ok=True)
        self.log = open(os.path.join(out_dir, "events.log"), "w", encoding="utf-8")
        self.app = Program(program, "ru_RU.UTF-8", out_dir)
        self.x = X11()
        mains = wait_until(lambda: self.x.windows_of(self.app.pid, TITLE), 20,
                           f"a mapped window titled {TITLE!r}")
        check_equal(len(mains), 1, "mapped windows at start")
        self.main = mains[0]
        geometry = self.x.geometry(self.main)
        check_equal(geometry[2:], MAIN_CLIENT_SIZE, "client area of the main window")
        self.origin = geometry[:2]
        self.acc = Accessibility(self.app.pid)
        self.window = MainWindow.find(self.acc)
        self.pinger = Pinger(self.x)
        # The stretch of the stream without "да", placed by the seed.
        latest = max(0, events - NO_ONLY_LENGTH - 200)
        self.no_only_from = self.rng.randint(min(200, latest), latest)
        self.no_only_to = self.no_only_from + NO_ONLY_LENGTH
        self.sent = 0
        self.pending = None        # an event drawn but held back for the next batch
        self.modal = None
        self.shot_at_open = None
        self.state = None
        self.shot = None
        self.left_introduction = False
        self.reachable = None      # where the input since the last look may have led the test
        self.last_key = None
        self.next_checkpoint = CHECKPOINT
        self.seen = {"statements": set(), "shown": set(), "answered": 0, "results": 0, "notices": 0,
                     "informations": 0, "passes": 0, "space_on_exit_avoided": 0, "batches": 0, "settle_rounds": 0,
                     "results_by_counts": set()}
        self.recent = []

    # -- reading -------------------------------------------------------------

    def other_windows(self):
        return [w for w in self.x.windows_of(self.app.pid) if w != self.main]

    def alive(self, what):
        if not self.app.alive():
            raise Failure(f"the program ended (exit code {self.app.process.returncode}) {what}")

    def settle(self, what):
        """Waits until the program has handled everything sent so far and
        shows the same twice in a row; returns (snapshot, other windows)."""
        previous = None
        for _ in range(SETTLE_ROUNDS):
            self.alive(what)
            self.pinger.ping(self.main, PING_TIMEOUT, gone=lambda: self.alive(what))
            self.seen["settle_rounds"] += 1
            try:
                reading = (Snapshot(self.window), tuple(self.other_windows()))
            except Exception as error:  # the accessibility bus did not answer
                self.alive(what)
                raise Failure(f"the program did not answer on the accessibility bus {what}: {error}") from None
            if reading == previous:
                return reading
            previous = reading
        raise Failure(f"what the program shows kept changing without any input {what}")

    def identify_modal(self, window):
        check_equal(self.x.title(window), TITLE, "title of the second window")
        rect = self.x.geometry(window)
        if rect[2:] == INFO_CLIENT_SIZE:
            frames = wait_until(lambda: [w for w in self.acc.windows(TITLE) if self.acc.role(w) == "dialog"],
                                PING_TIMEOUT, "the information window in the accessibility tree")
            check_equal(len(frames), 1, "information windows in the accessibility tree")
            buttons = self.acc.find(frames[0], "push button")
            check_equal([b.get_name() for b in buttons], ["Выход"], "buttons of the information window")
            labels = self.acc.find(frames[0], "label")
            check(len(labels) == 1 and len(labels[0].get_name().split("\n")) == 31,
                  "the information window does not show its 31 lines of text")
            left, top, width, height = INFO_BUTTON1
            return Modal("information", window, rect, (rect[0] + left, rect[1] + top, width, height))
        frames = wait_until(lambda: [w for w in self.acc.windows(TITLE) if self.acc.role(w) == "alert"],
                            PING_TIMEOUT, f"an alert for the second window (client area {rect[2:]})")
        check_equal(len(frames), 1, "notices in the accessibility tree")
        texts = [self.acc.role(n) + ":" + (n.get_name() or "") for n in self.acc.descendants(frames[0])]
        check(f"label:{NOTICE_TEXT}" in texts, f"the notice does not read {NOTICE_TEXT!r}: {texts}")
        ok = self.acc.find(frames[0], "push button", "OK")
        check_equal(len(ok), 1, "'OK' buttons on the notice")
        box = ok[0].get_extents(self.acc.Atspi.CoordType.SCREEN)
        return Modal("notice", window, rect, (box.x, box.y, box.width, box.height))

    # -- one look after a batch ------------------------------------------------

    def look(self, expect):
        """Settles, then checks the windows and the state against what the
        batch may have done, and notes what was reached."""
        what = f"after event {self.sent}"
        shot, others = self.settle(what)
        check(len(others) <= 1, f"{len(others)} windows besides the main window are up {what}")
        check(self.x.viewable(self.main) and self.x.title(self.main) == TITLE,
              f"the main window is gone or renamed {what}")
        before = self.modal
        if others and (before is None or before.window != others[0]):
            check(before is None, f"a second modal window replaced the {before and before.kind} {what}")
            self.modal = self.identify_modal(others[0])
            self.seen["informations" if self.modal.kind == "information" else "notices"] += 1
            self.shot_at_open = shot
            focus(self.modal.window)  # no window manager: it gets the keyboard by hand
        elif not others and before is not None:
            self.modal = None
            focus(self.main)
        state = classify(shot, self.modal is not None and self.modal.kind == "notice")

        if expect == "information":
            check(self.modal is not None and self.modal.kind == "information",
                  f"'?' was pressed and the information window did not open {what}")
        elif expect == "closed":
            check(self.modal is None, f"the {before.kind if before else ''} window did not close {what}")
        if self.modal is not None and self.modal.kind == "information":
            check(without_focus(shot) == without_focus(self.shot_at_open),
                  f"the main window changed behind the information window {what}:\n"
                  f"  on opening: {self.shot_at_open}\n  now:        {shot}")
        if before is not None and self.modal is None:
            if before.kind == "information":
                check(without_focus(shot) == without_focus(self.shot_at_open),
                      f"the information window left the main window changed {what}:\n"
                      f"  on opening: {self.shot_at_open}\n  after:      {shot}")
            else:
                check(state == ("statement", 1, False),
                      f"after the notice a new pass should show statement 1 unanswered {what}; it shows {state}")
        if self.reachable is not None and before is None:
            check(may_reach(self.reachable, state),
                  f"the test went from {self.state} to {state} {what}, which the input since then cannot do "
                  f"(it could reach: {sorted(self.reachable)})")
        if self.state is not None:
            self.seen["shown"] |= shown_on_the_way(self.state, state)
        if state[0] == "introduction":
            check(not self.left_introduction, f"the introduction came back {what}")
        else:
            self.left_introduction = True
        if state[0] == "statement":
            if self.state is None or self.state[0] != "statement" or self.state[1] > state[1]:
                self.seen["passes"] += 1
            self.seen["statements"].add(state[1])
            self.seen["answered"] += state[2]
        if state[0] == "result" and (self.state is None or self.state[0] != "result"):
            self.seen["results"] += 1
            self.seen["results_by_counts"].add(state[1])
        self.reachable = None
        self.state = state
        self.shot = shot

    def checkpoint(self):
        """Now and then, beyond the look after every batch: the title still
        reads over the X connection and the keyboard is where it was put."""
        self.alive(f"at event {self.sent}")
        check_equal(self.x.title(self.main), TITLE, f"title of the main window at event {self.sent}")
        expected = self.modal.window if self.modal else self.main
        actual = input_focus(self.x)
        check(actual == expected, f"the keyboard focus is on window {actual:#x}, not {expected:#x}, "
                                  f"at event {self.sent}")

    # -- drawing events ---------------------------------------------------------

    def no_only(self):
        return self.no_only_from <= self.sent < self.no_only_to

    def screen(self, point):
        return (self.origin[0] + point[0], self.origin[1] + point[1])

    def random_main_point(self, avoid_yes):
        while True:
            point = (self.rng.randrange(MAIN_CLIENT_SIZE[0]), self.rng.randrange(MAIN_CLIENT_SIZE[1]))
            if inside(BUTTON2, point, 3) or (avoid_yes and inside(YES_ROW, point, 3)):
                continue
            return point

    def draw_main(self):
        """An event for the main window: ("click", client point),
        ("drag", (from, to)) or ("key", name)."""
        rng = self.rng
        if self.no_only():
            table = (("no", 35), ("button1", 35), ("help", 2), ("point", 12), ("drag", 2),
                     ("Tab", 6), ("shift+Tab", 4), ("Return", 2), ("letter", 2))
        else:
            table = (("yes", 14), ("no", 14), ("button1", 20), ("help", 2.5), ("point", 14), ("drag", 3),
                     ("Tab", 6), ("shift+Tab", 4), ("space", 6), ("Return", 3), ("Up", 2), ("Down", 2),
                     ("Left", 2), ("Right", 2), ("letter", 3.5))
        kind = rng.choices([k for k, _ in table], [w for _, w in table])[0]
        avoid_yes = self.no_only()
        if kind == "yes":
            return ("click", near(rng, OPTION_YES, 2))
        if kind == "no":
            return ("click", near(rng, OPTION_NO, 2))
        if kind == "button1":
            return ("click", near(rng, (BUTTON1[0] + BUTTON1[2] // 2, BUTTON1[1] + BUTTON1[3] // 2), 8))
        if kind == "help":
            return ("click", point_in(rng, BUTTON3, 3))
        if kind == "point":
            return ("click", self.random_main_point(avoid_yes))
        if kind == "drag":
            return ("drag", (self.random_main_point(avoid_yes), self.random_main_point(avoid_yes)))
        if kind == "letter":
            return ("key", rng.choice(LETTERS))
        return ("key", kind)

    def draw_modal(self):
        """An event while a modal window is up: ("click", screen point) or
        ("key", name)."""
        rng = self.rng
        left, top, width, height = self.modal.rect
        table = (("button", 20), ("point", 25), ("main", 10), ("Return", 10), ("Escape", 8), ("space", 8),
                 ("Tab", 7), ("shift+Tab", 4), ("Up", 1), ("Down", 1), ("Left", 1), ("Right", 1),
                 ("letter", 4))
        kind = rng.choices([k for k, _ in table], [w for _, w in table])[0]
        if kind == "button":
            return ("click", point_in(rng, self.modal.button, 3))
        if kind == "point":
            return ("click", (left + rng.randrange(width), top + rng.randrange(height)))
        if kind == "main":
            # The main window takes no input now, "Выход" included.
            targets = (BUTTON1, BUTTON2, BUTTON3, YES_ROW, NO_ROW, (0, 0) + MAIN_CLIENT_SIZE)
            return ("click", self.screen(point_in(rng, rng.choice(targets), 2)))
        if kind == "letter":
            return ("key", rng.choice(LETTERS))
        return ("key", kind)

    # -- sending -------------------------------------------------------------------

    def may_press(self):
        """Takes note of a possible press of the advance button; True when it
        may be the press on statement 80, which may bring up the notice."""
        near_end = ("statement", 80, True) in self.reachable
        self.reachable = after_input(self.reachable, "P")
        return near_end

    def may_choose(self):
        self.reachable = after_input(self.reachable, "C")

    def on_main(self, event):
        """Classifies a main window event: (xdotool arguments, ends the batch,
        what the look after it must see)."""
        kind, payload = event
        if kind == "key":
            if payload in PRESS_KEYS:
                focused = self.shot.focused_field()  # such a key comes first in a batch: this is now
                if focused == "button3":
                    return self.key_args(payload), True, "information"
                if focused in ("yes", "no"):
                    if payload == "space":  # Space chooses the option; Enter presses no button from there
                        self.may_choose()
                    return self.key_args(payload), False, None
                if focused == "button1":
                    return self.key_args(payload), self.may_press(), None
                self.may_choose()  # the focus is nowhere known: anything
                return self.key_args(payload), self.may_press(), None
            if payload in ("Up", "Down", "Left", "Right"):
                self.may_choose()  # the arrows move the choice between the options
            return self.key_args(payload), False, None
        press = payload if kind == "click" else payload[0]
        if kind == "click":
            x, y = self.screen(payload)
            args = ["mousemove", x, y, "mousedown", 1, "mouseup", 1]
        else:
            (ax, ay), (bx, by) = self.screen(payload[0]), self.screen(payload[1])
            args = ["mousemove", ax, ay, "mousedown", 1, "mousemove", bx, by, "mouseup", 1]
        if inside(YES_ROW, press, 2) or inside(NO_ROW, press, 2):
            self.may_choose()
        if inside(BUTTON1, press, 2):
            return args, self.may_press(), None
        if inside(BUTTON3, press, 2):
            surely = kind == "click" and inside(BUTTON3, press, -3)
            return args, True, "information" if surely else None
        return args, False, None

    def on_modal(self, event):
        kind, payload = event
        if kind == "click":
            x, y = payload
            args = ["mousemove", x, y, "mousedown", 1, "mouseup", 1]
            if self.modal.kind == "notice" and inside(self.modal.button, payload, 2):
                # For the double-click time after it opened the notice's
                # button takes no click: wait that out, to be sure.
                wait = NOTICE_HOLDS_CLICKS - (time.monotonic() - self.modal.seen_at)
                if wait > 0:
                    args = ["sleep", f"{wait:.3f}"] + args
            if inside(self.modal.button, payload, 2):
                return args, True, "closed" if inside(self.modal.button, payload, -3) else None
            return args, False, None
        args = self.key_args(payload)
        if payload == "Escape":
            return args, True, "closed"
        if payload == "Return":
            # "OK" is the notice's default button; in the information window
            # Enter presses "Выход" when it has the focus.
            return args, True, "closed" if self.modal.kind == "notice" else None
        return args, payload == "space", None

    def key_args(self, name):
        args = []
        if name == self.last_key:
            args += ["sleep", f"{SAME_KEY_GAP:.3f}"]  # two presses, not one held down
        self.last_key = name
        return args + ["key", "--delay", "0", name]

    def main_exit_click(self, event):
        exit_rect = (self.origin[0] + BUTTON2[0], self.origin[1] + BUTTON2[1], BUTTON2[2], BUTTON2[3])
        return event[0] == "click" and inside(exit_rect, event[1], 2) and not inside(self.modal.rect, event[1])

    def send_batch(self):
        args = []
        count = 0
        expect = None
        self.last_key = None
        self.reachable = {self.state}
        while self.sent < self.total and count < BATCH:
            event = self.pending or (self.draw_modal() if self.modal else self.draw_main())
            self.pending = None
            if count and ((self.modal is None and event[0] == "key" and event[1] in PRESS_KEYS)
                          or (self.modal is not None and self.main_exit_click(event))):
                # Space and Enter press whatever has the focus, and a click on the
                # main window's "Выход" must meet the modal window surely
                # up: both only right after a look.
                self.pending = event
                break
            if (self.modal is None and event[0] == "key" and event[1] in PRESS_KEYS
                    and self.shot.focused_field() == "button2"):
                # Space or Enter would press "Выход" and so end the program.
                self.seen["space_on_exit_avoided"] += 1
                event = ("key", "shift+Tab")
            event_args, ends, expect = self.on_modal(event) if self.modal else self.on_main(event)
            args += event_args
            self.note(f"{'modal' if self.modal else 'main '} {event[0]} {event[1]}"
                      + (f" -> expect {expect}" if expect else ""))
            self.sent += 1
            count += 1
            if ends:
                break
            expect = None
        if args:
            xdotool(*args, timeout=60)
        self.seen["batches"] += 1
        self.look(expect)

    def note(self, text):
        line = f"{self.sent + 1:5d} {text}"
        self.log.write(line + "\n")
        self.recent.append(line)
        del self.recent[:-30]

    def run(self):
        focus(self.main)  # no window manager: the main window gets the keyboard by hand
        self.look(None)
        while self.sent < self.total:
            self.send_batch()
            if self.sent >= self.next_checkpoint:
                self.checkpoint()
                self.next_checkpoint += CHECKPOINT
        self.finish()

    def finish(self):
        self.note(f"end: {self.state}, modal {self.modal and self.modal.kind}")
        if self.modal is not None:
            xdotool(*self.key_args("Escape"))
            self.note("modal key Escape (closing it at the end)")
            self.look("closed")
        self.checkpoint()
        check_equal(self.other_windows(), [], "windows besides the main window at the end")
        # Still drawn: the picture and the text over it, not one flat colour.
        picture = self.x.picture(self.main)
        picture.save_png(os.path.join(self.out_dir, "main_at_end.png"))
        colours = len(set(picture.region(0, 0, picture.width, picture.height)))
        check(colours >= 16, f"the main window shows only {colours} colours at the end: it is not drawn")
        self.x.request_close(self.main)
        check_equal(self.app.wait_exit(20), 0, "exit code after the window manager's close request")

    def summary(self):
        seen = self.seen
        return (f"{self.sent} events in {seen['batches']} batches, no 'да' from event {self.no_only_from} to "
                f"{self.no_only_to}; statements on show {len(seen['shown'])} of 80 (at a look "
                f"{len(seen['statements'])}), answered statements at a look {seen['answered']}, passes begun "
                f"{seen['passes']}, results {seen['results']} ({len(seen['results_by_counts'])} different), "
                f"notices {seen['notices']}, information windows {seen['informations']}, Space on 'Выход' "
                f"held back {seen['space_on_exit_avoided']}, settle readings {seen['settle_rounds']}")


def scenario_monkey(program, out_dir):
    seed = int(os.environ.get("MONKEY_SEED", DEFAULT_SEED))
    events = int(os.environ.get("MONKEY_EVENTS", DEFAULT_EVENTS))
    started = time.monotonic()
    print(f"monkey: seed {seed}, {events} events (events log: {out_dir}/events.log)", flush=True)
    monkey = None
    try:
        monkey = Monkey(program, out_dir, seed, events)
        monkey.run()
        if events >= DEFAULT_EVENTS:
            # Without this the monkey could pass by never getting through.
            seen = monkey.seen
            check(seen["results"] >= 1 and seen["notices"] >= 1 and seen["informations"] >= 1
                  and len(seen["shown"]) == 80,
                  "the stream did not take the test everywhere: every statement, a result, the notice and "
                  f"the information window ({monkey.summary()})")
    except BaseException:
        print(f"monkey: FAILED with seed {seed}; replay with: MONKEY_SEED={seed} MONKEY_EVENTS={events} "
              f"ctest -R robustness_monkey --output-on-failure\n"
              f"  or: MONKEY_SEED={seed} MONKEY_EVENTS={events} bash tests/e2e/x_session.sh --a11y -- "
              f"/usr/bin/python3 tests/robustness/monkey.py {program} OUT_DIR")
        if monkey is not None:
            print(f"monkey: {monkey.summary()}")
            print("monkey: the last events sent:\n  " + "\n  ".join(monkey.recent))
            try:
                monkey.x.picture(monkey.main).save_png(os.path.join(out_dir, "main_at_failure.png"))
            except Exception:  # the window may be gone with the program
                pass
        raise
    finally:
        if monkey is not None:
            monkey.log.close()
    print(f"monkey: {monkey.summary()}; {time.monotonic() - started:.1f} s")
    with open(monkey.app.log_path, encoding="utf-8", errors="replace") as output:
        text = output.read().strip()
    if text:
        print(f"monkey: the program wrote (not held against it):\n{text[-3000:]}")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"monkey": scenario_monkey}, sys.argv[1:]))
