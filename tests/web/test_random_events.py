"""A few thousand random clicks, double clicks and key presses with a fixed
seed, sent as real input through the browser: no uncaught error and no
error in the console, never two dialogs open at once, and the page still
answers at the end. Bounded by a count and by a time."""

import random
import time

from browser import SITE, check, check_equal, element, errors, only_in, open_page, session, state, wait_until
from site_server import SiteServer

SEED = 20261216
EVENTS = 3000
TIME_LIMIT = 240.0

# key, code, virtual key code, the text it types
KEYS = [("Tab", "Tab", 9, ""), ("Enter", "Enter", 13, "\r"), (" ", "Space", 32, " "),
        ("Escape", "Escape", 27, ""), ("ArrowDown", "ArrowDown", 40, ""), ("ArrowUp", "ArrowUp", 38, "")]
SHIFT = 8


def press_key(driver, key, shift=False):
    name, code, virtual, text = key
    common = {"key": name, "code": code, "windowsVirtualKeyCode": virtual, "modifiers": SHIFT if shift else 0}
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "text": text, **common})
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", **common})


def click(driver, x, y, count=1):
    for number in range(1, count + 1):
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                                "clickCount": number})


CENTRES = """
const view = [innerWidth, innerHeight];
const form = document.querySelector('main.form1').getBoundingClientRect();
const scale = form.width / 294;
const centres = [...document.querySelectorAll('main.form1 [data-name]')].map((e) => {
  const b = e.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; });
return {view, scale, form: [form.left, form.top], centres};
"""


@only_in("chromium")
def test_random_events(engine):
    rng = random.Random(SEED)
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        driver = page.driver
        layout = page.run(CENTRES)
        width, height = layout["view"]
        left, top = layout["form"]
        # The controls of the main window and of the information window
        # (which opens centred, 300 x 464 of its pixels, its "Выход" at 212, 424).
        targets = list(layout["centres"])
        scale = layout["scale"]
        targets.append([(width - 300 * scale) / 2 + (212 + 37) * scale, (height - 464 * scale) / 2 + (424 + 12) * scale])
        started = time.monotonic()
        sent = 0
        while sent < EVENTS and time.monotonic() - started < TIME_LIMIT:
            kind = rng.random()
            if kind < 0.45:
                x, y = rng.choice(targets)
                click(driver, x + rng.uniform(-4, 4), y + rng.uniform(-3, 3), count=2 if rng.random() < 0.1 else 1)
            elif kind < 0.6:
                click(driver, rng.uniform(0, width), rng.uniform(0, height))
            elif kind < 0.65:
                # The closed state's button, and whatever lies there otherwise.
                reopen = element(page, "#reopen")
                if reopen.shown():
                    reopen.click(wait=False)
            else:
                press_key(driver, rng.choice(KEYS), shift=rng.random() < 0.2)
            sent += 1
        check(sent >= 1000, f"only {sent} events in {TIME_LIMIT} s")
        print(f"     {sent} events in {time.monotonic() - started:.0f} s", flush=True)

        # "Выход" may have been pressed: Chromium then says it kept the tab open.
        check_equal(errors(page, close_refused=True), [], "errors")
        check(page.run("return window.__mostDialogs") <= 1, "two dialogs open at once")

        # Still answering: close what is open, then "?" opens its window.
        def nothing_open():
            if element(page, "dialog[open]").exists():
                press_key(driver, KEYS[3])
                return False
            if element(page, "dialog").exists():  # closed, its window not yet told
                return False
            reopen = element(page, "#reopen")
            if reopen.shown():
                reopen.click(wait=False)
                return False
            return True
        wait_until(nothing_open, "every dialog closed and the window open")
        before = state(page)
        element(page, 'main.form1 [data-name="Button3"]').click()
        wait_until(element(page, "dialog.form2[open]").exists, "the information window")
        wait_until(lambda: press_key(driver, KEYS[3]) or not element(page, "dialog").exists(),
                   "the information window to close")
        check_equal({**state(page), "focus": None}, {**before, "focus": None}, "state after the last window")
