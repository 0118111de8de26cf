"""The "?" button: the information window opens over the main window,
modal, with the reference text; its "Выход" (or the close box) brings the
user back to the test exactly where it was.

    x_session.sh --a11y -- python3 test_information_window.py PROGRAM OUT_DIR
"""

import sys

import desktop
from desktop import (INFO_BUTTON1, INFO_CLIENT_SIZE, OPTION_YES, TITLE, X11, Accessibility, Program, centre,
                     check, check_equal, click, question_label, wait_until)
from main_window import STEP_TIMEOUT, MainWindow, find_top_level

START = centre(desktop.BUTTON1)
EXIT = centre(desktop.BUTTON2)
HELP = centre(desktop.BUTTON3)
PARAGRAPH_OPENINGS = ("Следует  иметь в  виду", "ХОЛЕРИК  -  ", "САНГВИНИК  -  ", "ФЛЕГМАТИК. ",
                      "МЕЛАНХОЛИК -  ")


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def read_information(acc, dialog):
    """The reference text of an information window, checked for its five
    paragraphs, and its one button, "Выход"."""
    labels = acc.find(dialog, "label")
    check_equal(len(labels), 1, "labels in the information window")
    text = labels[0].get_name()
    lines = text.split("\n")
    check_equal(len(lines), 31, "lines of the reference text")
    check_equal([i + 1 for i, line in enumerate(lines) if line == ""], [8, 14, 20, 26],
                "empty lines between the paragraphs")
    for opening, first_line in zip(PARAGRAPH_OPENINGS, (1, 9, 15, 21, 27)):
        check(lines[first_line - 1].startswith(opening),
              f"paragraph at line {first_line} should begin {opening!r}: {lines[first_line - 1]!r}")
    buttons = acc.find(dialog, "push button")
    check_equal([b.get_name() for b in buttons], ["Выход"], "buttons of the information window")
    return text, buttons[0]


def open_information(x, acc, app, main, origin):
    click(origin, HELP)
    infos = wait_until(lambda: [w for w in x.windows_of(app.pid, TITLE) if w != main], STEP_TIMEOUT,
                       f"a second window titled {TITLE!r} after a click on '?'")
    check_equal(len(infos), 1, "information windows open")
    info = infos[0]
    check_equal(x.geometry(info)[2:], INFO_CLIENT_SIZE, "client area of the information window")
    dialog = find_top_level(acc, "dialog")
    text, button = read_information(acc, dialog)
    box = button.get_extents(acc.Atspi.CoordType.SCREEN)
    left, top = x.geometry(info)[:2]
    check_equal((box.x - left, box.y - top, box.width, box.height), INFO_BUTTON1,
                "'Выход' of the information window (left, top, width, height)")
    return info, text


def check_information_drawn(picture):
    """The picture stretched over the whole window and the text over it."""
    free = list(picture.region(20, 415, 200, 460))  # below the text, left of the button
    check(len(set(free)) >= 8, f"no picture below the text ({len(set(free))} distinct colours)")
    dark = [sum(1 for rgb in picture.region(18, top, 290, top + 13) if luminance(rgb) < 100)
            for top in (8, 8 + 13 * 8, 8 + 13 * 30)]
    check(min(dark) >= 40, f"the reference text is not drawn (dark pixels in lines 1, 9, 31: {dark})")


def scenario_information_window(program, out_dir):
    app = Program(program, "ru_RU.UTF-8", out_dir)
    x = X11()
    mains = wait_until(lambda: x.windows_of(app.pid, TITLE), 20, f"a mapped window titled {TITLE!r}")
    check_equal(len(mains), 1, "mapped windows at start")
    main = mains[0]
    origin = x.geometry(main)[:2]
    acc = Accessibility(app.pid)
    window = MainWindow.find(acc)

    # Into the test: statement 1 answered, statement 2 answered "да" and not
    # yet passed: the state the information window must not touch.
    click(origin, START)
    window.wait_question(1, "after 'Старт'")
    click(origin, OPTION_YES)
    window.wait_chosen(True, "statement 1")
    click(origin, START)
    window.wait_question(2, "after 'Далее'")
    statement_2 = window.expect_statement(2)
    click(origin, OPTION_YES)
    window.wait_chosen(True, "statement 2")

    info, text = open_information(x, acc, app, main, origin)
    picture = x.picture(info)
    picture.save_png(f"{out_dir}/information.png")
    check_information_drawn(picture)

    # Modal: clicks on the main window's "Далее" and "Выход" do nothing.
    # They are handled before the click on the information window's
    # "Выход" that follows, so the state seen after that one proves it.
    click(origin, START)
    click(origin, EXIT)
    click(x.geometry(info)[:2], centre(INFO_BUTTON1))
    wait_until(lambda: info not in x.windows_of(app.pid), STEP_TIMEOUT,
               "the information window to close on its 'Выход'")
    check(app.alive(), "the program ended: a click on the main window's 'Выход' got past the modal window")
    check_equal(x.windows_of(app.pid), [main], "windows after closing the information window")
    check_equal(window.name(window.label6), question_label(2), "question after the information window")
    check_equal(window.name(window.label4), statement_2, "statement after the information window")
    check(window.checked(window.yes) and window.enabled(window.button1),
          "the answer chosen before '?' was lost", detail=window.summary)

    # The test goes on where it was.
    click(origin, START)
    window.wait_question(3, "after 'Далее' once the information window is closed")
    window.expect_statement(3, statement_2)

    # A second opening shows the same window; the close box closes it too.
    info_again, text_again = open_information(x, acc, app, main, origin)
    check_equal(text_again, text, "the reference text on the second opening")
    x.request_close(info_again)
    wait_until(lambda: info_again not in x.windows_of(app.pid), STEP_TIMEOUT,
               "the information window to close on the window manager's close request")
    check(app.alive(), "closing the information window ended the program")
    check_equal(x.windows_of(app.pid), [main], "windows after closing the information window")
    check_equal(len(acc.windows(TITLE)), 1, "accessible windows left after closing the information window")
    window.expect_statement(3, statement_2)

    x.request_close(main)
    check_equal(app.wait_exit(20), 0, "exit code after the window manager's close request")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"information_window": scenario_information_window}, sys.argv[1:]))
