"""The program starts as a real window and closes like a window manager
would close it.

Runs without any D-Bus session, as on a bare X display: the program must not
need one. It checks the window as a window manager sees it (title, place,
size, hints, icon), that it is really drawn (the pale background picture and
dark text, not a flat fill), and that the close request ends the program
with exit code 0. A missing platform plugin, font, picture or library shows
up here.

    x_session.sh -- python3 test_start_and_close.py PROGRAM OUT_DIR
"""

import re
import statistics
import subprocess
import sys

import desktop
from desktop import TITLE, X11, Program, check, check_equal, wait_until

# _MOTIF_WM_HINTS: which functions and decorations a window manager offers.
MWM_HINTS_FUNCTIONS = 1
MWM_HINTS_DECORATIONS = 2
MWM_FUNC_MAXIMIZE = 0x10
MWM_FUNC_MINIMIZE = 0x08
MWM_FUNC_CLOSE = 0x20
MWM_DECOR_MAXIMIZE = 0x40
MWM_DECOR_MINIMIZE = 0x20
MWM_DECOR_TITLE = 0x08


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def dark_pixels(picture, left, top, right, bottom):
    return sum(1 for rgb in picture.region(left, top, right, bottom) if luminance(rgb) < 100)


def background_verdict(picture):
    """Why the free part of the picture area does not look like the pale
    photograph, or None if it does. Introduction state: nothing but the
    picture lies in x 20..205, y 62..215."""
    pixels = list(picture.region(20, 62, 205, 215))
    levels = [luminance(p) for p in pixels]
    distinct = len(set(pixels))
    mean = statistics.fmean(levels)
    spread = statistics.pstdev(levels)
    dark_share = sum(1 for v in levels if v < 170) / len(levels)
    if distinct < 12 or spread < 2.0:
        return f"a flat fill ({distinct} distinct colours, spread {spread:.1f})"
    if mean < 200 or dark_share > 0.01:
        return f"not pale (mean luminance {mean:.0f}, {dark_share:.1%} darker than 170)"
    return None


def text_verdict(picture):
    """Why the introduction (three lines from 16,16, 13 px apart) and the
    caption of "Старт" do not look drawn, or None."""
    lines = [dark_pixels(picture, 16, top, 250, top + 13) for top in (16, 29, 42)]
    if min(lines) < 40:
        return f"too few dark text pixels per introduction line: {lines}"
    button = dark_pixels(picture, 212 + 8, 152 + 4, 212 + 67, 152 + 21)
    if button < 20:
        return f"too few dark pixels for the caption of 'Старт': {button}"
    return None


def xwininfo(window):
    done = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True, timeout=20)
    check(done.returncode == 0, f"xwininfo failed: {done.stderr}")
    fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(.*)$", done.stdout, re.MULTILINE))
    return fields


def check_icon(x, window):
    """_NET_WM_ICON holds a 32x32 picture: two square outlines, a blue one
    and a red one, on a transparent background."""
    values = x.cardinals(window, "_NET_WM_ICON")
    check(len(values) > 2, "the window has no icon (_NET_WM_ICON)")
    icons = {}
    at = 0
    while at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        icons[(width, height)] = values[at + 2:at + 2 + width * height]
        at += 2 + width * height
    check((32, 32) in icons, f"no 32x32 icon among {sorted(icons)}")
    argb = icons[(32, 32)]
    transparent = sum(1 for v in argb if (v >> 24) & 0xFF == 0)
    opaque = [v for v in argb if (v >> 24) & 0xFF == 0xFF]
    blue = sum(1 for v in opaque if (v & 0xFF) > 2 * ((v >> 16) & 0xFF) + 40)
    red = sum(1 for v in opaque if ((v >> 16) & 0xFF) > 2 * (v & 0xFF) + 40)
    check(transparent > 200, f"the icon's background is not transparent ({transparent} clear pixels)")
    check(blue > 30 and red > 30, f"the icon should show a blue and a red outline ({blue} blue, {red} red)")


def scenario_close_by_window_manager(program, out_dir):
    app = Program(program, "ru_RU.UTF-8", out_dir)
    x = X11()
    windows = wait_until(lambda: x.windows_of(app.pid, TITLE), 20,
                         f"a mapped top-level window titled {TITLE!r} (_NET_WM_NAME)")
    check_equal(len(windows), 1, "mapped windows titled like the program")
    main = windows[0]
    check(app.alive(), "the program ended at start")

    info = xwininfo(main)
    check_equal(info.get("Map State"), "IsViewable", "map state")
    check_equal((info.get("Width"), info.get("Height")), ("294", "220"), "client area (xwininfo)")
    check_equal((info.get("Absolute upper-left X"), info.get("Absolute upper-left Y")), ("465", "311"),
                "position on the screen (xwininfo)")
    check_equal(x.geometry(main), (*desktop.MAIN_POSITION, *desktop.MAIN_CLIENT_SIZE), "geometry (Xlib)")

    hints = x.cardinals(main, "_MOTIF_WM_HINTS")
    check(len(hints) >= 3, f"no _MOTIF_WM_HINTS: a window manager would offer a maximise button ({hints})")
    flags, functions, decorations = hints[:3]
    if flags & MWM_HINTS_FUNCTIONS:
        check(not functions & MWM_FUNC_MAXIMIZE, f"the window offers maximising (functions {functions:#x})")
        check(functions & MWM_FUNC_MINIMIZE and functions & MWM_FUNC_CLOSE,
              f"the window should offer minimising and closing (functions {functions:#x})")
    check(flags & MWM_HINTS_DECORATIONS, f"no decoration hints: a maximise button would be shown ({flags:#x})")
    check(not decorations & MWM_DECOR_MAXIMIZE, f"a maximise button is asked for ({decorations:#x})")
    check(decorations & MWM_DECOR_MINIMIZE and decorations & MWM_DECOR_TITLE,
          f"title bar and minimise button are not asked for ({decorations:#x})")
    check_icon(x, main)

    # Drawing follows mapping; look until the window shows what it should.
    seen = {}

    def drawn():
        picture = x.picture(main)
        seen["picture"] = picture
        seen["why"] = background_verdict(picture) or text_verdict(picture)
        return seen["why"] is None

    try:
        wait_until(drawn, 15, "the window to show the background picture and the introduction",
                   detail=lambda: seen.get("why"))
    finally:
        if "picture" in seen:
            seen["picture"].save_png(f"{out_dir}/start.png")
    # The area right of the scaled picture (294 px wide client, picture
    # 300x225 fitted to 220 px high: 293 px wide) is plain button face.
    edge = seen["picture"].pixel(293, 100)
    check(max(edge) - min(edge) <= 8 and min(edge) > 150,
          f"the strip beside the picture should be the plain button face, is {edge}")

    x.request_close(main)
    check_equal(app.wait_exit(15), 0, "exit code after the window manager's close request")
    check_equal(x.windows_of(app.pid), [], "windows left after the program ended")


if __name__ == "__main__":
    sys.exit(desktop.run_scenarios({"close_by_window_manager": scenario_close_by_window_manager},
                                   sys.argv[1:]))
