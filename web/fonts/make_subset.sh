#!/bin/sh
# Redraws the page's two fonts from Liberation Sans (GPL 2 with its font exception, which
# lets a page embed it; the subsets keep that licence;
# Debian: fonts-liberation, python3-fonttools, python3-brotli), as WOFF2:
# the regular face with the letters the program shows (Basic Latin,
# Russian, « » №), the bold face with those of "Вы:" and "Ворос №" and digits.
# Commit the result; the build only copies it.
set -eu
here=$(dirname "$0")
source=/usr/share/fonts/truetype/liberation
subset() {
  python3 -m fontTools.subset "$source/LiberationSans-$1.ttf" --unicodes="$2" --flavor=woff2 \
    --layout-features=kern --no-hinting --desubroutinize --name-IDs=0,1,2,3,4,5,6,13,14 \
    --output-file="$here/$3"
}
subset Regular "U+0020-007E,U+00A0,U+00AB,U+00BB,U+0401,U+0410-044F,U+0451,U+2013,U+2014,U+2116" \
  livandra-sans-regular.woff2
subset Bold "U+0020,U+0030-003A,U+0412,U+043E,U+0440,U+0441,U+044B,U+2116" livandra-sans-bold.woff2
