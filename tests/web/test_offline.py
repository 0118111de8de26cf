"""What the page does with the network and the browser's storage, and what
it says where it cannot run."""

import collections
import pathlib
import shutil
import tempfile
import urllib.parse

from browser import (SITE, WAIT, check, check_equal, control, element, errors, only_in, open_page, session,
                     state, wait_until)
from screens import DESKTOP, FACTOR_ONE, emulate
from site_server import SiteServer
from test_pass import scripted_answers

# No directive that an engine does not know: WebKit reports manifest-src as
# an error, and default-src 'self' covers the manifest as it did.
CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
       "font-src 'self'; connect-src 'self'; worker-src 'self'; object-src 'none'; "
       "base-uri 'none'; form-action 'none'")

STORAGE = """
return indexedDB.databases().then((databases) => ({
  cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
  databases: databases.length}));
"""

SERVICE_WORKER_IN_CONTROL = """
return navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller);
"""

# What the page has fetched itself (the document and each file it loaded),
# and what the service worker has stored, as paths.
USED_AND_STORED = """
const path = (url) => new URL(url).pathname;
const used = [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]
  .filter((url) => new URL(url).origin === location.origin).map(path);
return caches.keys()
  .then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.keys()))))
  .then((lists) => ({used: [...new Set(used)].sort(),
                     stored: lists.flat().map((request) => path(request.url)).sort()}));
"""


# Chromium may ask for the page's icon twice: for its icon link, and again
# as the manifest's icon when it checks that the page can be installed,
# unless it still holds the first answer; the server then answers that its
# copy is still good (304). With another icon in the manifest it would fetch
# that one in full.
ASKED_AGAIN = {"chromium": {"/icon.svg": 1}}


def wait_for_service_worker(page):
    wait_until(lambda: page.run(SERVICE_WORKER_IN_CONTROL), "the service worker in control")


def wait_until_stored(page):
    """Until the service worker has stored every file the page has used."""
    def stored_all():
        seen = page.run(USED_AND_STORED)
        return seen if set(seen["used"]) <= set(seen["stored"]) else None
    return wait_until(stored_all, "the service worker to store what the page used")


def paths(requests):
    return [urllib.parse.urlsplit(request).path for request in requests]


def test_first_visit_fetches_each_file_once_then_works_offline(engine):
    server = SiteServer(SITE).__enter__()
    try:
        with session(engine) as page:
            open_page(page, server.url)
            check_equal(element(page, "meta[http-equiv='Content-Security-Policy']").attribute("content"), CSP,
                        "the page's CSP")
            wait_for_service_worker(page)
            # What the page used is stored, and only that.
            seen = wait_until_stored(page)
            check_equal(seen["stored"], seen["used"], "what the service worker stored")
            # One of the picture's sizes: the one the screen needs.
            picture = paths([page.run("return document.querySelector('main.form1 [data-name=\"Image1\"]').currentSrc")])
            check_equal([path for path in seen["stored"] if "background" in path], picture, "the pictures stored")
            for file in ("/", "/livandra.js", "/livandra.wasm", "/livandra-sans-regular.woff2"):
                check(file in seen["stored"], f"{file} stored")

            if engine == "chromium":
                # The manifest and the service worker make it installable.
                # Chromium fetches the manifest's icon for this check, if it
                # has not yet, so the log below is complete.
                check_equal(page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
                            .get("installabilityErrors"), [], "installability errors")

            # Each file came from the server once: what the page loaded, and
            # the service worker's copies taken from the browser's cache.
            answers = [(path, status) for path, status in ((paths([p])[0], s) for p, s in server.answers)]
            first_visit = [path for path, _ in answers]
            repeated = collections.Counter(first_visit) - collections.Counter(set(first_visit))
            allowed = ASKED_AGAIN.get(engine, {})
            check(all(n <= allowed.get(path, 0) for path, n in repeated.items()),
                  f"files asked for again on the first visit: {dict(repeated)} ({answers})")
            for path in repeated:
                check_equal([status for p, status in answers if p == path][1:], [304] * repeated[path],
                            f"{path} asked for again only to revalidate it")
            site_files = {"/" + path.name for path in SITE.iterdir()} | {"/"}
            check(set(first_visit) <= site_files, f"asked for what the site has not: {set(first_visit) - site_files}")

            loaded = len(server.requests)
            control(page, "Button1").click()
            scripted_answers(page, {3, 30}, 80)
            control(page, "Button3").click()
            control(page, "Button1", "dialog.form2").click()
            control(page, "Button1").click()
            scripted_answers(page, set(), 80)
            wait_until(element(page, "dialog.notice[open]").exists, "the notice")
            check_equal(server.requests[loaded:], [], "requests after load")
            check_equal(page.run(STORAGE), {"cookie": "", "local": 0, "session": 0, "databases": 0},
                        "storage written")
            check_equal(errors(page), [], "console errors and warnings")

            # The network gone, a reload still brings up the program.
            server.stop()
            open_page(page, server.url)
            control(page, "Button1").click()
            check_equal(state(page)["label6"], "Ворос №1", "offline pass")
            check_equal([e for e in errors(page) if "Content Security Policy" in e or "CSP" in e or "Refused" in e],
                        [], "CSP violations")
    finally:
        server.stop()


STORES = "return caches.keys().then((names) => names.sort())"


def test_a_new_build_replaces_what_the_last_one_stored(engine):
    with tempfile.TemporaryDirectory(prefix="livandra-site-") as folder:
        site = pathlib.Path(folder, "site")
        shutil.copytree(SITE, site)
        server = SiteServer(site).__enter__()
        try:
            with session(engine) as page:
                open_page(page, server.url)
                wait_for_service_worker(page)
                stored = wait_until_stored(page)["stored"]
                (last,) = page.run(STORES)
                # The next build: its worker has another name.
                worker = site / "sw.js"
                worker.write_text(worker.read_text().replace(f"'{last}'", f"'{last}-next'"))
                before = len(server.requests)
                # The browser looks for a new worker when the page is loaded again.
                open_page(page, server.url)
                wait_until(lambda: page.run(STORES) == [f"{last}-next"], "the new worker's store, and it alone")
                check_equal(page.run(USED_AND_STORED)["stored"], stored, "what the new worker stored")
                # Each of those files once from the network, and the new worker.
                check_equal(sorted(paths(server.requests[before:])), sorted(stored + ["/sw.js"]),
                            "what the new worker fetched")
                server.stop()
                open_page(page, server.url)
                control(page, "Button1").click()
                check_equal(state(page)["label6"], "Ворос №1", "offline pass after the new build")
                check_equal(errors(page), [], "console errors and warnings")
        finally:
            server.stop()


# A page drawn at factor 1 on a screen of density 1 uses the 300-pixel
# picture; at 17/13 it asks for the 600-pixel one, which it never used.
@only_in("chromium")
def test_offline_a_stored_picture_stands_in_for_a_size_never_used(engine):
    server = SiteServer(SITE).__enter__()
    try:
        with session(engine) as page:
            emulate(page.driver, FACTOR_ONE)
            open_page(page, server.url)
            wait_for_service_worker(page)
            check_equal([path for path in wait_until_stored(page)["stored"] if "background" in path],
                        ["/background.jpg"], "the pictures stored")
            server.stop()
            emulate(page.driver, DESKTOP)
            open_page(page, server.url)
            source, width = wait_until(lambda: page.run(
                "const picture = document.querySelector('main.form1 [data-name=\"Image1\"]');"
                "return picture.complete && [picture.currentSrc, picture.naturalWidth];"), "the picture offline")
            check(source.endswith("/background-600.jpg"), f"the size asked for offline: {source}")
            check(width > 0, f"the picture drawn offline from {source}")
    finally:
        server.stop()


def visible_lines(page):
    """Every shown line on why the program cannot run."""
    return page.run("return [...document.querySelectorAll('.cannot-run')]"
                    ".filter((line) => line.getClientRects().length).map((line) => line.innerText)")


# The window's introduction and its buttons, with whether each can be pressed.
WINDOW = """
const form = document.querySelector('main.form1');
return form && {introduction: form.querySelector('[data-name="Label1"]').innerText,
                buttons: [...form.querySelectorAll('button')].map((button) => [button.innerText, !button.disabled])};
"""


def check_one_line(page, expected_start, where):
    """The line saying why, and the window in its introduction, which
    nothing can press."""
    lines = visible_lines(page)
    check_equal(len(lines), 1, f"lines shown {where}: {lines}")
    check(lines[0].startswith(expected_start), f"{where}: {lines[0]!r}")
    window = page.run(WINDOW)
    check(window and window["introduction"].startswith("Тест позволяет"), f"the window's introduction {where}")
    check_equal(window["buttons"], [["Старт", False], ["Выход", False], ["?", False]], f"the window's buttons {where}")


@only_in("chromium")
def test_without_javascript_it_says_so(engine):
    with SiteServer(SITE) as server, session(engine, javascript=False) as page:
        page.open(server.url)
        wait_until(lambda: visible_lines(page), "the page's text")
        check_one_line(page, "Тест работает только с JavaScript", "without JavaScript")


@only_in("chromium")
def test_without_webassembly_it_says_so(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        # A browser without WebAssembly, as the page sees it: no such global.
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "delete globalThis.WebAssembly"})
        page.open(server.url)
        check(page.run("return typeof WebAssembly") == "undefined", "WebAssembly is off")
        wait_until(lambda: visible_lines(page), "the page's text")
        check_one_line(page, "Этот браузер не умеет WebAssembly", "without WebAssembly")


@only_in("chromium")
def test_from_the_file_system_it_says_how_to_serve_it(engine):
    with session(engine) as page:
        page.open(pathlib.Path(SITE, "index.html").as_uri())
        wait_until(lambda: visible_lines(page), "the page's text", timeout=WAIT)
        check_one_line(page, "Страница открыта из файла", "from file://")
        check("python3 -m http.server -d build-web/site" in visible_lines(page)[0], "how to serve it")
