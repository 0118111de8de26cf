#!/usr/bin/python3
"""Packs the program's menu icons, drawn once in packaging/icons/hicolor/,
into one Windows icon file with the sizes Windows asks for (16, 32, 48 and
256 pixels). Each image is stored as the PNG it is; Windows reads PNG icon
images since Vista.

    make_icon.py <hicolor directory> <output.ico>
"""

import pathlib
import struct
import sys

SIZES = (16, 32, 48, 256)
NAME = "org.livandra.Livandra.png"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(hicolor, output):
    images = []
    for size in SIZES:
        path = pathlib.Path(hicolor) / f"{size}x{size}" / "apps" / NAME
        data = path.read_bytes()
        if png_size(data) != (size, size):
            raise ValueError(f"{path} is not {size}x{size}")
        images.append((size, data))

    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 = icon, count
    directory = b""
    offset = len(header) + 16 * len(images)
    for size, data in images:
        side = 0 if size == 256 else size  # 0 stands for 256
        # width, height, colours, reserved, planes, bits per pixel, bytes, offset
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    pathlib.Path(output).write_bytes(header + directory + b"".join(data for _, data in images))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
