"""The screens the page is tried on, as Chromium emulates them (its device
metrics and touch), and the factor the page must draw its windows at on
each, as forms/viewport_scale.h works it out (tests/web/viewport_factor.cpp,
run under node)."""

import contextlib
import functools
import pathlib
import subprocess
from dataclasses import dataclass

from browser import SITE, open_page, session
from site_server import SiteServer

ROOT = pathlib.Path(__file__).resolve().parents[2]
VIEWPORT_FACTOR = ROOT / "build-web" / "tests" / "web" / "viewport_factor.js"


@dataclass(frozen=True)
class Screen:
    width: int
    height: int
    density: float = 1
    phone: bool = False  # a mobile viewport with touch, and no mouse


# The factor's bounds and the shapes the page must serve.
FACTOR_ONE = Screen(310, 640)
PHONE = Screen(390, 844, 3, phone=True)
NARROWEST_PHONE = Screen(320, 568, 2, phone=True)
PHONE_ON_ITS_SIDE = Screen(640, 360, 3, phone=True)
# What a desktop browser shows of a screen 1280 x 800, and the same at the
# browser's zoom to 200 %: half the CSS pixels, each two of the screen's.
DESKTOP = Screen(1280, 657)
DESKTOP_AT_200 = Screen(640, 328, 2)


def emulate(driver, screen):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": screen.width, "height": screen.height, "deviceScaleFactor": screen.density,
        "mobile": screen.phone})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": screen.phone, "maxTouchPoints": 5})


@contextlib.contextmanager
def opened_on(screen, engine="chromium"):
    """The site served, and its page opened in Chromium emulating `screen`."""
    with SiteServer(SITE) as server, session(engine) as page:
        emulate(page.driver, screen)
        open_page(page, server.url)
        yield page


# The layout tests ask for the same few viewports' factors at every step of a
# pass; one node run per viewport is enough.
@functools.cache
def factor_for(width, height):
    run = subprocess.run(["node", str(VIEWPORT_FACTOR), f"{width}x{height}"],
                         capture_output=True, text=True, timeout=60, check=True)
    return float(run.stdout)


def expected_factor(screen):
    return factor_for(screen.width, screen.height)
