"""Page benchmark: time from navigation to the first contentful paint of the
page (its main window, built by the WebAssembly program) against a bare
static page with the same window written into its HTML (the same controls,
texts, styles, fonts and picture, captured from the page itself) and no
script, in headless Chromium, interleaved, with the HTTP cache and the
service worker bypassed so that each visit loads every file. Prints the
medians and the median of the pair-by-pair ratios, then the weight of the
site, plain and gzip.

    python3 bench/web_page.py [pairs]      (after web/build.sh)
"""

import gzip
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "web"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from browser import SITE, chromium, open_page, wait_until  # noqa: E402
from figures import describe  # noqa: E402
from site_server import SiteServer  # noqa: E402

WARM_UP = 3

FIRST_PAINT = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
return paint ? paint.startTime : null;
"""


def make_bare_page(driver, url, folder):
    """The main window as the program drew it, written into a static page."""
    open_page(driver, url)
    window = driver.execute_script("return document.querySelector('main.form1').outerHTML")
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


def main(argv):
    pairs = int(argv[0]) if argv else 20
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        shutil.copytree(SITE, root, dirs_exist_ok=True)
        with SiteServer(root) as server, chromium(watch=False) as driver:
            make_bare_page(driver, server.url, root)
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


if __name__ == "__main__":
    main(sys.argv[1:])
