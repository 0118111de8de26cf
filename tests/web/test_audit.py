"""axe-core in every state of the page, at factor 1 and on a phone: no
violation of WCAG 2.0, 2.1 or 2.2 at levels A and AA, nor of axe's best
practices."""

from audit import audit
from browser import check_equal, control, element, only_in, wait_until
from screens import FACTOR_ONE, PHONE, PHONE_ON_ITS_SIDE, opened_on
from test_pass import scripted_answers


def check_no_violations(page, where):
    check_equal(audit(page)["violations"], [], f"axe's findings {where}")


def walk_every_state(page, where):
    check_no_violations(page, f"in the introduction {where}")
    control(page, "Button1").click()
    scripted_answers(page, {1}, 1)
    control(page, "RadioGroup1.No").click()
    check_no_violations(page, f"at a statement {where}")
    control(page, "Button3").click()
    check_no_violations(page, f"in the information window {where}")
    control(page, "Button1", "dialog.form2").click()
    scripted_answers(page, {3}, 79)
    check_no_violations(page, f"with the result {where}")
    control(page, "Button1").click()
    scripted_answers(page, set(), 80)
    wait_until(lambda: element(page, "dialog.notice[open]").exists(), "the notice")
    check_no_violations(page, f"with the notice {where}")
    page.run("document.querySelector('dialog.notice').close()")
    control(page, "Button2").click()
    wait_until(lambda: element(page, "#closed").shown(), "the closed page")
    check_no_violations(page, f"on the closed page {where}")


@only_in("chromium")
def test_no_violation_in_any_state_at_factor_1(engine):
    with opened_on(FACTOR_ONE, engine) as page:
        walk_every_state(page, "at factor 1")


@only_in("chromium")
def test_no_violation_in_any_state_on_a_phone(engine):
    with opened_on(PHONE, engine) as page:
        walk_every_state(page, "on a phone")


# Lower than the information window: its text scrolls, and the keyboard
# must reach what scrolls.
@only_in("chromium")
def test_no_violation_in_the_information_window_cut_down_to_a_phone_on_its_side(engine):
    with opened_on(PHONE_ON_ITS_SIDE, engine) as page:
        control(page, "Button3").click()
        check_no_violations(page, "in the information window on a phone on its side")
