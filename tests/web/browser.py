"""What the page's tests read from the page and do with it, the same in
every browser engine (engines.py: Chromium, Firefox ESR, WebKitGTK). Every
wait is for a condition and has a bound; nothing here sleeps for a fixed
time.

A test is a function test_NAME(engine) that runs in each engine of its
`engines` (all three unless `only_in` says otherwise); a test without the
parameter needs no browser and runs beside the Chromium tests."""

import contextlib
import pathlib
import time

from engines import ENGINES, open_browser

SITE = pathlib.Path(__file__).resolve().parents[2] / "build-web" / "site"
WAIT = 15.0

TITLE = '"Ливандра"'


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def wait_until(condition, what, timeout=WAIT):
    """Polls `condition` until it returns something true, for at most `timeout` s."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = condition()
            if last:
                return last
        except Exception as error:  # the page may be between states
            last = error
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what} (last: {last!r})")
        time.sleep(0.02)


def only_in(*engines):
    """Marks a test that runs in the engines named only."""
    def mark(test):
        test.engines = engines
        return test
    return mark


def engines_of(test):
    return getattr(test, "engines", ENGINES)


@contextlib.contextmanager
def session(engine, lang="ru", scale=1, javascript=True):
    """The engine's browser for one test, in a tab of its own: the browser
    an earlier test passed in, if it was started alike (engines.open_browser).
    Each test serves the site on a port of its own (site_server.py), so the
    page is new to the browser: nothing cached or stored for it before."""
    with open_browser(engine, lang=lang, scale=scale, javascript=javascript, keep=True) as page:
        yield page


class Element:
    """The first element a CSS selector finds, looked up afresh each time."""

    BOX = """
    const element = document.querySelector(arguments[0]);
    if (!element || element.getClientRects().length === 0) return null;
    const box = element.getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
    """

    def __init__(self, page, selector):
        self.page = page
        self.selector = selector

    def box(self):
        return self.page.run(self.BOX, self.selector)

    def click(self, wait=True):
        """A real click at the middle of the element, once it is shown; with
        wait=False, now if it is shown, else none."""
        box = wait_until(self.box, f"{self.selector} shown") if wait else self.box()
        if box:
            left, top, width, height = box
            self.page.click_at(left + width / 2, top + height / 2)

    @property
    def text(self):
        return self.page.run("const e = document.querySelector(arguments[0]); return e ? e.innerText : null;",
                             self.selector)

    def attribute(self, name):
        return self.page.run("const e = document.querySelector(arguments[0]);"
                             "return e ? e.getAttribute(arguments[1]) : null;", self.selector, name)

    def exists(self):
        return self.page.run("return !!document.querySelector(arguments[0])", self.selector)

    def shown(self):
        return self.box() is not None


def element(page, selector):
    return Element(page, selector)


def count(page, selector):
    return page.run("return document.querySelectorAll(arguments[0]).length", selector)


def control(page, name, window="main.form1"):
    return Element(page, f'{window} [data-name="{name}"]')


# The page paints the main window before the program has loaded, with its
# buttons disabled; the program enables them as it takes the window over.
PROGRAM_RUNNING = """
const button = document.querySelector('main.form1 [data-name="Button1"]');
return !!button && !button.disabled;
"""


def open_page(page, url):
    """Loads the page, waits until the program runs its main window, and
    checks that the engine took the language it was started with."""
    page.open(url)
    wait_until(lambda: page.run(PROGRAM_RUNNING), "the program in its main window")
    language = page.run("return navigator.language")
    check(language.lower().startswith(page.lang.lower()),
          f"{page.engine} took the language {page.lang}: navigator.language is {language!r}")


# The one reader of the page's state, the same in every engine.
STATE = """
const form = document.querySelector('main.form1');
if (!form) return null;
const get = (name) => form.querySelector(`[data-name="${name}"]`);
const active = document.activeElement;
return {
  label1: get('Label1').textContent, label1Hidden: get('Label1').hidden,
  label3Hidden: get('Label3').hidden,
  label4: get('Label4').textContent,
  label6: get('Label6').textContent, label6Hidden: get('Label6').hidden,
  groupHidden: get('RadioGroup1').hidden, groupDisabled: get('RadioGroup1').disabled,
  checked: [...get('RadioGroup1').querySelectorAll('input')].map((input) => input.checked),
  button1: get('Button1').textContent, button1Disabled: get('Button1').disabled,
  dialogs: document.querySelectorAll('dialog[open]').length,
  focus: active && active.dataset.name ? active.dataset.name
       : active && active.type === 'radio' ? active.parentElement.dataset.name
       : active ? active.tagName + '.' + active.className : null,
};
"""


def state(page):
    return page.run(STATE)


# What an engine says when "Выход" asks it to close a tab that no script
# opened and it keeps the tab open: the outcome the page expects there.
CLOSE_REFUSED = ("Scripts may close only the windows that were opened by them",  # Chromium
                 "Scripts may only close windows that were opened by a script",  # Firefox
                 "Can't close the window since it was not opened by JavaScript")  # WebKit


def errors(page, close_refused=False):
    """Uncaught errors the page saw, and every error and warning in its
    console; with close_refused, less the engine's word that it kept a tab
    open that "Выход" asked it to close."""
    seen = page.errors()
    if close_refused:
        seen = [message for message in seen if not any(words in message for words in CLOSE_REFUSED)]
    return seen
