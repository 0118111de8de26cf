#!/bin/sh
# Redraws the page's two fonts from Liberation Sans (GPL 2 with its font exception, which
# lets a page embed it; the subsets keep that licence;
# Debian: fonts-liberation, python3-fonttools, python3-brotli), as WOFF2:
# the regular face with the letters the program shows (Basic Latin,
# Russian, « » №), the bold face with those of "Вы:" and "Ворос №" and digits.
# Commit the result; the build only copies it.
#
# The glyphs keep no hinting instructions, but each font keeps a two-instruction
# control-value program (dropout control). WebKitGTK, at one device pixel per
# CSS pixel, sets text on whole pixels and takes each glyph's advance from
# FreeType's hinter; FreeType sends a font with no instructions at all to its
# autohinter, which widens glyphs ("а" at 11 px: 6.12 -> 7 px) and so set the
# instruction line 256.3 px wide against 246.9 px in Chromium and Firefox.
# With the program, FreeType takes the font for hinted TrueType, and its own
# interpreter, which has no glyph instructions to run, rounds each advance to
# the nearest pixel only (248.3 px). Chromium and Firefox draw them as before.
set -eu
here=$(dirname "$0")
source=/usr/share/fonts/truetype/liberation
subset() {
  /usr/bin/python3 -m fontTools.subset "$source/LiberationSans-$1.ttf" --unicodes="$2" --flavor=woff2 \
    --layout-features=kern --no-hinting --desubroutinize --name-IDs=0,1,2,3,4,5,6,13,14 \
    --output-file="$here/$3"
  /usr/bin/python3 - "$here/$3" <<'EOF'
import sys
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram
font = TTFont(sys.argv[1])
prep = newTable("prep")
prep.program = ttProgram.Program()
# Dropout control on at every size, in the smart mode (SCANTYPE 4).
prep.program.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
font["prep"] = prep
font.save(sys.argv[1])
EOF
}
subset Regular "U+0020-007E,U+00A0,U+00AB,U+00BB,U+0401,U+0410-044F,U+0451,U+2013,U+2014,U+2116" \
  livandra-sans-regular.woff2
subset Bold "U+0020,U+0030-003A,U+0412,U+043E,U+0440,U+0441,U+044B,U+2116" livandra-sans-bold.woff2
