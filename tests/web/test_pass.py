"""Whole passes through the page, by mouse and by keyboard: the result
under two languages, the notice after an all-"нет" pass and the fresh pass
after it, and "Выход"."""

from browser import (SITE, TITLE, check, check_equal, control, count, element, errors, only_in, open_page,
                     session, state, wait_until)
from site_server import SiteServer

INTRODUCTION = ("Тест позволяет определить процентное соотно-\nшение типов темперамента, "
                "присущее конкрет-\nному человеку")
INSTRUCTION = "Отметьте те качества темперамента, указанные\nниже, которые для Вас обычны, повседневны"
STATEMENT_1 = "Неусидчивы, суетливы"
STATEMENT_35 = ("Обладаете громкой, быстрой, отчётливой \nречью, сопровождающейся жестами, "
                "\nвыразительной мимикой")
STATEMENT_80 = "Стремитесь вызвать сочувствие и помощь \nу окружающих"
NOTICE = "Вы неправдиво отвечали на вопросы"

# 3 yes in the choleric block with 16 in all: 18.75, which goes down to 18.7.
YES_ANSWERS = {1, 2, 3, *range(21, 26), *range(41, 46), 61, 62, 63}


def result_text(separator):
    def share(block):
        yes = sum(1 for n in YES_ANSWERS if 20 * block < n <= 20 * (block + 1))
        tenths = yes * 1000 // len(YES_ANSWERS)  # exact halves go down: 187.5 -> 187
        whole, tenth = divmod(tenths, 10)
        return f"{whole}{separator}{tenth}" if tenth else str(whole)
    names = ("холерический", "сангвинический", "флегматический", "меланхолический")
    return "Ваш темперамет:\n" + "\n".join(f"на {share(b)}% {name}" for b, name in enumerate(names))


SCRIPTED_PASS = """
const get = (name) => document.querySelector(`main.form1 [data-name="${name}"]`);
for (let n = 1; n <= arguments[1]; ++n) {
  get(arguments[0].includes(n) ? 'RadioGroup1.Yes' : 'RadioGroup1.No').querySelector('input').click();
  get('Button1').click();
}"""


def scripted_answers(page, yes, last):
    """Answers statements 1 to `last` through the controls' own click()."""
    page.run(SCRIPTED_PASS, sorted(yes), last)


# The steps at which the mouse pass reads the whole window.
LOOKED_AT = {1, 2, 19, 20, 21, 35, 40, 41, 60, 61, 79, 80}


def click_pass(page, yes):
    """Answers statements 1 to 80 with the mouse; checks steps on the way."""
    button1 = control(page, "Button1")
    options = [control(page, "RadioGroup1.Yes"), control(page, "RadioGroup1.No")]
    for n in range(1, 81):
        if n not in LOOKED_AT:
            options[0 if n in yes else 1].click()
            button1.click()
            continue
        shown = state(page)
        check_equal(shown["label6"], f"Ворос №{n}", f"question label at statement {n}")
        check(shown["button1Disabled"], f"advance button disabled before answering statement {n}")
        check(shown["focus"] != "Button2", f"focus on Выход at statement {n}")
        if n == 1:
            check_equal(shown["label4"], STATEMENT_1, "statement 1")
        if n == 35:
            check_equal(shown["label4"], STATEMENT_35, "statement 35, three lines")
        check_equal(shown["button1"], "Результат" if n == 80 else "Далее", f"advance caption at {n}")
        options[0 if n in yes else 1].click()
        button1.click()


def pass_with_result(engine, lang, separator, by_mouse):
    with SiteServer(SITE) as server, session(engine, lang=lang) as page:
        open_page(page, server.url)
        check_equal(page.run("return document.title"), TITLE, "page title")
        shown = state(page)
        check_equal((shown["label1"], shown["button1"], shown["groupHidden"], shown["label3Hidden"]),
                    (INTRODUCTION, "Старт", True, True), "introduction")
        control(page, "Button1").click()
        check_equal(state(page)["label1"], INSTRUCTION, "instruction")
        if by_mouse:
            click_pass(page, YES_ANSWERS)
        else:
            scripted_answers(page, YES_ANSWERS, 80)
        shown = state(page)
        check_equal(shown["label4"], result_text(separator), f"result under {lang}")
        check_equal((shown["button1"], shown["button1Disabled"], shown["groupHidden"], shown["label1Hidden"],
                     shown["label6Hidden"], shown["label3Hidden"]),
                    ("Сначала", False, True, True, True, True), "result state")
        # "Сначала" begins a pass that remembers nothing.
        control(page, "Button1").click()
        shown = state(page)
        check_equal((shown["label4"], shown["label6"], shown["button1"], shown["checked"]),
                    (STATEMENT_1, "Ворос №1", "Далее", [False, False]), "new pass")
        check_equal(errors(page), [], "console errors and warnings")


def test_whole_pass_ru(engine):
    pass_with_result(engine, "ru", ",", by_mouse=True)


def test_whole_pass_en(engine):
    pass_with_result(engine, "en-US", ".", by_mouse=False)


def test_all_no_notice_then_fresh_pass(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        control(page, "Button1").click()
        # Yes to statement 5, then no: only the last choice counts.
        control(page, "RadioGroup1.Yes").click()
        control(page, "RadioGroup1.No").click()
        control(page, "Button1").click()
        scripted_answers(page, set(), 78)  # statements 2 to 79
        check_equal(state(page)["label6"], "Ворос №80", "at the last statement")
        control(page, "RadioGroup1.No").click()
        # The 80th press and, at once, a mouse click on the notice's button:
        # the second half of a double click does not dismiss it unread.
        page.run("""
            document.querySelector('main.form1 [data-name="Button1"]').click();
            document.querySelector('dialog.notice button')
                .dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, detail: 1}));""")
        notice = element(page, "dialog.notice")
        check(notice.attribute("open") is not None, "notice open after a double press")
        check_equal(element(page, "dialog.notice .notice-text").text, NOTICE, "notice text")
        check_equal(element(page, "dialog.notice .notice-caption").text, TITLE, "notice caption")
        check_equal(notice.attribute("aria-label"), TITLE, "notice name")
        check_equal(count(page, "dialog.notice button"), 1, "notice buttons")
        shown = state(page)
        check_equal((shown["label4"], shown["groupHidden"], shown["label1Hidden"], shown["dialogs"]),
                    (STATEMENT_80, True, True, 1), "behind the notice")
        # A press that a script makes on the advance button behind the notice
        # reaches the test flow, which takes none while the notice is open.
        page.run("""document.querySelector('main.form1 [data-name="Button1"]').click();""")
        shown = state(page)
        check_equal((shown["label4"], shown["button1"], shown["groupHidden"], shown["dialogs"]),
                    (STATEMENT_80, "Результат", True, 1), "behind the notice after a scripted press")
        # Dismissed by a real click on its button once the double-click time has passed.
        button = element(page, "dialog.notice button")
        wait_until(lambda: not notice.exists() or button.click(wait=False), "the notice to close on its button")
        shown = state(page)
        check_equal((shown["label4"], shown["label6"], shown["button1"], shown["button1Disabled"],
                     shown["groupHidden"], shown["checked"], shown["dialogs"], shown["focus"]),
                    (STATEMENT_1, "Ворос №1", "Далее", True, False, [False, False], 0, "RadioGroup1.Yes"),
                    "fresh pass after the notice")
        check_equal(errors(page), [], "console errors and warnings")


def test_notice_dismissed_by_a_key(engine):
    """Escape, and Enter on its focused button: the fresh pass, with the
    focus on the answers."""
    after = {}
    for dismissing in ("Escape", "Enter"):
        with SiteServer(SITE) as server, session(engine) as page:
            open_page(page, server.url)
            control(page, "Button1").click()
            scripted_answers(page, set(), 80)
            notice = element(page, "dialog.notice[open]")
            wait_until(notice.exists, "the notice")
            check(page.run("return !!document.activeElement.closest('dialog.notice')"), "focus in the notice")
            wait_until(lambda: not notice.exists() or page.press(dismissing), f"the notice to close on {dismissing}")
            # The window hears of the closing a frame later, and then takes
            # the dialog out of the page.
            wait_until(lambda: not element(page, "dialog.notice").exists(), "the notice to leave the page")
            shown = state(page)
            after[dismissing] = (shown["label4"], shown["label6"], shown["dialogs"], shown["focus"])
    fresh_pass = (STATEMENT_1, "Ворос №1", 0, "RadioGroup1.Yes")
    check_equal(after, {"Escape": fresh_pass, "Enter": fresh_pass}, "the fresh pass after each key")


def test_keyboard_only_pass(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        check_equal(state(page)["focus"], "Button1", "focus on Старт at start")
        page.press("Enter")
        for n in range(1, 81):
            shown = state(page)
            check_equal(shown["label6"], f"Ворос №{n}", "question label")
            check_equal(shown["focus"], "RadioGroup1.Yes", f"focus after the advance to statement {n}")
            # Space checks "да"; the down arrow moves to "нет" and checks it.
            page.press("Space" if n in YES_ANSWERS else "ArrowDown")
            page.press("Tab")
            check_equal(state(page)["focus"], "Button1", f"Tab to the advance button at {n}")
            # Enter and Space both press it.
            page.press("Enter" if n % 2 else "Space")
        shown = state(page)
        check_equal(shown["label4"], result_text(","), "result after a keyboard pass")
        check_equal(shown["focus"], "Button1", "focus on Сначала")
        check_equal(errors(page), [], "console errors and warnings")


def test_exit_leaves_the_page_and_reopens_at_the_introduction(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        # A tab the user came to the page in, with a page before it: no
        # browser lets a script close it. (WebKit, like the HTML standard,
        # lets a script close a tab whose one page it is.)
        page.open("about:blank")
        open_page(page, server.url)
        control(page, "Button1").click()
        control(page, "RadioGroup1.Yes").click()
        control(page, "Button2").click()
        wait_until(lambda: not element(page, "main.form1").exists(), "the window to leave")
        closed = element(page, "#closed")
        check(closed.shown(), "the closed state shows")
        element(page, "#reopen").click()
        wait_until(lambda: state(page), "the window again")
        shown = state(page)
        check_equal((shown["label1"], shown["button1"], shown["label4"], shown["groupHidden"], shown["checked"]),
                    (INTRODUCTION, "Старт", "", True, [False, False]), "reopened at the introduction")
        check(not closed.shown(), "the closed state is gone")
        check_equal(shown["focus"], "Button1", "focus on Старт again")
        check_equal(errors(page, close_refused=True), [], "console errors and warnings")
        check(len(errors(page)) <= 1, f"the engine's one word on the tab it kept open: {errors(page)}")


@only_in("chromium")
def test_exit_closes_a_tab_a_script_opened(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        driver = page.driver
        first = driver.current_window_handle
        driver.execute_script("window.open(arguments[0], '_blank')", server.url)
        wait_until(lambda: len(driver.window_handles) == 2, "the second tab")
        second = [handle for handle in driver.window_handles if handle != first][0]
        driver.switch_to.window(second)
        open_page(page, server.url)
        control(page, "Button2").click()
        wait_until(lambda: driver.window_handles == [first], "the tab to close")
