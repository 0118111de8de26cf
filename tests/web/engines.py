"""The three browser engines the page's tests run in, each behind the same
small interface (Browser), so that every scenario is written once:

  open(url)            loads the page and waits for its load event
  run(script, *args)   runs a function body in the page (its arguments as
                       `arguments`) and returns its JSON value; a promise it
                       returns is awaited
  click_at(x, y)       a real left click at a point of the viewport (CSS px)
  press(*keys)         real presses of each key in turn: "Enter", "Tab",
                       "Escape", "Space", "ArrowDown", "ArrowUp"
  errors()             every console error and warning and every uncaught
                       error the page has had so far
  quit()

- chromium: Debian's Chromium, headless, through chromedriver and Selenium;
  the Chromium-only tests use its DevTools protocol (`driver`).
- firefox: Debian's Firefox ESR, headless, over WebDriver BiDi, through
  puppeteer-core in a small Node process (firefox_bridge.js) spoken to in
  JSON lines. Debian has no geckodriver.
- webkit: WebKitGTK through Debian's WebKitWebDriver and Selenium, in a
  private Xvfb; the browser is webkit_shell.py, so that the console can be
  read (see there).

The language is set per engine: Chromium's --lang and intl.accept_languages,
Firefox's intl.accept_languages, and for WebKitGTK LANG, LANGUAGE and
LC_ALL in the environment of the driver and the browser (with locales of
our own, compiled by localedef, so that the C library accepts them).

Every wait here has a bound; a browser that stops answering fails the test
that waits for it, and its processes are ended with it."""

import atexit
import contextlib
import json
import os
import pathlib
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.service import Service as WebKitService

HERE = pathlib.Path(__file__).resolve().parent
ENGINES = ("chromium", "firefox", "webkit")
WIDTH, HEIGHT = 1280, 800
# The longest any single command to a browser may take.
COMMAND_LIMIT = 60.0

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# No sandbox (the tests may run as root), no GPU, and no connection anywhere
# but the test's own server.
CHROMIUM_QUIET_FLAGS = ("--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync")
CHROMIUM_FLAGS = ("--headless", *CHROMIUM_QUIET_FLAGS, f"--window-size={WIDTH},{HEIGHT}")
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
WEBKIT_SHELL = HERE / "webkit_shell.py"

SELENIUM_KEYS = {"Enter": Keys.ENTER, "Tab": Keys.TAB, "Escape": Keys.ESCAPE, "Space": Keys.SPACE,
                 "ArrowDown": Keys.ARROW_DOWN, "ArrowUp": Keys.ARROW_UP}

# Installed in the page before its own scripts where the engine can do so
# (Chromium, Firefox), after its load in WebKitGTK: records uncaught errors,
# CSP violations and the most dialogs ever open at once.
WATCHER = """
if (!window.__errors) {
  window.__errors = [];
  window.__mostDialogs = 0;
  addEventListener('error', (e) => window.__errors.push(String(e.message || e)));
  addEventListener('unhandledrejection', (e) => window.__errors.push('rejection: ' + String(e.reason)));
  addEventListener('securitypolicyviolation',
                   (e) => window.__errors.push('CSP: ' + e.violatedDirective + ' ' + e.blockedURI));
  new MutationObserver(() => {
    const open = document.querySelectorAll('dialog[open]').length;
    if (open > window.__mostDialogs) window.__mostDialogs = open;
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['open']});
}
"""


class BrowserFailure(RuntimeError):
    pass


class Browser:
    engine = ""
    version = ""

    def __init__(self, lang):
        self.lang = lang

    def page_errors(self):
        return list(self.run("return window.__errors || []") or [])


class SeleniumBrowser(Browser):
    """What Chromium and WebKitGTK do alike: both are driven by Selenium."""

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click_at(self, x, y):
        # The pointer jumps to the point: Selenium's default glides there over
        # 250 ms, which only makes every click that much slower.
        action = ActionBuilder(self.driver, duration=0)
        action.pointer_action.move_to_location(int(x), int(y)).click()
        action.perform()

    def press(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(SELENIUM_KEYS[key])
        chain.perform()


class Chromium(SeleniumBrowser):
    engine = "chromium"

    def __init__(self, lang="ru", scale=1, javascript=True, watch=True):
        super().__init__(lang)
        self.profile = tempfile.mkdtemp(prefix="livandra-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        if scale != 1:
            options.add_argument(f"--force-device-scale-factor={scale}")
        options.add_argument(f"--lang={lang}")
        options.add_argument(f"--user-data-dir={self.profile}")
        prefs = {"intl.accept_languages": lang}
        if not javascript:
            prefs["profile.managed_default_content_settings.javascript"] = 2
        options.add_experimental_option("prefs", prefs)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=ChromeService(CHROMEDRIVER), options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_page_load_timeout(COMMAND_LIMIT)
        self.driver.set_script_timeout(COMMAND_LIMIT)
        self.version = self.driver.capabilities.get("browserVersion", "")
        self.console = []
        # A benchmark leaves the page without the watcher's work.
        self.watch = javascript and watch
        if self.watch:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCHER})

    def fresh_tab(self):
        """Goes on in a new tab, every other one closed: no emulated screen,
        no script added to its pages and no console messages from before."""
        earlier = self.driver.window_handles
        self.driver.switch_to.new_window("tab")
        fresh = self.driver.current_window_handle
        for handle in earlier:
            self.driver.switch_to.window(handle)
            self.driver.close()
        self.driver.switch_to.window(fresh)
        if self.watch:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCHER})
        self.driver.get_log("browser")
        self.console = []

    def open(self, url):
        self.driver.get(url)

    def errors(self):
        # The driver hands each log entry out once.
        self.console += [f"{entry['level'].lower()}: {entry['message']}" for entry in self.driver.get_log("browser")
                         if entry["level"] in ("SEVERE", "WARNING")]
        return self.page_errors() + self.console

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Firefox(Browser):
    engine = "firefox"

    def __init__(self, lang="ru", scale=1, javascript=True):
        super().__init__(lang)
        self.log = tempfile.TemporaryFile()
        env = {**os.environ, "PUPPETEER_SKIP_DOWNLOAD": "1", "MOZ_REMOTE_SETTINGS_DEVTOOLS": "1"}
        self.process = subprocess.Popen(["node", str(HERE / "firefox_bridge.js")], cwd=HERE, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                        text=True, start_new_session=True)
        self.answers = queue.Queue()
        threading.Thread(target=self._read_answers, daemon=True).start()
        self.javascript = javascript
        try:
            self.version = self._call("launch", lang=lang, width=WIDTH, height=HEIGHT, scale=scale,
                                      javascript=javascript)
            if javascript:
                self._call("preload", script=WATCHER)
        except Exception:
            self._end()
            raise

    def fresh_tab(self):
        """Goes on in a new tab, every other one closed, with no console
        messages from before."""
        self._call("fresh")
        if self.javascript:
            self._call("preload", script=WATCHER)

    def _read_answers(self):
        for line in self.process.stdout:
            self.answers.put(line)
        self.answers.put(None)

    def _call(self, op, **request):
        self.process.stdin.write(json.dumps({"op": op, **request}) + "\n")
        self.process.stdin.flush()
        try:
            line = self.answers.get(timeout=COMMAND_LIMIT)
        except queue.Empty:
            raise BrowserFailure(f"firefox: no answer to {op} in {COMMAND_LIMIT} s") from None
        if line is None:
            self.log.seek(0)
            raise BrowserFailure(f"firefox: the bridge ended during {op}: "
                                 f"{self.log.read()[-2000:].decode(errors='replace')}")
        answer = json.loads(line)
        if "error" in answer:
            raise BrowserFailure(f"firefox: {op}: {answer['error']}")
        return answer["value"]

    def open(self, url):
        self._call("open", url=url)

    def run(self, script, *args):
        return self._call("run", script=script, args=list(args))

    def click_at(self, x, y):
        self._call("click", x=x, y=y)

    def press(self, *keys):
        self._call("keys", keys=list(keys))

    def errors(self):
        return self.page_errors() + self._call("errors")

    def _end(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            self.process.wait(timeout=30)
        self.log.close()

    def quit(self):
        try:
            self._call("quit")
        finally:
            self._end()


# LANG for each language the tests ask for.
LOCALES = {"ru": "ru_RU", "en-US": "en_US"}
_locale_folder = None


def compiled_locales():
    """A folder for LOCPATH with the tests' locales, compiled once per run."""
    global _locale_folder
    if _locale_folder is None:
        folder = tempfile.mkdtemp(prefix="livandra-locales-")
        atexit.register(shutil.rmtree, folder, True)
        for name in LOCALES.values():
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8", f"{folder}/{name}.UTF-8"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            if not pathlib.Path(folder, f"{name}.UTF-8").exists():
                raise BrowserFailure(f"localedef could not compile {name}.UTF-8")
        _locale_folder = folder
    return _locale_folder


def start_xvfb():
    """A private X server on a display it picks itself; returns it and the display."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-dpi", "96",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.monotonic() + COMMAND_LIMIT
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk or time.monotonic() > deadline:
                server.kill()
                server.wait()
                raise BrowserFailure("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


# "CONSOLE JS ERROR ...", "CONSOLE SECURITY ERROR ...", "CONSOLE OTHER WARN ...",
# "http://...:1:13: CONSOLE WARN ..." (the console API).
WEBKIT_CONSOLE = re.compile(r"\bCONSOLE (?:[A-Z]+ )?(ERROR|WARN)\b")


class WebKit(SeleniumBrowser):
    engine = "webkit"

    def __init__(self, lang="ru", scale=1, javascript=True):
        super().__init__(lang)
        self.folder = tempfile.mkdtemp(prefix="livandra-webkit-")
        # The browser's console goes to its standard output, and so here.
        self.log = pathlib.Path(self.folder, "driver.log")
        try:
            self.xvfb, display = start_xvfb()
        except Exception:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise
        locale = LOCALES[lang] + ".UTF-8"
        env = {**os.environ, "DISPLAY": display, "LOCPATH": compiled_locales(), "LANG": locale,
               "LC_ALL": locale, "LANGUAGE": LOCALES[lang], "GDK_SCALE": str(scale),
               "LIVANDRA_WEBKIT_SIZE": f"{WIDTH}x{HEIGHT}", "LIVANDRA_WEBKIT_DATA": str(self.folder),
               "NO_AT_BRIDGE": "1"}
        self.service = WebKitService(WEBKIT_DRIVER, log_path=str(self.log), env=env)
        try:
            self.service.start()
            options = webdriver.WebKitGTKOptions()
            options.binary_location = str(WEBKIT_SHELL)
            options.set_capability("browserName", "livandra-webkit-shell")
            options.add_argument("--automation")
            if not javascript:
                options.add_argument("--no-javascript")
            self.driver = webdriver.Remote(command_executor=self.service.service_url, options=options)
        except Exception:
            self._end()
            raise
        self.driver.set_page_load_timeout(COMMAND_LIMIT)
        self.driver.set_script_timeout(COMMAND_LIMIT)
        self.version = self.driver.capabilities.get("browserVersion", "")
        self.javascript = javascript

    def open(self, url):
        self.driver.get(url)
        if self.javascript:
            self.driver.execute_script(WATCHER)

    def errors(self):
        console = [line.strip() for line in self.log.read_text(errors="replace").splitlines()
                   if WEBKIT_CONSOLE.search(line)]
        return self.page_errors() + console

    def _end(self):
        try:
            self.service.stop()
        finally:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(timeout=30)
            shutil.rmtree(self.folder, ignore_errors=True)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self._end()


ENGINE_CLASSES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


# A browser that a test has ended with, kept for the next one that asks for
# the same: (what was asked, the browser).
_kept = None


def _quit_kept():
    global _kept
    if _kept:
        browser, _kept = _kept[1], None
        browser.quit()


atexit.register(_quit_kept)


@contextlib.contextmanager
def open_browser(engine, lang="ru", scale=1, javascript=True, keep=False, **options):
    """The engine's browser. With keep, a browser that an earlier test ended
    with is taken over in a fresh tab when it was started with the same
    options, and kept for the next test when this one passes: starting a
    browser costs several seconds of processor time, a tab a tenth of
    that. A test that fails ends its browser. Chromium and Firefox only;
    a WebKitGTK browser is always new."""
    global _kept
    wanted = (engine, lang, scale, javascript, tuple(sorted(options.items())))
    browser = None
    if _kept and _kept[0] == wanted:
        browser, _kept = _kept[1], None
        try:
            browser.fresh_tab()
        except Exception:  # the last test left it broken: a new one will do
            browser.quit()
            browser = None
    _quit_kept()
    if browser is None:
        browser = ENGINE_CLASSES[engine](lang=lang, scale=scale, javascript=javascript, **options)
    try:
        yield browser
    except BaseException:
        browser.quit()
        raise
    if keep and hasattr(browser, "fresh_tab"):
        _kept = (wanted, browser)
    else:
        browser.quit()
