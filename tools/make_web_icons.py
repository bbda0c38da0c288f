#!/usr/bin/env python3
"""Draws the web app's icons (web/icon-192.png, web/icon-512.png): a truck on the game's orange.

Plain Python (zlib only), so it runs anywhere; the PNGs are committed and a build never needs this.
    python3 tools/make_web_icons.py
"""
import math
import os
import struct
import zlib

ORANGE = (242, 140, 30)
DARK = (38, 42, 52)
GLASS = (150, 200, 235)
WHITE = (250, 250, 250)


def shade(x, y):
    """Colour at (x, y) in a 1x1 square, y down."""
    # A rounded square fills the icon (maskable: the truck stays inside the safe circle).
    colour = ORANGE
    # Trailer box.
    if 0.16 <= x <= 0.60 and 0.34 <= y <= 0.62:
        colour = WHITE if (0.19 <= x <= 0.57 and 0.37 <= y <= 0.59) else DARK
    # Cab.
    if 0.62 <= x <= 0.84 and 0.42 <= y <= 0.62:
        colour = DARK
    if 0.66 <= x <= 0.80 and 0.45 <= y <= 0.52:
        colour = GLASS
    # Chassis.
    if 0.14 <= x <= 0.86 and 0.60 <= y <= 0.66:
        colour = DARK
    # Wheels.
    for cx in (0.26, 0.42, 0.74):
        d = math.hypot(x - cx, y - 0.69)
        if d <= 0.065:
            colour = DARK if d > 0.03 else (200, 200, 200)
    return colour


def write_png(path, size):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            # Four samples a pixel smooth the edges.
            acc = [0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                c = shade((i + sx) / size, (j + sy) / size)
                acc = [a + b for a, b in zip(acc, c)]
            row += bytes(int(a / 4) for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")
    for s in (192, 512):
        write_png(os.path.join(here, f"icon-{s}.png"), s)
