"""The program as a native Wayland client (QT_QPA_PLATFORM=wayland) in a
private headless weston, taken through the accessibility tree alone.

The headless compositor has no input devices, so there is no mouse or
keyboard to drive and no window ever becomes active; and the compositor, not
the program, decides where windows lie (the program sees its windows at 0,0).
What is checked here is what a Wayland session shares with X11: the windows,
their layout inside them and their title bar, a whole pass with its result in
both decimal separators, the notice and the fresh pass after it, the
information window opened and closed with the test left where it was, and
exit code 0 from "Выход".

    x_session.sh --wayland --a11y -- python3 test_wayland.py PROGRAM OUT_DIR [ru|en|untruthful|information]
"""

import sys

import desktop
from desktop import (NOTICE_TEXT, STATEMENT_1, TITLE, Accessibility, Program, check, check_equal,
                     question_label, result_text, wait_until)
from main_window import STATEMENT_80, STEP_TIMEOUT, MainWindow, block_counts, find_top_level, run_pass
from test_accessibility import PASS_3_OF_16, action_pass
from test_information_window import read_information

# Where the toolkit's title-bar decorations are loaded from: on a compositor
# that leaves the title bar to the client, as weston does, this is the title
# bar, with the caption and the close box.
DECORATION_PLUGINS = "/plugins/wayland-decoration-client/"


def mapped_files(pid):
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
        return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}


def start(program, out_dir, locale):
    app = Program(program, locale, out_dir, platform="wayland")
    acc = Accessibility(app.pid)
    window = MainWindow.find(acc)
    check(acc.role(window.frame) == "frame", f"the main window has the role {acc.role(window.frame)!r}")
    wait_until(lambda: window.showing(window.frame), STEP_TIMEOUT, "the main window to be shown",
               detail=lambda: sorted(window.states(window.frame)))
    check(app.alive(), "the program ended at start")
    return app, acc, window


def expect_layout(acc, window):
    """The client area and the controls where the window was designed to have
    them, in the window's own coordinates."""
    def extents(node):
        box = node.get_extents(acc.Atspi.CoordType.WINDOW)
        return box.x, box.y, box.width, box.height

    check_equal(extents(window.frame)[2:], desktop.MAIN_CLIENT_SIZE, "client area of the main window")
    check_equal(extents(window.button1), desktop.BUTTON1, "Button1 (left, top, width, height)")
    check_equal(extents(window.button2), desktop.BUTTON2, "Button2 (left, top, width, height)")
    check_equal(extents(window.button3), desktop.BUTTON3, "Button3 (left, top, width, height)")
    check_equal(extents(window.label1)[:2], (16, 16), "Label1 (left, top)")
    check_equal(extents(window.label1)[3], 3 * 13, "height of the three-line introduction")
    return extents


def expect_title_bar(app):
    decorations = [f for f in mapped_files(app.pid) if DECORATION_PLUGINS in f]
    check(decorations, "no title-bar decoration was loaded: on this compositor the windows would have "
                       "no caption, no close box and no minimise button")


def start_test(acc, window):
    acc.do(window.button1, "Press")  # "Старт"
    window.wait_question(1, "after 'Старт'")
    window.expect_statement(1)


def leave(app, acc, window):
    acc.do(window.button2, "Press")  # "Выход"
    check_equal(app.wait_exit(20), 0, "exit code after 'Выход'")


def scenario_pass(program, out_dir, locale, shares):
    check_equal(block_counts(PASS_3_OF_16), [3, 5, 4, 4], "plan of the pass")
    app, acc, window = start(program, out_dir, locale)
    window.expect_introduction()
    extents = expect_layout(acc, window)
    expect_title_bar(app)
    start_test(acc, window)
    check_equal(extents(window.group), desktop.GROUP, "RadioGroup1 (left, top, width, height)")
    action_pass(acc, window, PASS_3_OF_16, result_text(shares))

    acc.do(window.button1, "Press")  # "Сначала"
    window.wait_question(1, "after 'Сначала'")
    window.expect_statement(1)
    leave(app, acc, window)


def scenario_ru(program, out_dir):
    """Russian regional settings: a decimal comma."""
    scenario_pass(program, out_dir, "ru_RU.UTF-8", ["18,7", "31,2", "25", "25"])


def scenario_en(program, out_dir):
    """English regional settings: the same texts, a decimal point."""
    scenario_pass(program, out_dir, "en_US.UTF-8", ["18.7", "31.2", "25", "25"])


def scenario_untruthful(program, out_dir):
    """All 80 answers "нет": the notice over the main window; its "OK" starts
    a new pass, which counts from nothing."""
    app, acc, window = start(program, out_dir, "ru_RU.UTF-8")
    start_test(acc, window)

    def choose(number, answer):
        check(not answer, "this pass answers 'нет' only")
        acc.do(window.no, "Toggle", "Press")

    def advance(number):
        acc.do(window.button1, "Press")

    run_pass(window, [False] * 80, choose, advance, result=None)

    alert = find_top_level(acc, "alert")
    texts = [acc.role(n) + ":" + (n.get_name() or "") for n in acc.descendants(alert)]
    check(f"label:{NOTICE_TEXT}" in texts, f"the notice does not read {NOTICE_TEXT!r}: {texts}")
    buttons = acc.find(alert, "push button")
    check_equal([b.get_name() for b in buttons], ["OK"], "buttons of the notice")
    # Behind the notice the last statement stays on show.
    check_equal(window.name(window.label4), STATEMENT_80, "statement behind the notice")
    check_equal(window.name(window.button1), "Результат", "advance button behind the notice")

    acc.do(buttons[0], "Press")
    wait_until(lambda: not [w for w in acc.windows(TITLE) if acc.role(w) == "alert"], STEP_TIMEOUT,
               "'OK' to close the notice")
    window.wait_question(1, "after the notice")
    window.expect_statement(1)
    check_equal(window.name(window.label4), STATEMENT_1, "statement after the notice")
    check(app.alive(), "the program ended with the notice")

    # A fresh pass: a single "да" to statement 1 and 79 "нет" give a result
    # of 100 % choleric, which a count left over from before would spoil.
    def choose_fresh(number, answer):
        acc.do(window.yes if answer else window.no, "Toggle", "Press")

    fresh = [True] + [False] * 79
    run_pass(window, fresh, choose_fresh, advance, result_text(["100", "0", "0", "0"]))
    leave(app, acc, window)


def scenario_information(program, out_dir):
    """"?" opens the information window over a statement awaiting its press;
    its "Выход" closes it, and the test goes on where it was."""
    app, acc, window = start(program, out_dir, "ru_RU.UTF-8")
    start_test(acc, window)
    acc.do(window.yes, "Toggle", "Press")
    window.wait_chosen(True, "statement 1")
    acc.do(window.button1, "Press")
    window.wait_question(2, "after 'Далее'")
    statement_2 = window.expect_statement(2)
    acc.do(window.yes, "Toggle", "Press")
    window.wait_chosen(True, "statement 2")

    texts = []
    for opening in (1, 2):
        acc.do(window.button3, "Press")  # "?"
        dialog = find_top_level(acc, "dialog")
        wait_until(lambda: window.showing(dialog), STEP_TIMEOUT, f"opening {opening}: the information window shown")
        text, button = read_information(acc, dialog)
        texts.append(text)
        box = button.get_extents(acc.Atspi.CoordType.WINDOW)
        check_equal((box.x, box.y, box.width, box.height), desktop.INFO_BUTTON1,
                    f"opening {opening}: 'Выход' of the information window (left, top, width, height)")
        size = dialog.get_extents(acc.Atspi.CoordType.WINDOW)
        check_equal((size.width, size.height), desktop.INFO_CLIENT_SIZE,
                    f"opening {opening}: client area of the information window")
        acc.do(button, "Press")
        wait_until(lambda: not [w for w in acc.windows(TITLE) if acc.role(w) == "dialog"], STEP_TIMEOUT,
                   f"opening {opening}: the information window to close on its 'Выход'")
        check(app.alive(), f"opening {opening}: closing the information window ended the program")
        check_equal(len(acc.windows(TITLE)), 1, f"opening {opening}: windows left after closing")
        check_equal(window.name(window.label6), question_label(2), f"opening {opening}: question afterwards")
        check_equal(window.name(window.label4), statement_2, f"opening {opening}: statement afterwards")
        check(window.checked(window.yes) and window.enabled(window.button1),
              f"opening {opening}: the answer chosen before '?' was lost", detail=window.summary)
    check_equal(texts[1], texts[0], "the reference text on the second opening")

    acc.do(window.button1, "Press")
    window.wait_question(3, "after 'Далее' once the information window is closed")
    window.expect_statement(3, statement_2)
    leave(app, acc, window)


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"ru": scenario_ru, "en": scenario_en, "untruthful": scenario_untruthful,
                                    "information": scenario_information}, sys.argv[1:]))
