"""The test taken with the mouse at the designed positions, and with the
keyboard alone, through real input events (XTEST, via xdotool) into the real
window. What the window shows is read back through the accessibility tree
and from the screen.

    x_session.sh --a11y -- python3 test_mouse_and_keyboard.py PROGRAM OUT_DIR [mouse|keyboard|untruthful]
"""

import sys

import desktop
from desktop import (NOTICE_TEXT, OPTION_NO, OPTION_YES, STATEMENT_1, TITLE, X11, Accessibility, Program,
                     centre, check, check_equal, click, focus, key, question_label, result_text,
                     wait_until)
from main_window import STATEMENT_80, STEP_TIMEOUT, MainWindow, answers_with, block_counts, find_top_level, run_pass

START = centre(desktop.BUTTON1)   # 212+37, 152+12
EXIT = centre(desktop.BUTTON2)
GROUP_CAPTION = (16 + 30, 137 + 4)  # on the frame's caption, not on an option

# Yes to statements 20, 21, 22 and 41: the last of block 1 and the first of
# blocks 2 and 3, so every block boundary is crossed: 1, 2, 1, 0 of 4.
MOUSE_PASS = answers_with([20, 21, 22, 41])
# 20, 10, 5 and 5 of 40: 50, 25, 12.5, 12.5.
KEYBOARD_PASS = answers_with(list(range(1, 21)) + list(range(21, 40, 2))
                             + [41, 45, 50, 55, 60] + [61, 62, 70, 79, 80])


def start(program, out_dir):
    app = Program(program, "ru_RU.UTF-8", out_dir)
    x = X11()
    mains = wait_until(lambda: x.windows_of(app.pid, TITLE), 20, f"a mapped window titled {TITLE!r}")
    check_equal(len(mains), 1, "mapped windows at start")
    acc = Accessibility(app.pid)
    window = MainWindow.find(acc)
    return app, x, mains[0], acc, window


def check_result_drawn(x, main, out_dir, name):
    """Five lines of dark text from top 72, 13 px apart, over the picture."""
    picture = x.picture(main)
    picture.save_png(f"{out_dir}/{name}.png")
    lines = [sum(1 for rgb in picture.region(16, top, 200, top + 13)
                 if 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2] < 100)
             for top in range(72, 72 + 5 * 13, 13)]
    check(min(lines) >= 30, f"the result is not drawn as five lines of text (dark pixels per line: {lines})")


def scenario_mouse(program, out_dir):
    """A whole pass by mouse clicks at the designed positions."""
    check_equal(block_counts(MOUSE_PASS), [1, 2, 1, 0], "plan of the mouse pass")
    app, x, main, acc, window = start(program, out_dir)
    origin = x.geometry(main)[:2]
    window.expect_introduction()
    click(origin, START)
    window.wait_question(1, "after a click on 'Старт'")

    def choose(number, answer):
        if number == 1:
            # A click on the frame's caption and one on the disabled advance
            # button do nothing; the click on "да" after them is the proof
            # that they have been handled (events are handled in order).
            click(origin, GROUP_CAPTION)
            click(origin, START)
            click(origin, OPTION_YES)
            window.wait_chosen(True, "statement 1, first choice")
            check_equal(window.name(window.label6), question_label(1),
                        "the question after clicks on the caption and the disabled button")
        if number == 5:
            # Changing one's mind: first "да", then "нет"; "нет" counts.
            click(origin, OPTION_YES)
            window.wait_chosen(True, "statement 5, first choice")
        click(origin, OPTION_YES if answer else OPTION_NO)

    def advance(number):
        click(origin, START)

    run_pass(window, MOUSE_PASS, choose, advance, result_text(["25", "50", "25", "0"]))
    check_result_drawn(x, main, out_dir, "result")

    click(origin, START)  # "Сначала"
    window.wait_question(1, "after a click on 'Сначала'")
    window.expect_statement(1)

    click(origin, EXIT)
    check_equal(app.wait_exit(20), 0, "exit code after a click on 'Выход'")


def scenario_keyboard(program, out_dir):
    """A whole pass with the keyboard alone: Space, Tab and Down."""
    check_equal(block_counts(KEYBOARD_PASS), [20, 10, 5, 5], "plan of the keyboard pass")
    app, x, main, acc, window = start(program, out_dir)
    focus(main)
    wait_until(lambda: window.focused(window.button1), STEP_TIMEOUT,
               "the keyboard focus on 'Старт' once the window is active", detail=window.summary)

    def focus_on_answers(what):
        wait_until(lambda: window.focused(window.yes) or window.focused(window.no), STEP_TIMEOUT,
                   f"{what}: the keyboard focus on the answers", detail=window.summary)
        check(not window.focused(window.button2), f"{what}: the focus is on 'Выход'")

    # Statement 1 is answered "да": two fast Spaces on "Старт" start the test
    # and choose "да"; they must not reach "Выход".
    check(KEYBOARD_PASS[0], "the plan starts with 'да'")
    key("space", "space")
    window.wait_question(1, "after Space on 'Старт'")
    check(app.alive(), "two Spaces on 'Старт' ended the program")

    def choose(number, answer):
        focus_on_answers(f"statement {number}")
        # The focus is on "да" (nothing is chosen yet): Space chooses it;
        # Down moves to "нет" without choosing, Space then chooses that.
        key(*(["space"] if answer else ["Down", "space"]))

    def advance(number):
        key("Tab")
        wait_until(lambda: window.focused(window.button1), STEP_TIMEOUT,
                   f"statement {number}: Tab to the advance button", detail=window.summary)
        check(app.alive(), "the program ended")
        if number < 80 and KEYBOARD_PASS[number]:
            # The next answer is "да": a second, fast Space lands on the
            # answers of the next statement, never on "Выход".
            key("space", "space")
            window.wait_question(number + 1, f"after two Spaces on statement {number}")
            check(app.alive(), f"two fast Spaces on statement {number} ended the program")
            focus_on_answers(f"after two Spaces on statement {number}")
            return True
        key("space")
        if number < 80:
            window.wait_question(number + 1, f"after Space on statement {number}")
            focus_on_answers(f"after Space on statement {number}")
        return False

    run_pass(window, KEYBOARD_PASS, choose, advance, result_text(["50", "25", "12,5", "12,5"]),
             first_chosen=True)
    check_result_drawn(x, main, out_dir, "result")
    check(window.focused(window.button1), "the focus should be on 'Сначала'", detail=window.summary)

    key("space")  # "Сначала"
    window.wait_question(1, "after Space on 'Сначала'")
    window.expect_statement(1)
    focus_on_answers("the new pass")
    check(app.alive(), "the program ended")

    # Leaving by the keyboard: Tab past the answers reaches "Выход" (the
    # advance button is disabled), Space presses it.
    def next_focus():
        if window.focused(window.button2):
            return "Выход"
        return "нет" if window.focused(window.no) else None

    for _ in range(2):
        key("Tab")
        if wait_until(next_focus, STEP_TIMEOUT, "Tab to move on from 'да'", detail=window.summary) == "Выход":
            break
    check(window.focused(window.button2), "Tab did not reach 'Выход'", detail=window.summary)
    key("space")
    check_equal(app.wait_exit(20), 0, "exit code after Space on 'Выход'")


def scenario_untruthful(program, out_dir):
    """All 80 answers "нет": the notice, modal over the main window; Enter
    dismisses it and a new pass begins at statement 1."""
    app, x, main, acc, window = start(program, out_dir)
    origin = x.geometry(main)[:2]
    click(origin, START)
    window.wait_question(1, "after a click on 'Старт'")

    def choose(number, answer):
        check(not answer, "this pass answers 'нет' only")
        click(origin, OPTION_NO)

    def advance(number):
        click(origin, START)

    run_pass(window, [False] * 80, choose, advance, result=None)

    notices = wait_until(lambda: [w for w in x.windows_of(app.pid, TITLE) if w != main], STEP_TIMEOUT,
                         f"a second window titled {TITLE!r}: the notice")
    check_equal(len(notices), 1, "notice windows")
    notice = notices[0]
    left, top, width, height = x.geometry(notice)
    middle = (left + width / 2, top + height / 2)
    check(abs(middle[0] - 640) <= 48 and abs(middle[1] - 512) <= 64,
          f"the notice should be in the middle of the 1280x1024 screen, its centre is at {middle}")
    x.picture(notice).save_png(f"{out_dir}/notice.png")

    alert = find_top_level(acc, "alert")
    texts = [acc.role(n) + ":" + (n.get_name() or "") for n in acc.descendants(alert)]
    check(f"label:{NOTICE_TEXT}" in texts, f"the notice does not read {NOTICE_TEXT!r}: {texts}")
    check("push button:OK" in texts, f"the notice has no 'OK' button: {texts}")

    # Behind the notice the last statement stays on show.
    check_equal(window.name(window.label4), STATEMENT_80, "statement behind the notice")
    check_equal(window.name(window.button1), "Результат", "advance button behind the notice")

    # The main window takes no input while the notice is up: a click on its
    # "Выход" must not end the program. (The Enter below is handled after
    # that click, so the program being alive afterwards proves it.)
    click(origin, EXIT)
    # Without a window manager the notice has the input focus only because
    # the program gave it; set it explicitly so Enter certainly goes there.
    focus(notice)
    key("Return")
    wait_until(lambda: notice not in x.windows_of(app.pid), STEP_TIMEOUT, "Enter to dismiss the notice")
    check(app.alive(), "the program ended: a click on 'Выход' got past the modal notice")

    window.wait_question(1, "after the notice")
    window.expect_statement(1)
    check_equal(window.name(window.label4), STATEMENT_1, "statement after the notice")
    check_equal(x.windows_of(app.pid), [main], "windows after the notice")

    # Back in the main window (activated by hand: there is no window manager
    # to do it), the keyboard user is on the answers of statement 1.
    focus(main)
    wait_until(lambda: window.focused(window.yes), STEP_TIMEOUT,
               "the keyboard focus on 'да' once the main window is active again", detail=window.summary)
    key("Down", "space", "Tab")
    window.wait_chosen(False, "statement 1 of the new pass, by the keyboard")
    wait_until(lambda: window.focused(window.button1), STEP_TIMEOUT, "Tab to the advance button",
               detail=window.summary)
    key("space")
    window.wait_question(2, "after Space on statement 1 of the new pass")

    x.request_close(main)
    check_equal(app.wait_exit(20), 0, "exit code after the window manager's close request")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"mouse": scenario_mouse, "keyboard": scenario_keyboard,
                                    "untruthful": scenario_untruthful}, sys.argv[1:]))
