"""What the page does with the network and the browser's storage, and what
it says where it cannot run."""

import pathlib

from browser import (SITE, WAIT, check, check_equal, chromium, control, errors, open_page, state,
                     wait_until)
from site_server import SiteServer
from test_pass import scripted_answers

CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
       "font-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; "
       "base-uri 'none'; form-action 'none'")

STORAGE = """
const done = arguments[arguments.length - 1];
indexedDB.databases().then((databases) => done({
  cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
  databases: databases.length}));
"""

SERVICE_WORKER_READY = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then(() => done(!!navigator.serviceWorker.controller));
"""


def wait_for_service_worker(driver):
    wait_until(lambda: driver.execute_async_script(SERVICE_WORKER_READY), "the service worker in control")


def test_nothing_asked_of_the_network_or_stored_after_load_and_works_offline():
    server = SiteServer(SITE).__enter__()
    try:
        with chromium() as driver:
            open_page(driver, server.url)
            check_equal(driver.find_element("css selector", "meta[http-equiv='Content-Security-Policy']")
                        .get_attribute("content"), CSP, "the page's CSP")
            wait_for_service_worker(driver)
            # Every file of the site is stored at install, not as it is asked for.
            stored = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n).then((c) => c.keys()))))
                  .then((lists) => done(lists.flat().map((r) => new URL(r.url).pathname)));""")
            site_files = {"/" + path.name for path in SITE.iterdir() if path.name != "sw.js"} | {"/"}
            check(site_files <= set(stored), f"not stored by the service worker: {site_files - set(stored)}")

            # The manifest and the service worker make it installable.
            check_equal(driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors"), [],
                        "installability errors")

            loaded = len(server.requests)
            control(driver, "Button1").click()
            scripted_answers(driver, {3, 30}, 80)
            control(driver, "Button3").click()
            control(driver, "Button1", "dialog.form2").click()
            control(driver, "Button1").click()
            scripted_answers(driver, set(), 80)
            wait_until(lambda: driver.find_elements("css selector", "dialog.notice[open]"), "the notice")
            check_equal(server.requests[loaded:], [], "requests after load")
            check_equal(driver.execute_async_script(STORAGE),
                        {"cookie": "", "local": 0, "session": 0, "databases": 0}, "storage written")

            # The network gone, a reload still brings up the program.
            server.stop()
            driver.refresh()
            open_page(driver, server.url)
            control(driver, "Button1").click()
            check_equal(state(driver)["label6"], "Ворос №1", "offline pass")
            check_equal([e for e in errors(driver) if "Content Security Policy" in e or "Refused" in e], [],
                        "CSP violations")
    finally:
        server.stop()


def visible_lines(driver):
    """Every shown line on why the program cannot run."""
    return [line.text for line in driver.find_elements("css selector", ".cannot-run") if line.is_displayed()]


def check_one_line(driver, expected_start, where):
    """The line saying why, and the window in its introduction, which
    nothing can press."""
    lines = visible_lines(driver)
    check_equal(len(lines), 1, f"lines shown {where}: {lines}")
    check(lines[0].startswith(expected_start), f"{where}: {lines[0]!r}")
    window = driver.find_element("css selector", "main.form1")
    check(window.find_element("css selector", '[data-name="Label1"]').text.startswith("Тест позволяет"),
          f"the window's introduction {where}")
    buttons = window.find_elements("css selector", "button")
    check_equal([(button.text, button.is_enabled()) for button in buttons],
                [("Старт", False), ("Выход", False), ("?", False)], f"the window's buttons {where}")


def test_without_javascript_it_says_so():
    with SiteServer(SITE) as server, chromium(
            prefs={"profile.managed_default_content_settings.javascript": 2}, watch=False) as driver:
        driver.get(server.url)
        wait_until(lambda: visible_lines(driver), "the page's text")
        check_one_line(driver, "Тест работает только с JavaScript", "without JavaScript")


def test_without_webassembly_it_says_so():
    with SiteServer(SITE) as server, chromium() as driver:
        # A browser without WebAssembly, as the page sees it: no such global.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete globalThis.WebAssembly"})
        driver.get(server.url)
        check(driver.execute_script("return typeof WebAssembly") == "undefined", "WebAssembly is off")
        wait_until(lambda: visible_lines(driver), "the page's text")
        check_one_line(driver, "Этот браузер не умеет WebAssembly", "without WebAssembly")


def test_from_the_file_system_it_says_how_to_serve_it():
    with chromium() as driver:
        driver.get(pathlib.Path(SITE, "index.html").as_uri())
        wait_until(lambda: visible_lines(driver), "the page's text", timeout=WAIT)
        check_one_line(driver, "Страница открыта из файла", "from file://")
        check("python3 -m http.server -d build-web/site" in visible_lines(driver)[0], "how to serve it")
