"""The main window as a screen reader sees it, and a whole pass of the test
driven by any kind of input (accessibility actions, mouse, keyboard).

Every step of a pass checks what the user must see at that moment and then
waits, with a deadline, for the program to have taken the input: input
reaches the program asynchronously (X events, or the short animated click of
an accessibility action), so nothing is assumed to be done before it shows.
"""

from desktop import (CHOOSE_ANSWER, INSTRUCTION, INTRODUCTION, STATEMENT_1, TITLE, Failure, check,
                     check_equal, question_label, wait_until)

STATEMENT_80 = "Стремитесь вызвать сочувствие и помощь \nу окружающих"
STEP_TIMEOUT = 10  # seconds for the program to show the effect of one input


class MainWindow:
    """The controls of the main window in the accessibility tree. Labels come
    in the window's back-to-front order: Label1 (introduction, instruction),
    Label4 (statement, result), Label6 (question number), Label3 ("Вы:")."""

    def __init__(self, acc, frame):
        self.acc = acc
        self.frame = frame
        children = [frame.get_child_at_index(i) for i in range(frame.get_child_count())]
        roles = [acc.role(c) for c in children]
        labels = [c for c in children if acc.role(c) == "label"]
        check(len(labels) == 4, f"the main window should have 4 labels; children: {roles}")
        self.label1, self.label4, self.label6, self.label3 = labels
        groups = [c for c in children if acc.role(c) == "panel"]
        check(len(groups) == 1, f"the main window should have one answer group; children: {roles}")
        self.group = groups[0]
        # The options sit in a plain panel of their own inside the group.
        options = [node for node in acc.descendants(self.group) if acc.role(node) == "radio button"]
        check(len(options) == 2,
              f"the answer group should hold two radio buttons, has {[acc.role(o) for o in options]}")
        self.yes, self.no = options
        buttons = [c for c in children if acc.role(c) == "push button"]
        check(len(buttons) == 3, f"the main window should have 3 push buttons; children: {roles}")
        self.button1, self.button2, self.button3 = buttons

    @classmethod
    def find(cls, acc, timeout=20):
        frames = wait_until(lambda: [w for w in acc.windows(TITLE) if acc.role(w) != "alert"
                                     and acc.role(w) != "dialog"], timeout,
                            f"a top-level window named {TITLE!r} in the accessibility tree")
        check(len(frames) == 1, f"expected one main window, found {len(frames)}")
        return cls(acc, frames[0])

    # -- reading -----------------------------------------------------------

    @staticmethod
    def name(node):
        return node.get_name()

    def states(self, node):
        return self.acc.states(node)

    def showing(self, node):
        return "showing" in self.states(node)

    def enabled(self, node):
        return "sensitive" in self.states(node)

    def checked(self, node):
        return "checked" in self.states(node)

    def focused(self, node):
        return "focused" in self.states(node)

    def summary(self):
        """What the window shows now, for failure messages."""
        parts = []
        for title, node in (("Label1", self.label1), ("Label4", self.label4), ("Label6", self.label6),
                            ("Label3", self.label3), ("group", self.group), ("да", self.yes),
                            ("нет", self.no), ("Button1", self.button1), ("Button2", self.button2)):
            parts.append(f"{title}={node.get_name()!r}{sorted(self.states(node))}")
        return "; ".join(parts)

    # -- expectations ------------------------------------------------------

    def expect_statement(self, number, previous_text=None, answered=False):
        """Statement `number` on show; no answer chosen yet unless `answered`
        (then the choice itself is for wait_chosen to check)."""
        where = f"statement {number}"
        check_equal(self.name(self.label6), question_label(number), f"{where}: question label")
        check(self.showing(self.label6), f"{where}: the question label is not showing")
        text = self.name(self.label4)
        check(bool(text) and self.showing(self.label4), f"{where}: no statement on show", detail=self.summary)
        if number == 1:
            check_equal(text, STATEMENT_1, "statement 1")
        elif number == 80:
            check_equal(text, STATEMENT_80, "statement 80")
        if previous_text is not None:
            check(text != previous_text, f"{where}: the statement did not change from {previous_text!r}")
        check_equal(self.name(self.label1), INSTRUCTION, f"{where}: instruction")
        check(self.showing(self.label1) and self.showing(self.label3),
              f"{where}: instruction or prompt hidden", detail=self.summary)
        check_equal(self.name(self.label3), "Вы:", f"{where}: prompt")
        check(self.showing(self.group) and self.enabled(self.group),
              f"{where}: the answer group is not shown and enabled", detail=self.summary)
        check_equal(self.name(self.button1), "Результат" if number == 80 else "Далее",
                    f"{where}: advance button")
        if answered:
            return text
        for option in (self.yes, self.no):
            check(self.showing(option) and self.enabled(option) and not self.checked(option),
                  f"{where}: both options should be shown, enabled and not chosen", detail=self.summary)
        check(self.showing(self.button1) and not self.enabled(self.button1),
              f"{where}: the advance button should be disabled until an answer is chosen",
              detail=self.summary)
        check_equal(self.button1.get_description(), CHOOSE_ANSWER,
                    f"{where}: description of the disabled advance button")
        return text

    def wait_chosen(self, answer, what):
        option = self.yes if answer else self.no
        other = self.no if answer else self.yes

        def chosen():
            return (self.checked(option) and not self.checked(other) and self.enabled(self.button1))

        wait_until(chosen, STEP_TIMEOUT, f"{what}: {'да' if answer else 'нет'!r} chosen and the advance "
                                         "button enabled", detail=self.summary)
        check_equal(self.button1.get_description(), "", f"{what}: description of the enabled advance button")

    def wait_question(self, number, what):
        wait_until(lambda: self.name(self.label6) == question_label(number), STEP_TIMEOUT,
                   f"{what}: {question_label(number)!r}", detail=self.summary)

    def wait_result(self, text, what):
        wait_until(lambda: self.name(self.button1) == "Сначала", STEP_TIMEOUT,
                   f"{what}: the advance button to read 'Сначала'", detail=self.summary)
        check_equal(self.name(self.label4), text, f"{what}: result text")
        check(self.showing(self.label4), f"{what}: the result is not showing")
        for title, node in (("instruction", self.label1), ("prompt", self.label3),
                            ("question number", self.label6), ("answer group", self.group),
                            ("option да", self.yes), ("option нет", self.no)):
            check(not self.showing(node), f"{what}: the {title} should be hidden in the result")
        check(self.showing(self.button1) and self.enabled(self.button1),
              f"{what}: 'Сначала' should be shown and enabled")

    def expect_introduction(self):
        check_equal(self.name(self.label1), INTRODUCTION, "introduction text")
        check(self.showing(self.label1), "the introduction is not showing")
        check_equal(self.name(self.label4), "", "statement label in the introduction")
        check_equal(self.name(self.label6), "", "question label in the introduction")
        check(self.showing(self.label6), "the (empty) question label should be shown in the introduction")
        check_equal(self.name(self.label3), "Вы:", "prompt")
        check(not self.showing(self.label3), "the prompt 'Вы:' should be hidden in the introduction")
        check("Вариант ответа" in self.name(self.group),
              f"the answer group's name {self.name(self.group)!r} does not say 'Вариант ответа'")
        check(not self.showing(self.group) and not self.enabled(self.group),
              f"the answer group should be hidden and disabled in the introduction "
              f"({sorted(self.states(self.group))})")
        for option, title in ((self.yes, "да"), (self.no, "нет")):
            check_equal(self.name(option), title, "option")
            check(not self.showing(option) and not self.enabled(option) and not self.checked(option),
                  f"option {title!r} should be hidden, disabled and not chosen ({sorted(self.states(option))})")
        check_equal(self.name(self.button1), "Старт", "advance button in the introduction")
        check(self.showing(self.button1) and self.enabled(self.button1), "'Старт' should be shown and enabled")
        check_equal(self.name(self.button2), "Выход", "exit button")
        check(self.showing(self.button2) and self.enabled(self.button2), "'Выход' should be shown and enabled")
        help_name = self.name(self.button3)
        check(help_name.strip() != "", "the '?' button has no accessible name: a screen reader says nothing")


def answers_with(yes_statements):
    """80 answers, True for the statements (1-based) given."""
    yes = set(yes_statements)
    check(all(1 <= s <= 80 for s in yes), f"statement numbers out of range: {sorted(yes)}")
    return [number in yes for number in range(1, 81)]


def block_counts(answers):
    return [sum(answers[block * 20:(block + 1) * 20]) for block in range(4)]


def run_pass(window, answers, choose, advance, result=None, first_chosen=False):
    """Answers statements 1 to 80 in turn. choose(number, answer) makes the
    choice, advance(number) presses the advance button; both through whatever
    input the caller drives. advance may return True when its input also chose
    "да" for the next statement (as a second fast Space does); first_chosen
    says the same of statement 1. Expects the result text `result` at the end
    (with result None, returns right after the 80th press)."""
    check_equal(len(answers), 80, "answers in a pass")
    previous = None
    chosen = first_chosen
    for number in range(1, 81):
        what = f"statement {number}"
        if chosen:
            check(answers[number - 1], f"{what}: the plan chose 'да' for a 'нет' answer")
            window.wait_chosen(True, what)
            previous = window.expect_statement(number, previous, answered=True)
        else:
            previous = window.expect_statement(number, previous)
            choose(number, answers[number - 1])
            window.wait_chosen(answers[number - 1], what)
        chosen = bool(advance(number))
        if number < 80:
            window.wait_question(number + 1, f"after the press on statement {number}")
    if result is not None:
        window.wait_result(result, "after the press on statement 80")


def find_top_level(acc, role, timeout=STEP_TIMEOUT):
    found = wait_until(lambda: [w for w in acc.windows(TITLE) if acc.role(w) == role], timeout,
                       f"a {role} named {TITLE!r}")
    if len(found) != 1:
        raise Failure(f"expected one {role} named {TITLE!r}, found {len(found)}")
    return found[0]
