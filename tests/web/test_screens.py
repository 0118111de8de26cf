"""The page on every screen: its windows drawn at the factor the rule gives
for the viewport, again after a resize or a turn of the phone; legible on
phones; nothing to scroll sideways and every control in reach on small
screens; the browser's zoom not taken back; a pass by taps; and the picture
as sharp as the screen's density allows."""

import re

from browser import SITE, check, check_equal, control, element, only_in, open_page, session, state, wait_until
from screens import (DESKTOP, DESKTOP_AT_200, FACTOR_ONE, NARROWEST_PHONE, PHONE, PHONE_ON_ITS_SIDE, Screen,
                     emulate, expected_factor, opened_on)
from site_server import SiteServer
from test_pass import NOTICE, STATEMENT_1, YES_ANSWERS, result_text, scripted_answers

FACTOR = "return document.querySelector('main.form1').getBoundingClientRect().width / 294"


def check_factor(page, screen, where):
    seen = page.run(FACTOR)
    expected = expected_factor(screen)
    check(abs(seen - expected) < 0.002, f"factor {where}: {seen:.4f}, the rule gives {expected:.4f}")
    return seen


@only_in("chromium")
def test_the_factor_is_the_rules_and_follows_the_viewport(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        for screen in (FACTOR_ONE, NARROWEST_PHONE, PHONE, Screen(430, 932, 3, phone=True), PHONE_ON_ITS_SIDE,
                       DESKTOP, Screen(1920, 960)):
            emulate(page.driver, screen)
            open_page(page, server.url)
            check_factor(page, screen, f"at {screen.width} x {screen.height}")
        # A phone turned in the middle of a pass: the page is not loaded
        # again, the windows take the new factor and the pass goes on.
        emulate(page.driver, PHONE)
        open_page(page, server.url)
        control(page, "Button1").click()
        scripted_answers(page, {1, 2}, 5)
        before = state(page)
        turned = Screen(PHONE.height, PHONE.width, PHONE.density, phone=True)
        emulate(page.driver, turned)
        wait_until(lambda: abs(page.run(FACTOR) - expected_factor(turned)) < 0.002,
                   "the factor of the phone on its side")
        check_equal(state(page), before, "the pass after turning the phone")


# Every element that shows text, and the size of its text.
TEXT_SIZES = """
const sizes = [];
for (const element of document.querySelectorAll('body *')) {
  const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
  if (!own || element.closest('[hidden], template') || !element.getClientRects().length) continue;
  sizes.push([element.dataset.name || element.className || element.tagName, parseFloat(getComputedStyle(element).fontSize)]);
}
return sizes;
"""


def check_legible(page, where):
    small = [(name, size) for name, size in page.run(TEXT_SIZES) if size < 12]
    check_equal(small, [], f"text under 12 px {where}")


@only_in("chromium")
def test_phones_show_legible_text_across_the_width(engine):
    for width in (360, 390, 430):
        phone = Screen(width, 2 * width, 3, phone=True)
        with opened_on(phone, engine) as page:
            window = page.run("return document.querySelector('main.form1').getBoundingClientRect().width")
            check(window >= 0.85 * width, f"the window is {window:.0f} px of {width}")
            check_legible(page, f"in the introduction at {width}")
            control(page, "Button1").click()
            check_legible(page, f"at a statement at {width}")
            control(page, "Button3").click()
            check_legible(page, f"in the information window at {width}")
            control(page, "Button1", "dialog.form2").click()
            scripted_answers(page, set(), 80)
            wait_until(lambda: element(page, "dialog.notice[open]").exists(), "the notice")
            check_legible(page, f"with the notice at {width}")


# What lies beyond the viewport's sides, and the boxes of the visible
# controls of the window given.
REACH = """
const view = {width: innerWidth, height: innerHeight};
const sideways = document.scrollingElement.scrollWidth - innerWidth;
const boxes = {};
for (const element of document.querySelectorAll(arguments[0] + ' [data-name], ' + arguments[0])) {
  if (element.closest('[hidden]')) continue;
  const box = element.getBoundingClientRect();
  boxes[element.dataset.name || 'window'] = [box.left, box.top, box.right, box.bottom];
}
return {view, sideways, boxes};
"""


def check_in_reach(page, window, where):
    seen = page.run(REACH, window)
    check(seen["sideways"] <= 0, f"{seen['sideways']} px to scroll sideways {where}")
    width = seen["view"]["width"]
    for name, (left, top, right, bottom) in seen["boxes"].items():
        check(left >= -0.5 and right <= width + 0.5, f"{name} beyond the sides {where}: {left:.1f}..{right:.1f}")
    return seen


def check_information_window_in_reach(page, where):
    """The information window fits, or its text scrolls with "Выход" in
    view: scrolled to its end, the last line shows above the button."""
    control(page, "Button3").click()
    seen = check_in_reach(page, "dialog.form2", where)
    height = seen["view"]["height"]
    button = seen["boxes"]["Button1"]
    check(button[1] >= 0 and button[3] <= height + 0.5, f"Выход out of view {where}: {button}")
    end = page.run("""
        const scroller = document.querySelector('dialog.form2 .scroller');
        scroller.scrollTop = scroller.scrollHeight;
        const label = scroller.querySelector('[data-name="Label1"]').getBoundingClientRect();
        const button = document.querySelector('dialog.form2 [data-name="Button1"]').getBoundingClientRect();
        return {textBottom: label.bottom, buttonTop: button.top, viewBottom: innerHeight};""")
    check(end["textBottom"] <= end["buttonTop"] and end["textBottom"] <= end["viewBottom"],
          f"the end of the text cannot be brought into view {where}: {end}")
    control(page, "Button1", "dialog.form2").click()


@only_in("chromium")
def test_small_screens_need_no_sideways_scrolling_and_reach_every_control(engine):
    for where, screen in {"at 320 px": NARROWEST_PHONE, "on a phone on its side": PHONE_ON_ITS_SIDE}.items():
        with opened_on(screen, engine) as page:
            seen = check_in_reach(page, "main.form1", f"in the introduction {where}")
            window = seen["boxes"]["window"]
            check(window[1] >= 0 and window[3] <= seen["view"]["height"], f"the window out of view {where}")
            control(page, "Button1").click()
            check_in_reach(page, "main.form1", f"at a statement {where}")
            check_information_window_in_reach(page, where)
            scripted_answers(page, set(), 80)
            wait_until(lambda: element(page, "dialog.notice[open]").exists(), "the notice")
            notice = page.run("""
                const box = document.querySelector('dialog.notice').getBoundingClientRect();
                return [box.left, box.top, box.right, box.bottom, innerWidth, innerHeight];""")
            check(notice[0] >= 0 and notice[1] >= 0 and notice[2] <= notice[4] and notice[3] <= notice[5],
                  f"the notice beyond the viewport {where}: {notice}")


# The main window's width in the screen's own pixels, and its text size.
DRAWN = """
const box = document.querySelector('main.form1').getBoundingClientRect();
return [box.width * devicePixelRatio, box.height * devicePixelRatio,
        parseFloat(getComputedStyle(document.querySelector('[data-name="Label1"]')).fontSize) * devicePixelRatio];
"""


@only_in("chromium")
def test_zoom_on_a_desktop_doubles_everything_and_cuts_nothing_off(engine):
    with opened_on(DESKTOP, engine) as page:
        at_100 = page.run(DRAWN)
        emulate(page.driver, DESKTOP_AT_200)
        open_page(page, page.run("return location.href"))
        at_200 = page.run(DRAWN)
        for what, small, large in zip(("width", "height", "text"), at_100, at_200):
            check(abs(large - 2 * small) <= 1, f"the window's {what} at 200 %: {large:.1f}, at 100 %: {small:.1f}")
        seen = check_in_reach(page, "main.form1", "at 200 %")
        window = seen["boxes"]["window"]
        check(window[1] >= 0 and window[3] <= seen["view"]["height"], "the main window out of view at 200 %")
        check_information_window_in_reach(page, "at 200 %")


# A tap: a touch pressed and lifted at a point.
def tap(page, x, y):
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


CENTRE = """
const element = document.querySelector(arguments[0]);
const box = element.getBoundingClientRect();
return [box.left + box.width / 2, box.top + box.height / 2];
"""


def tap_on(page, selector):
    tap(page, *page.run(CENTRE, selector))


def tap_control(page, name, window="main.form1"):
    tap_on(page, f'{window} [data-name="{name}"]')


def tap_answers(page, yes, count):
    for n in range(1, count + 1):
        shown = state(page)
        check_equal(shown["label6"], f"Ворос №{n}", "the statement tapped through")
        tap_control(page, "RadioGroup1.Yes" if n in yes else "RadioGroup1.No")
        wait_until(lambda: not state(page)["button1Disabled"], f"the answer to statement {n} taken")
        tap_control(page, "Button1")


@only_in("chromium")
def test_a_pass_by_taps_and_the_notice_a_double_tap_cannot_dismiss(engine):
    with opened_on(PHONE, engine) as page:
        check(page.run("return matchMedia('(pointer: coarse)').matches"), "a touch screen")
        tap_control(page, "Button1")
        tap_answers(page, YES_ANSWERS, 80)
        check_equal(state(page)["label4"], result_text(","), "the result of a pass by taps")
        tap_control(page, "Button3")
        wait_until(lambda: element(page, "dialog.form2[open]").exists(), "the information window")
        tap_control(page, "Button1", "dialog.form2")
        wait_until(lambda: not element(page, "dialog").exists(), "the information window closed")

        tap_control(page, "Button1")
        tap_answers(page, set(), 79)
        tap_control(page, "RadioGroup1.No")
        wait_until(lambda: not state(page)["button1Disabled"], "the last answer taken")
        # The second tap of a double tap on "Результат" lands on the
        # notice's button, the worst place it can: the notice stays.
        tap_control(page, "Button1")
        tap_on(page, "dialog.notice .notice-button")
        check(element(page, "dialog.notice").attribute("open") is not None, "the notice dismissed by a double tap")
        check_equal(element(page, "dialog.notice .notice-text").text, NOTICE, "the notice's text")

        def dismissed():
            if not element(page, "dialog.notice").exists():
                return True
            tap_on(page, "dialog.notice .notice-button")
            return False
        wait_until(dismissed, "the notice dismissed by a tap once the double-tap time has passed")
        shown = state(page)
        check_equal((shown["label4"], shown["label6"]), (STATEMENT_1, "Ворос №1"), "the fresh pass after the notice")


PICTURE = """
const picture = document.querySelector('main.form1 [data-name="Image1"]');
return [picture.currentSrc, picture.getBoundingClientRect().width, devicePixelRatio];
"""


def picture_width(url):
    found = re.search(r"background(?:-(\d+))?\.jpg$", url)
    check(found, f"not one of the picture's files: {url}")
    return int(found.group(1) or 300)


@only_in("chromium")
def test_the_picture_is_as_sharp_as_the_screen(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        for density in (1, 2, 3):
            for screen in (Screen(390, 844, density, phone=True), Screen(430, 932, density, phone=True),
                           Screen(DESKTOP.width, DESKTOP.height, density)):
                emulate(page.driver, screen)
                open_page(page, server.url)
                url, shown, ratio = wait_until(lambda: (lambda seen: seen[0] and seen)(page.run(PICTURE)),
                                               "the picture")
                check_equal(ratio, density, "the screen's density")
                needed = shown * density
                check(picture_width(url) >= needed - 1,
                      f"{url} for {needed:.0f} pixels at {screen.width} x {screen.height}, density {density}")
