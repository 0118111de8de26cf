"""Debian's Chromium, headless, driven through chromedriver by Selenium,
and what the tests read from the page and do with it. Every wait is for a
condition and has a bound; nothing here sleeps for a fixed time."""

import contextlib
import pathlib
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SITE = pathlib.Path(__file__).resolve().parents[2] / "build-web" / "site"
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT = 15.0

TITLE = '"Ливандра"'
FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1280,800")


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


# Installed before any script of the page runs: records uncaught errors and
# the most dialogs ever open at once.
WATCHER = """
window.__errors = [];
window.__mostDialogs = 0;
addEventListener('error', (e) => window.__errors.push(String(e.message || e)));
addEventListener('unhandledrejection', (e) => window.__errors.push('rejection: ' + String(e.reason)));
new MutationObserver(() => {
  const open = document.querySelectorAll('dialog[open]').length;
  if (open > window.__mostDialogs) window.__mostDialogs = open;
}).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['open']});
"""


@contextlib.contextmanager
def chromium(lang="ru", extra_args=(), prefs=None, watch=True):
    profile = tempfile.mkdtemp(prefix="livandra-web-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in FLAGS + tuple(extra_args):
        options.add_argument(flag)
    options.add_argument(f"--lang={lang}")
    options.add_argument(f"--user-data-dir={profile}")
    options.add_experimental_option("prefs", {"intl.accept_languages": lang, **(prefs or {})})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        driver.set_page_load_timeout(WAIT)
        driver.set_script_timeout(WAIT)
        if watch:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCHER})
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def control(driver, name, window="main.form1"):
    return driver.find_element("css selector", f'{window} [data-name="{name}"]')


def open_page(driver, url):
    driver.get(url)
    wait_until(lambda: driver.find_elements("css selector", 'main.form1 [data-name="Button1"]'),
               "the main window")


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


def state(driver):
    return driver.execute_script(STATE)


def errors(driver):
    """Uncaught errors the page saw, and errors in its console."""
    seen = list(driver.execute_script("return window.__errors || []"))
    seen += [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
    return seen
