#!/usr/bin/python3
"""Draws the menu icons of the program: the scalable SVG and the PNGs of the
sizes a menu asks for, all into packaging/icons/hicolor/ (commit the result).

The design is the window icon's (resources/icon.xpm): two square links chained
together, the upper-left one blue, the lower-right one red, each a dark square
ring with a brighter band inside it; the blue link passes over the red one at
the top-right crossing and under it at the bottom-left crossing; the rest is
transparent.

The scalable icon is drawn on the window icon's own 32-unit grid, so at 32,
64, 128 and 256 pixels every edge falls on a pixel boundary; the 32-pixel PNG
is checked to be the window icon pixel for pixel. The sizes that are no whole
multiple of 32 (16, 22, 24, 48) get their own geometry, snapped to whole
pixels, so that they stay sharp instead of being a blurred scale-down.

Needs rsvg-convert (librsvg2-bin) and Pillow (python3-pil).
Run: packaging/icons/render.py
"""

import pathlib
import re
import subprocess
import sys
import tempfile

from PIL import Image

APP_ID = "org.livandra.Livandra"
HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
OUT = HERE / "hicolor"

BLUE_EDGE, BLUE = "#000080", "#0000ff"
RED_EDGE, RED = "#800000", "#ff0000"

# Geometry in pixels of the drawing grid: margin to the top-left corner, side
# of a link, offset of the red link from the blue one, width of a link's
# band, width of the dark edge on either side of that band.
DESIGN_32 = dict(grid=32, margin=1, side=20, offset=10, band=4, edge=1)
SNAPPED = {
    16: dict(grid=16, margin=1, side=10, offset=4, band=3, edge=1),
    22: dict(grid=22, margin=1, side=14, offset=6, band=3, edge=1),
    24: dict(grid=24, margin=1, side=15, offset=7, band=3, edge=1),
    48: dict(grid=48, margin=1, side=30, offset=16, band=6, edge=1),
}
SCALED = (32, 64, 128, 256)  # drawn from the 32-unit design


def ring(x, y, side, inset):
    """A square ring path: the square at (x, y) of the given side with the
    square `inset` inside it cut out."""
    a, b = x + inset, x + side - inset
    return f"M{x} {y}H{x + side}V{y + side}H{x}Z M{a} {a - x + y}V{b - x + y}H{b}V{a - x + y}Z"


def link(x, y, g, edge_colour, colour):
    side, band, edge = g["side"], g["band"], g["edge"]
    return (f'<path fill="{edge_colour}" fill-rule="evenodd" d="{ring(x, y, side, band)}"/>\n'
            f'  <path fill="{colour}" fill-rule="evenodd" '
            f'd="{ring(x + edge, y + edge, side - 2 * edge, band - 2 * edge)}"/>')


def svg(g):
    m, side, off, band, edge = g["margin"], g["side"], g["offset"], g["band"], g["edge"]
    n = g["grid"]
    red = m + off
    # Where the red link's left side crosses the blue link's lower side, the
    # red band is drawn again over the blue one. Plain paths and rectangles
    # only, no <use> and no clipping, so every icon renderer draws it.
    top = m + side - band
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Two square links chained together: the upper-left one blue, the
     lower-right one red. The blue link passes over the red one at the
     top-right crossing and under it at the bottom-left crossing.
     Drawn by render.py beside the PNGs; edit that, not this. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" viewBox="0 0 {n} {n}">
  {link(red, red, g, RED_EDGE, RED)}
  {link(m, m, g, BLUE_EDGE, BLUE)}
  <rect fill="{RED_EDGE}" x="{red}" y="{top}" width="{band}" height="{band}"/>
  <rect fill="{RED}" x="{red + edge}" y="{top}" width="{band - 2 * edge}" height="{band}"/>
</svg>
"""


def render(svg_path, size, png_path):
    png_path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                    "--output", str(png_path), str(svg_path)], check=True)


def window_icon():
    """The window icon as a list of rows of RGBA tuples."""
    text = (REPO / "resources" / "icon.xpm").read_text()
    strings = re.findall(r'"([^"]*)"', text)
    width, height, colours, _ = (int(v) for v in strings[0].split())
    palette = {}
    for entry in strings[1:1 + colours]:
        value = entry[1:].split()[-1]
        palette[entry[0]] = (0, 0, 0, 0) if value == "None" else (
            int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[c] for c in row[:width]] for row in rows]


def same_as_window_icon(png_path):
    image = Image.open(png_path).convert("RGBA")
    want = window_icon()
    for y, row in enumerate(want):
        for x, expected in enumerate(row):
            got = image.getpixel((x, y))
            if (got[3] == 0 and expected[3] == 0) or got == expected:
                continue
            print(f"{png_path}: pixel {x},{y} is {got}, the window icon has {expected}",
                  file=sys.stderr)
            return False
    return True


def main():
    scalable = OUT / "scalable" / "apps" / f"{APP_ID}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(svg(DESIGN_32))

    for size in SCALED:
        render(scalable, size, OUT / f"{size}x{size}" / "apps" / f"{APP_ID}.png")
    with tempfile.TemporaryDirectory() as tmp:
        for size, geometry in SNAPPED.items():
            drawing = pathlib.Path(tmp) / f"{size}.svg"
            drawing.write_text(svg(geometry))
            render(drawing, size, OUT / f"{size}x{size}" / "apps" / f"{APP_ID}.png")

    if not same_as_window_icon(OUT / "32x32" / "apps" / f"{APP_ID}.png"):
        sys.exit("the 32-pixel menu icon is not the window icon")


if __name__ == "__main__":
    main()
