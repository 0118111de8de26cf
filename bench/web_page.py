"""Page benchmark: time from navigation to the first contentful paint of the
page (its main window, built by the WebAssembly program) against a bare
static page with the same window written into its HTML (the same controls,
texts, styles, fonts and picture, captured from the page itself) and no
script, in headless Chromium, interleaved, with the HTTP cache and the
service worker bypassed so that each visit loads every file. Prints the
medians and the median of the pair-by-pair ratios; then the weight of the
site, plain and gzip, and of what a first visit loads at densities 1, 2 and
3; then Lighthouse's four category scores, on a phone and on a desktop, and
every audit that scores below 1.

    python3 bench/web_page.py [pairs]      (after web/build.sh and npm ci in bench/)
"""

import gzip
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from browser import SITE, open_page, wait_until  # noqa: E402
from engines import CHROMIUM, CHROMIUM_FLAGS, open_browser  # noqa: E402
from figures import describe  # noqa: E402
from screens import Screen, emulate  # noqa: E402
from test_offline import wait_until_stored  # noqa: E402
from site_server import PlainHandler, SiteServer  # noqa: E402
from advised_server import AdvisedHandler  # noqa: E402

LIGHTHOUSE = pathlib.Path(__file__).resolve().parent / "node_modules" / "lighthouse" / "cli" / "index.js"

WARM_UP = 3

FIRST_PAINT = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
return paint ? paint.startTime : null;
"""


def make_bare_page(page, url, folder):
    """The main window as the program drew it, written into a static page."""
    open_page(page, url)
    window = page.run("return document.querySelector('main.form1').outerHTML")
    head = (SITE / "index.html").read_text().split("<body>")[0]
    head = "\n".join(line for line in head.splitlines()
                     if not any(part in line for part in ("Content-Security-Policy", "boot.js", "livandra.")))
    (folder / "bare.html").write_text(f"{head}\n<body>\n{window}\n</body>\n</html>\n")


def time_to_paint(driver, url):
    driver.get("about:blank")
    driver.get(url)
    return wait_until(lambda: driver.execute_script(FIRST_PAINT), f"first paint of {url}")


def weight():
    rows = []
    for path in sorted(SITE.iterdir()):
        data = path.read_bytes()
        rows.append((path.name, len(data), len(gzip.compress(data, 9))))
    return rows


def first_visit(screen):
    """The files a first visit on `screen` asks for, until its service
    worker has stored what it needs."""
    with SiteServer(SITE) as server, open_browser("chromium") as page:
        emulate(page.driver, screen)
        open_page(page, server.url)
        wait_until_stored(page)
        return sorted({request.split("?")[0] for request in server.requests})


def loaded_weight(requests, sizes):
    gzipped = {name: packed for name, _, packed in sizes}
    return sum(gzipped.get("index.html" if request == "/" else request.lstrip("/"), 0) for request in requests)


# Lighthouse's scores, and every audit below 1 that counts towards one:
# informative audits, manual checks and those that do not apply are left out.
def lighthouse(url, preset):
    with tempfile.TemporaryDirectory() as folder:
        report = pathlib.Path(folder, "report.json")
        command = ["node", str(LIGHTHOUSE), url, "--output=json", f"--output-path={report}", "--quiet",
                   "--chrome-flags=" + " ".join(flag for flag in CHROMIUM_FLAGS if not flag.startswith("--window-size"))]
        if preset == "desktop":
            command.append("--preset=desktop")
        subprocess.run(command, check=True, timeout=300, env={**os.environ, "CHROME_PATH": CHROMIUM})
        found = json.loads(report.read_text())
    scores = {name: category["score"] for name, category in found["categories"].items()}
    below = []
    for category in found["categories"].values():
        for reference in category["auditRefs"]:
            audit = found["audits"][reference["id"]]
            if audit["scoreDisplayMode"] in ("notApplicable", "manual", "informative") or audit["score"] is None:
                continue
            if audit["score"] < 1:
                weight = "" if reference.get("weight") else " (weight 0)"
                below.append(f"{category['id']}: {audit['id']} {audit['score']} {audit.get('displayValue', '')}{weight}")
    metrics = {name: found["audits"][name]["displayValue"] for name in
               ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                "cumulative-layout-shift", "speed-index")}
    return scores, below, metrics


def main(argv):
    pairs = int(argv[0]) if argv else 20
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        shutil.copytree(SITE, root, dirs_exist_ok=True)
        with SiteServer(root) as server, open_browser("chromium", watch=False) as page:
            driver = page.driver
            make_bare_page(page, server.url, root)
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            page, bare = server.url, server.url + "bare.html"
            program, reference = [], []
            for index in range(WARM_UP + pairs):
                order = (page, bare) if index % 2 == 0 else (bare, page)
                times = {url: time_to_paint(driver, url) for url in order}
                if index >= WARM_UP:
                    program.append(times[page])
                    reference.append(times[bare])
    ratios = [p / r for p, r in zip(program, reference)]
    print(f"first contentful paint, {pairs} interleaved pairs, headless Chromium:")
    print(f"  page (WebAssembly)   {describe(program, 'ms')}")
    print(f"  bare static page     {describe(reference, 'ms')}")
    print(f"  ratio page / bare    {describe(ratios, '', digits=2)}")
    rows = weight()
    print("site weight (bytes, plain and gzip -9):")
    for name, plain, packed in rows:
        print(f"  {name:30} {plain:8} {packed:8}")
    print(f"  {'all':30} {sum(r[1] for r in rows):8} {sum(r[2] for r in rows):8}")
    print("a first visit loads (gzip -9 bytes of the files it asks for):")
    for density in (1, 2, 3):
        for what, screen in (("phone 390 x 844", Screen(390, 844, density, phone=True)),
                             ("desktop 1280 x 657", Screen(1280, 657, density))):
            requests = first_visit(screen)
            print(f"  {what}, density {density}: {loaded_weight(requests, rows):6}  {' '.join(requests)}")

    if not LIGHTHOUSE.exists():
        print("Lighthouse: not installed (npm ci in bench/)")
        return
    # A plain static server (Python's), then one set up as the README says.
    for served, handler in (("a plain server", PlainHandler), ("a server set up as the README says", AdvisedHandler)):
        with SiteServer(SITE, handler=handler) as server:
            for preset in ("mobile", "desktop"):
                scores, below, metrics = lighthouse(server.url, preset)
                print(f"Lighthouse 12.2.3, {preset}, {served}: "
                      + ", ".join(f"{name} {score:.2f}" for name, score in scores.items()))
                print("  " + ", ".join(f"{name} {value}" for name, value in metrics.items()))
                for line in below:
                    print(f"  below 1: {line}")


if __name__ == "__main__":
    main(sys.argv[1:])
