"""axe-core in every state of the page, at factor 1 and on a phone: no
violation of WCAG 2.0, 2.1 or 2.2 at levels A and AA, nor of axe's best
practices."""

from audit import audit
from browser import SITE, check_equal, chromium, control, open_page, wait_until
from screens import FACTOR_ONE, PHONE, PHONE_ON_ITS_SIDE, emulate
from site_server import SiteServer
from test_pass import scripted_answers


def check_no_violations(driver, where):
    check_equal(audit(driver)["violations"], [], f"axe's findings {where}")


def walk_every_state(driver, where):
    check_no_violations(driver, f"in the introduction {where}")
    control(driver, "Button1").click()
    scripted_answers(driver, {1}, 1)
    control(driver, "RadioGroup1.No").click()
    check_no_violations(driver, f"at a statement {where}")
    control(driver, "Button3").click()
    check_no_violations(driver, f"in the information window {where}")
    control(driver, "Button1", "dialog.form2").click()
    scripted_answers(driver, {3}, 79)
    check_no_violations(driver, f"with the result {where}")
    control(driver, "Button1").click()
    scripted_answers(driver, set(), 80)
    wait_until(lambda: driver.find_elements("css selector", "dialog.notice[open]"), "the notice")
    check_no_violations(driver, f"with the notice {where}")
    driver.execute_script("document.querySelector('dialog.notice').close()")
    control(driver, "Button2").click()
    wait_until(lambda: driver.find_element("id", "closed").is_displayed(), "the closed page")
    check_no_violations(driver, f"on the closed page {where}")


def test_no_violation_in_any_state_at_factor_1():
    with SiteServer(SITE) as server, chromium() as driver:
        emulate(driver, FACTOR_ONE)
        open_page(driver, server.url)
        walk_every_state(driver, "at factor 1")


def test_no_violation_in_any_state_on_a_phone():
    with SiteServer(SITE) as server, chromium() as driver:
        emulate(driver, PHONE)
        open_page(driver, server.url)
        walk_every_state(driver, "on a phone")


# Lower than the information window: its text scrolls, and the keyboard
# must reach what scrolls.
def test_no_violation_in_the_information_window_cut_down_to_a_phone_on_its_side():
    with SiteServer(SITE) as server, chromium() as driver:
        emulate(driver, PHONE_ON_ITS_SIDE)
        open_page(driver, server.url)
        control(driver, "Button3").click()
        check_no_violations(driver, "in the information window on a phone on its side")
