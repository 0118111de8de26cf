"""The Qt program taken by ear: the whole test by the keyboard alone with
Orca listening (listening.py says what is checked).

    x_session.sh --a11y -- python3 test_screen_reader.py PROGRAM OUT_DIR pass

The transcript is left in OUT_DIR/pass/orca-speech.txt.
"""

import os
import sys

import desktop
from desktop import Program, check, key
from listening import take_the_test
from screen_reader import ScreenReader


class QtProgram:
    # Qt's arrow keys only move between answers while none is chosen.
    arrow_chooses = False

    def __init__(self, path, out_dir):
        self.path, self.out_dir = path, out_dir
        self.app = None

    def open(self):
        self.app = Program(self.path, "ru_RU.UTF-8", self.out_dir)

    def leave(self, listener):
        """«Выход», by the keyboard too, ends the program."""
        listener.press("shift+Tab", "Выход", "'Выход'")
        key("Return")
        check(self.app.wait_exit(20) == 0, "the program did not end with code 0 after 'Выход'")


def scenario(program, out_dir):
    with ScreenReader(out_dir, locale_path=os.environ.get("LOCPATH")) as reader:
        take_the_test(reader, QtProgram(program, out_dir))


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"pass": scenario}, sys.argv[1:]))
