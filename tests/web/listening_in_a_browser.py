"""The page taken by ear: the whole test by the keyboard alone with Orca
listening (tests/e2e/listening.py says what is checked), once in Firefox
ESR and once in Chromium.

    tests/e2e/x_session.sh --a11y -- python3 listening_in_a_browser.py SITE OUT_DIR [firefox] [chromium]

Each browser runs with a window of its own in the session's X server (a
screen reader reads no headless browser), a fresh profile that asks for
Russian pages, and its accessibility on; the site comes from a local
static server on 127.0.0.1. The transcripts are left in
OUT_DIR/BROWSER/orca-speech.txt.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402
from engines import CHROMIUM, CHROMIUM_QUIET_FLAGS  # noqa: E402
from listening import take_the_test  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402
from site_server import SiteServer  # noqa: E402

FIREFOX_PREFERENCES = {
    "intl.accept_languages": '"ru"',
    "accessibility.force_disabled": "0",
    "browser.shell.checkDefaultBrowser": "false",
    "browser.aboutwelcome.enabled": "false",
    "browser.startup.homepage_override.mstone": '"ignore"',
    "startup.homepage_welcome_url": '""',
    "trailhead.firstrun.didSeeAboutWelcome": "true",
    "datareporting.policy.dataSubmissionEnabled": "false",
    "toolkit.telemetry.reportingpolicy.firstRun": "false",
    "app.update.enabled": "false",
    "browser.newtabpage.enabled": "false",
    # No connection anywhere but the test's own server.
    "network.connectivity-service.enabled": "false",
    "network.captive-portal-service.enabled": "false",
    "services.settings.server": '"http://127.0.0.1:9/"',
    "browser.safebrowsing.update.enabled": "false",
}

# Chromium's own window speaks English here (no translations of its own are
# installed), so it offers to translate the Russian page, in a bubble that
# Orca announces as the page opens.
CHROMIUM_PREFERENCES = {"intl": {"accept_languages": "ru"}, "translate": {"enabled": False}}
CHROMIUM_FLAGS = [*CHROMIUM_QUIET_FLAGS, "--force-renderer-accessibility", "--no-default-browser-check",
                  "--password-store=basic"]


# Orca reads a page aloud from its top as it loads, moving its own place
# through the text. The test's speech module speaks each text at once, so
# that reading runs ahead of any voice and is still going when the listener
# presses «Старт», and a key does not end it: no text is being spoken for
# the key to cut off. Orca keeps then placing itself in the text it reads,
# and takes the browser's focus off the answers with it. So the listener
# here has that reading off (a setting of Orca's for web pages) and hears
# what has the focus as the page opens, as in the Qt program.
ORCA_SETTINGS = {"sayAllOnLoad": False}

# Orca's role word for a window and its word that a page has loaded, in
# Russian and in English, and how long a browser may take to each.
WINDOW = ("рамка", "frame")
LOADED = ("Завершение загрузки", "Finished loading")
OPENING_WAIT = 60


class PageInABrowser:
    """A browser with the page, in a fresh profile under a folder of its own."""

    # A browser's arrow keys choose the answer they move to.
    arrow_chooses = True

    def __init__(self, server, reader, out_dir):
        self.server, self.reader, self.out_dir = server, reader, out_dir
        self.work = tempfile.mkdtemp(prefix="listening-browser.")
        self.browser = None

    def command(self, profile):
        raise NotImplementedError

    def open(self):
        profile = pathlib.Path(self.work, "profile")
        profile.mkdir()
        env = dict(self.reader.env, HOME=self.work, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
        os.makedirs(self.out_dir, exist_ok=True)
        # The page comes once Orca has seen the browser's window, and the
        # program once Orca has taken the loaded page in: Orca 43 keeps
        # only the last of the focus events waiting for it, so that the
        # program's focus on «Старт», coming a few milliseconds after the
        # page's own, left Orca outside the page when it took the page in,
        # and it then took «Старт» in silently. A slower network gives the
        # same order as these holds.
        page_held = self.server.hold("/")
        program_held = self.server.hold("/livandra.wasm")
        mark = self.reader.mark()
        with open(os.path.join(self.out_dir, "browser.log"), "wb") as log:
            self.browser = subprocess.Popen(self.command(profile), env=env, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.reader.wait_for(WINDOW, mark, OPENING_WAIT, "the browser's window")
        page_held.set()
        self.reader.wait_for(LOADED, mark, OPENING_WAIT, "the page loaded")
        program_held.set()

    def leave(self, listener):
        """The listener closes the browser (the test does, by its process)."""

    def close(self):
        if self.browser and self.browser.poll() is None:
            os.killpg(self.browser.pid, 15)
            try:
                self.browser.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.browser.pid, 9)
                self.browser.wait(10)
        subprocess.run(["rm", "-rf", self.work], check=False)


class PageInFirefox(PageInABrowser):
    def command(self, profile):
        (profile / "user.js").write_text("".join(f'user_pref("{k}", {v});\n' for k, v in FIREFOX_PREFERENCES.items()))
        return ["firefox-esr", "--no-remote", "--new-instance", "--profile", str(profile), self.server.url]


class PageInChromium(PageInABrowser):
    def command(self, profile):
        (profile / "Default").mkdir()
        (profile / "Default" / "Preferences").write_text(json.dumps(CHROMIUM_PREFERENCES))
        return [CHROMIUM, *CHROMIUM_FLAGS, "--lang=ru", f"--user-data-dir={profile}", self.server.url]


def listening_in(page_class):
    def scenario(site, out_dir):
        with SiteServer(site) as server, \
             ScreenReader(out_dir, locale_path=os.environ.get("LOCPATH"), settings=ORCA_SETTINGS) as reader:
            page = page_class(server, reader, out_dir)
            try:
                take_the_test(reader, page)
            finally:
                page.close()
    return scenario


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"firefox": listening_in(PageInFirefox), "chromium": listening_in(PageInChromium)},
                                   sys.argv[1:]))
