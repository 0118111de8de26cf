"""The whole test taken by ear: a keyboard-only pass of any front end with
Orca listening, and what Orca speaks checked at every moment a listener
needs to hear something:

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

A front end says how its answers take the arrow keys and how a listener
leaves it; the rest is the same everywhere.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robustness"))

from desktop import check, key, question_label, result_text  # noqa: E402
from screen_reader import fold  # noqa: E402
from statements import STATEMENTS  # noqa: E402
from test_information_window import PARAGRAPH_OPENINGS  # noqa: E402

INTRODUCTION = "Тест позволяет определить процентное соотно- шение типов темперамента, присущее конкрет- ному человеку"
CHOOSE_ANSWER = "Выберите ответ"
NOTICE = "Вы неправдиво отвечали на вопросы"
# «?» as Orca says it: by its caption, or, in a browser, by its description
# in the caption's place.
HELP = ("?", "Справка о темпераментах")
WAIT = 20  # seconds for Orca to speak what one key press brings


def statement_heard(k):
    """What a listener must hear as statement k appears."""
    return fold(f"Вы: {STATEMENTS[k - 1]}") + " " + question_label(k)


def count_holding(utterances, text):
    return sum(fold(text) in utterance for utterance in utterances)


def answer_state(utterance):
    """Orca's words for an answer's state and role."""
    return "радио" in utterance or "radio" in utterance


def chosen(utterance):
    """Orca's word that the option with the focus has just been chosen."""
    return utterance.startswith("выбрано")


class Listener:
    """The keyboard user and what Orca says back. `arrow_chooses`: an arrow
    key from an answer when none is chosen chooses the next one (as in a
    browser), or only moves there (as in Qt), so that Space chooses it."""

    def __init__(self, reader, arrow_chooses):
        self.reader = reader
        self.arrow_chooses = arrow_chooses

    def press(self, keys, heard, what):
        """Presses the keys; returns what Orca said up to the utterance
        that holds `heard`."""
        mark = self.reader.mark()
        key(*keys.split())
        return self.reader.wait_for(heard, mark, WAIT, what)

    def press_and_hear_all(self, keys, texts, what):
        """Presses the keys; returns what Orca said until it has said every
        one of `texts`, in whatever order."""
        mark = self.reader.mark()
        key(*keys.split())
        heard = [len(self.reader.wait_for(text, mark, WAIT, f"{what}: {text!r}")) for text in texts]
        return self.reader.since(mark)[:max(heard)]

    def statement_appears(self, keys, k, hint=False):
        """The keys make statement k appear: it is heard once, with its
        prompt and number (and the hint), with the answers not chosen;
        whatever Orca says of the new statement comes before what it says
        of the next key, whose words close the step."""
        mark = self.reader.mark()
        self.press(keys, statement_heard(k), f"statement {k}")
        self.choose_no(k)
        step = self.reader.since(mark)
        check(count_holding(step, statement_heard(k)) == 1,
              f"statement {k} was to be heard once with its prompt and number; Orca said: {step!r}")
        check(count_holding(step, CHOOSE_ANSWER) == (1 if hint else 0),
              f"the hint was to be heard {'once' if hint else 'not'} with statement {k}: {step!r}")
        check(any("не выбрано" in utterance for utterance in step),
              f"the answers were to be heard not chosen at statement {k}: {step!r}")
        return step

    def choose_no(self, k):
        """The arrow key moves to "нет", and it is chosen."""
        if self.arrow_chooses:
            return self.press("Down", chosen, f"'нет' chosen by the arrow key on statement {k}")
        said = self.press("Down", "нет", f"'нет' on statement {k}")
        return said + self.press("space", chosen, f"'нет' chosen on statement {k}")

    def advance(self, k, caption="Далее"):
        """Tab to the advance button, heard, and press it."""
        self.press("Tab", caption, f"the advance button {caption!r} before statement {k}")
        self.statement_appears("Return", k)

    def answer_no_to_the_end(self, first):
        for k in range(first, 81):
            self.advance(k)


def take_the_test(reader, front_end):
    """The whole test, by the keyboard alone, as a listener takes it."""
    listener = Listener(reader, front_end.arrow_chooses)
    mark = reader.mark()
    front_end.open()

    # The program opens: "Старт", and after it the introduction it leads on
    # from. (Orca may have read the page's top line, the introduction among
    # it, before the focus came to "Старт".)
    opening = reader.wait_for("Старт", mark, WAIT * 3, "'Старт' as the program opens")
    reader.wait_for(INTRODUCTION, mark + len(opening) - 1, WAIT, "the introduction with 'Старт'")

    # "Старт": statement 1 with the hint, once, as the focus lands on "да".
    # (Whether Orca names the group as the focus enters it as well varies
    # from run to run in a browser.)
    said = listener.press_and_hear_all("Return", (statement_heard(1), answer_state), "statement 1 after 'Старт'")
    check(count_holding(said, statement_heard(1)) == 1 and count_holding(said, CHOOSE_ANSWER) == 1,
          f"statement 1 with the hint was to be heard once: {said!r}")
    check(any(u.startswith("да") for u in said) and any("не выбрано" in u for u in said),
          f"the focus was to land on 'да', not chosen: {said!r}")

    # The answers' true state; the arrow moves from the chosen "да" to "нет"
    # and chooses it, and the statement is not spoken again.
    listener.press("space", chosen, "'да' chosen")
    moved = listener.press("Down", chosen, "'нет' chosen by the arrow key")
    check(any(u.startswith("нет") for u in moved), f"the arrow key was to reach 'нет': {moved!r}")
    check(count_holding(moved, STATEMENTS[0]) == 0, f"the arrow key brought the statement again: {moved!r}")

    # Two advances: statements 2 and 3, each heard once; "да" for statement 3.
    listener.advance(2)
    listener.advance(3)
    listener.press("Up", chosen, "'да' chosen by the arrow key on statement 3")
    listener.answer_no_to_the_end(4)

    # The result, its five lines heard as it appears.
    listener.press("Tab", "Результат", "the button 'Результат'")
    listener.press("Return", fold(result_text(["100", "0", "0", "0"])), "the result")

    # "Сначала": a fresh pass, statement 1 with the hint; all "нет".
    listener.statement_appears("Return", 1, hint=True)
    listener.answer_no_to_the_end(2)

    # The notice: its text with its button; its dismissal begins the fresh
    # pass, statement 1 heard as it appears.
    listener.press("Tab", "Результат", "the button 'Результат'")
    listener.press_and_hear_all("Return", (NOTICE, "OK"), "the notice")
    listener.statement_appears("Return", 1, hint=True)

    # "?": the information window's reference text as it opens.
    listener.press("Tab", "Далее", "'Далее'")
    listener.press("Tab", "Выход", "'Выход'")
    listener.press("Tab", HELP, "'?'")
    said = listener.press_and_hear_all("Return", PARAGRAPH_OPENINGS + ("Выход",), "the information window")
    for opening in PARAGRAPH_OPENINGS:
        check(count_holding(said, opening) == 1, f"the reference text's {opening!r} was not heard once: {said!r}")
    listener.press("Escape", HELP, "the focus back on '?'")

    front_end.leave(listener)
