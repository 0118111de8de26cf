"""A whole pass through the accessibility tree, as a screen-reader user
would take it: every control found by role and name, hidden and disabled
controls reported as such, and the test answered by accessibility actions
alone (no mouse, no keyboard).

    x_session.sh --a11y -- python3 test_accessibility.py PROGRAM OUT_DIR [ru|en]
"""

import sys

import desktop
from desktop import TITLE, X11, Accessibility, Program, check, check_equal, result_text, wait_until
from main_window import MainWindow, answers_with, block_counts, run_pass

# 7, 5, 4 and 4 yes answers per block, total 20: 35, 25, 20, 20. The yes
# answers include the first and last statement of every block.
PASS_35_25_20_20 = answers_with([1, 3, 5, 8, 13, 19, 20,
                                 21, 24, 30, 33, 40,
                                 41, 47, 52, 60,
                                 61, 66, 75, 80])
# 3, 5, 4 and 4 yes answers, total 16: the shares 18.75 and 31.25 lie
# exactly half-way between two tenths and must come out as 18.7 and 31.2.
PASS_3_OF_16 = answers_with([2, 10, 18,
                             22, 23, 29, 35, 39,
                             42, 50, 51, 59,
                             63, 64, 71, 78])
# Statements first answered the other way and changed before the press: only
# the last choice counts.
CHANGED_MIND = {2, 3, 44}


def expect_layout(acc, window, origin):
    """The visible controls where the window was designed to have them."""
    def extents(node):
        box = node.get_extents(acc.Atspi.CoordType.SCREEN)
        return box.x - origin[0], box.y - origin[1], box.width, box.height

    frame_box = window.frame.get_extents(acc.Atspi.CoordType.SCREEN)
    check_equal((frame_box.x, frame_box.y, frame_box.width, frame_box.height), origin,
                "the window's extents against its X geometry")
    check_equal(extents(window.button1), desktop.BUTTON1, "Button1 (left, top, width, height)")
    check_equal(extents(window.button2), desktop.BUTTON2, "Button2 (left, top, width, height)")
    check_equal(extents(window.button3), desktop.BUTTON3, "Button3 (left, top, width, height)")
    check_equal(extents(window.label1)[:2], (16, 16), "Label1 (left, top)")
    check_equal(extents(window.label4)[:2], (16, 72), "Label4 (left, top)")
    check_equal(extents(window.label6)[:2], (160, 56), "Label6 (left, top)")
    check_equal(extents(window.label1)[3], 3 * 13, "height of the three-line introduction")
    return extents


def action_pass(acc, window, answers, result):
    def choose(number, answer):
        if number in CHANGED_MIND:
            first = not answer
            acc.do(window.yes if first else window.no, "Toggle", "Press")
            window.wait_chosen(first, f"statement {number}, first choice")
        acc.do(window.yes if answer else window.no, "Toggle", "Press")

    def advance(number):
        acc.do(window.button1, "Press")

    run_pass(window, answers, choose, advance, result)


def start(program, out_dir, locale):
    app = Program(program, locale, out_dir)
    x = X11()
    main = wait_until(lambda: x.windows_of(app.pid, TITLE), 20, f"a mapped window titled {TITLE!r}")
    check_equal(len(main), 1, "mapped windows at start")
    acc = Accessibility(app.pid)
    window = MainWindow.find(acc)
    # The main window presents itself as a window a screen reader can name,
    # not as the "filler" of a plain top-level widget.
    check(acc.role(window.frame) == "frame",
          f"the main window has the role {acc.role(window.frame)!r}")
    return app, x, main[0], acc, window


def introduction_and_start(acc, window, x, main):
    window.expect_introduction()
    extents = expect_layout(acc, window, x.geometry(main))
    for option in (window.yes, window.no):
        check(not {"Toggle", "Press"} & set(acc.actions(option)),
              f"the hidden option {option.get_name()!r} offers {acc.actions(option)}")
    acc.do(window.button1, "Press")
    window.wait_question(1, "after 'Старт'")
    window.expect_statement(1)
    check_equal(extents(window.group), desktop.GROUP, "RadioGroup1 (left, top, width, height)")
    check("Press" not in acc.actions(window.button1),
          f"the disabled advance button offers {acc.actions(window.button1)}")


def scenario_ru(program, out_dir):
    """Russian regional settings: two passes in one run, the second one
    independent of the first, with a decimal comma in its result."""
    check_equal(block_counts(PASS_35_25_20_20), [7, 5, 4, 4], "plan of the first pass")
    check_equal(block_counts(PASS_3_OF_16), [3, 5, 4, 4], "plan of the second pass")
    app, x, main, acc, window = start(program, out_dir, "ru_RU.UTF-8")
    introduction_and_start(acc, window, x, main)
    action_pass(acc, window, PASS_35_25_20_20, result_text(["35", "25", "20", "20"]))
    x.picture(main).save_png(f"{out_dir}/result.png")

    acc.do(window.button1, "Press")  # "Сначала"
    window.wait_question(1, "after 'Сначала'")
    action_pass(acc, window, PASS_3_OF_16, result_text(["18,7", "31,2", "25", "25"]))

    acc.do(window.button2, "Press")  # "Выход"
    check_equal(app.wait_exit(20), 0, "exit code after 'Выход'")


def scenario_en(program, out_dir):
    """English regional settings: the same texts, a decimal point."""
    app, x, main, acc, window = start(program, out_dir, "en_US.UTF-8")
    introduction_and_start(acc, window, x, main)
    action_pass(acc, window, PASS_3_OF_16, result_text(["18.7", "31.2", "25", "25"]))
    x.request_close(main)
    check_equal(app.wait_exit(20), 0, "exit code after the window manager's close request")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"ru": scenario_ru, "en": scenario_en}, sys.argv[1:]))
