"""The page taken by ear in Firefox ESR: the whole test by the keyboard
alone with Orca listening (tests/e2e/listening.py says what is checked).

    tests/e2e/x_session.sh --a11y -- python3 listening_in_firefox.py SITE OUT_DIR

Firefox runs with a window of its own in the session's X server (a
screen reader reads no headless browser), a fresh profile that asks for
Russian pages, and its accessibility on; the site comes from a local
static server on 127.0.0.1. The transcript is left in
OUT_DIR/pass/orca-speech.txt.
"""

import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402
from listening import take_the_test  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402
from site_server import SiteServer  # noqa: E402

PREFERENCES = {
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


# Orca reads a page aloud from its top as it loads, moving its own place
# through the text. The test's speech module speaks each text at once, so
# that reading runs ahead of any voice and is still going when the listener
# presses «Старт», and a key does not end it: no text is being spoken for
# the key to cut off. Orca keeps then placing itself in the text it reads,
# and takes the browser's focus off the answers with it. So the listener
# here has that reading off (a setting of Orca's for web pages) and hears
# what has the focus as the page opens, as in the Qt program.
ORCA_SETTINGS = {"sayAllOnLoad": False}


class PageInFirefox:
    # A browser's arrow keys choose the answer they move to.
    arrow_chooses = True

    def __init__(self, url, reader, out_dir):
        self.url, self.reader, self.out_dir = url, reader, out_dir
        self.work = tempfile.mkdtemp(prefix="firefox.")
        self.firefox = None

    def open(self):
        profile = pathlib.Path(self.work, "profile")
        profile.mkdir()
        (profile / "user.js").write_text("".join(f'user_pref("{k}", {v});\n' for k, v in PREFERENCES.items()))
        env = dict(self.reader.env, HOME=self.work, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
        os.makedirs(self.out_dir, exist_ok=True)
        with open(os.path.join(self.out_dir, "firefox.log"), "wb") as log:
            self.firefox = subprocess.Popen(
                ["firefox-esr", "--no-remote", "--new-instance", "--profile", str(profile), self.url],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def leave(self, listener):
        """The listener closes the browser (the test does, by its process)."""

    def close(self):
        if self.firefox and self.firefox.poll() is None:
            os.killpg(self.firefox.pid, 15)
            try:
                self.firefox.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.firefox.pid, 9)
                self.firefox.wait(10)
        subprocess.run(["rm", "-rf", self.work], check=False)


def scenario(site, out_dir):
    with SiteServer(site) as server, ScreenReader(out_dir, locale_path=os.environ.get("LOCPATH"), settings=ORCA_SETTINGS) as reader:
        page = PageInFirefox(server.url, reader, out_dir)
        try:
            take_the_test(reader, page)
        finally:
            page.close()


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"pass": scenario}, sys.argv[1:]))
