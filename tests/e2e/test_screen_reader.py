"""The whole test taken by ear: the real program with Orca listening, driven
by the keyboard alone, and what Orca speaks checked at every moment a
listener needs to hear something.

    x_session.sh --a11y -- python3 test_screen_reader.py PROGRAM OUT_DIR

- "Старт" with the introduction as the program opens;
- each new statement, with the prompt and its number, once, as the focus
  lands on the answers: after "Старт", after two advances, and in the fresh
  pass after "Сначала" and after the notice; on the first statement of a
  pass also the hint that an answer comes first;
- the answers with their true state, the arrow keys moving between them
  without the statement being spoken again;
- the result's five lines when it appears;
- the notice's text with its button, and the fresh pass after it;
- the information window's reference text when it opens.

The transcript is left in OUT_DIR/orca-speech.txt.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robustness"))

import desktop  # noqa: E402
from desktop import Program, check, key, result_text  # noqa: E402
from screen_reader import ScreenReader, fold  # noqa: E402
from statements import STATEMENTS  # noqa: E402
from test_information_window import PARAGRAPH_OPENINGS  # noqa: E402

INTRODUCTION = "Тест позволяет определить процентное соотно- шение типов темперамента, присущее конкрет- ному человеку"
CHOOSE_ANSWER = "Выберите ответ"
NOTICE = "Вы неправдиво отвечали на вопросы"
GROUP_CAPTION = "Вариант ответа"
WAIT = 20  # seconds for Orca to speak what one key press brings


def statement_heard(k):
    """What a listener must hear as statement k appears."""
    return fold(f"Вы: {STATEMENTS[k - 1]}") + " " + desktop.question_label(k)


def count_holding(utterances, text):
    return sum(fold(text) in utterance for utterance in utterances)


def chosen(utterance):
    """Orca's word that the option with the focus has just been chosen."""
    return utterance.startswith("выбрано")


class Listener:
    """The keyboard user and what Orca says back."""

    def __init__(self, reader):
        self.reader = reader

    def press(self, keys, heard, what):
        """Presses the keys; returns what Orca said up to the utterance
        that holds `heard`."""
        mark = self.reader.mark()
        key(*keys.split())
        return self.reader.wait_for(heard, mark, WAIT, what)

    def advance_to(self, k, caption="Далее"):
        """Tab to the advance button and press it: statement k appears.
        Checks that the statement is heard once, with its number, before
        anything else the next key brings."""
        self.press("Tab", f"{caption}", f"the advance button {caption!r} before statement {k}")
        said = self.press("Return", "не выбрано", f"statement {k}, nothing chosen")
        # Whatever Orca says of the new statement comes before what it says
        # of the next keys: their words close the step.
        step = said + self.choose_no(k)
        check(count_holding(step, statement_heard(k)) == 1,
              f"statement {k} was to be heard once with its prompt and number; Orca said: {step!r}")
        return step

    def choose_no(self, k):
        """The arrow key moves to "нет" (choosing nothing, as nothing was
        chosen), and Space chooses it."""
        said = self.press("Down", "нет", f"'нет' on statement {k}")
        return said + self.press("space", chosen, f"'нет' chosen on statement {k}")


def scenario(program, out_dir):
    with ScreenReader(out_dir, locale_path=os.environ.get("LOCPATH")) as reader:
        listener = Listener(reader)
        mark = reader.mark()
        app = Program(program, "ru_RU.UTF-8", out_dir)

        # The program opens: "Старт" and the introduction it leads on from.
        opening = reader.wait_for(INTRODUCTION, mark, WAIT, "the introduction with 'Старт'")
        check(any("Старт" in utterance for utterance in opening), f"'Старт' was not spoken: {opening!r}")

        # "Старт": statement 1 with the hint, once, as the focus lands on "да".
        said = listener.press("Return", "не выбрано", "statement 1 after 'Старт'")
        check(count_holding(said, statement_heard(1)) == 1 and count_holding(said, CHOOSE_ANSWER) == 1,
              f"statement 1 with the hint was to be heard once: {said!r}")
        check(any(GROUP_CAPTION in u for u in said), f"the answer group's caption was not spoken: {said!r}")
        check(len(said) >= 2 and "да" in said[-2], f"the focus was to land on 'да': {said!r}")

        # The answers' true state; the arrow moves to "нет" and chooses it,
        # and the statement is not spoken again.
        listener.press("space", chosen, "'да' chosen")
        moved = listener.press("Down", "нет", "'нет' by the arrow key")
        moved += reader.wait_for(lambda u: "радио" in u or "radio" in u, reader.mark() - 1, WAIT, "'нет' and its state")
        check(count_holding(moved, STATEMENTS[0]) == 0, f"the arrow key brought the statement again: {moved!r}")
        check(chosen(moved[-1]), f"an arrow from the chosen 'да' chooses 'нет'; Orca said: {moved!r}")

        # Two advances: statements 2 and 3, each heard once.
        listener.advance_to(2)
        listener.advance_to(3)
        # Statements 1 to 3 answered "нет", then "да" for statement 3.
        listener.press("Up", chosen, "'да' chosen by the arrow key on statement 3")
        for k in range(4, 81):
            listener.press("Tab", "Далее", f"the advance button before statement {k}")
            listener.press("Return", desktop.question_label(k), f"statement {k}")
            listener.choose_no(k)

        # The result, its five lines heard as it appears.
        listener.press("Tab", "Результат", "the button 'Результат'")
        result = fold(result_text(["100", "0", "0", "0"]))
        said = listener.press("Return", result, "the result")
        check(any("Сначала" in utterance for utterance in said), f"'Сначала' was not spoken: {said!r}")

        # "Сначала": a fresh pass, statement 1 with the hint; all "нет".
        said = listener.press("Return", "не выбрано", "statement 1 after 'Сначала', nothing chosen")
        check(count_holding(said, statement_heard(1)) == 1 and count_holding(said, CHOOSE_ANSWER) == 1,
              f"statement 1 with the hint was to be heard once after 'Сначала': {said!r}")
        listener.choose_no(1)
        for k in range(2, 81):
            listener.press("Tab", "Далее", f"the advance button before statement {k}")
            listener.press("Return", desktop.question_label(k), f"statement {k}")
            listener.choose_no(k)

        # The notice: its text with its button.
        listener.press("Tab", "Результат", "the button 'Результат'")
        said = listener.press("Return", NOTICE, "the notice")
        said += reader.wait_for("OK", reader.mark() - 1, WAIT, "the notice's button")
        # Its dismissal: the fresh pass, statement 1 heard as it appears.
        said = listener.press("Return", "не выбрано", "statement 1 after the notice, nothing chosen")
        check(count_holding(said, statement_heard(1)) == 1,
              f"statement 1 was to be heard once after the notice: {said!r}")

        # "?": the information window's reference text as it opens.
        listener.press("Tab", "Выход", "'Выход'")
        listener.press("Tab", "?", "'?'")
        said = listener.press("Return", PARAGRAPH_OPENINGS[-1], "the reference text")
        for opening in PARAGRAPH_OPENINGS:
            check(count_holding(said, opening) == 1, f"the reference text's {opening!r} was not heard: {said!r}")
        listener.press("Escape", "?", "the focus back on '?'")

        # "Выход", by the keyboard too, ends the program.
        listener.press("shift+Tab", "Выход", "'Выход'")
        key("Return")
        check(app.wait_exit(20) == 0, "the program did not end with code 0 after 'Выход'")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"pass": scenario}, sys.argv[1:]))
