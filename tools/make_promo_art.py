#!/usr/bin/env python3
"""Draws the sample cross-promotion art of assets/promo/ (our own games' icons and the promotion
picture) as PNG files, with the standard library only. Run it again after changing a game here."""
import math
import os
import struct
import sys
import zlib

# (feed line, background colour, body colour, what the icon shows)
GAMES = [
    ("com.haulroad.dumptruck_4", (236, 142, 32), (250, 220, 70), "dump"),
    ("com.haulroad.forklift_4", (52, 130, 200), (245, 245, 245), "fork"),
    ("com.haulroad.towtruck_4", (196, 52, 60), (40, 40, 48), "tow"),
    ("com.haulroad.kartrace_1", (70, 170, 90), (250, 250, 250), "kart"),
]
OWN = "com.haulroad.cargotruck_4"


def png(width, height, pixels):
    """pixels: list of rows of (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


class Canvas:
    def __init__(self, size, background):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]
        radius = size * 0.18
        for y in range(size):
            for x in range(size):
                # A rounded square with a soft vertical shade.
                dx = max(radius - x, 0, x - (size - 1 - radius))
                dy = max(radius - y, 0, y - (size - 1 - radius))
                if dx * dx + dy * dy <= radius * radius:
                    shade = 1.08 - 0.25 * y / size
                    self.px[y][x] = tuple(min(255, int(c * shade)) for c in background) + (255,)

    def rect(self, x0, y0, x1, y1, colour):
        s = self.size
        for y in range(max(0, int(y0 * s)), min(s, int(y1 * s))):
            for x in range(max(0, int(x0 * s)), min(s, int(x1 * s))):
                self.px[y][x] = colour + (255,)

    def circle(self, cx, cy, r, colour):
        s = self.size
        for y in range(int((cy - r) * s), int((cy + r) * s) + 1):
            for x in range(int((cx - r) * s), int((cx + r) * s) + 1):
                if 0 <= x < s and 0 <= y < s and (x / s - cx) ** 2 + (y / s - cy) ** 2 <= r * r:
                    self.px[y][x] = colour + (255,)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = int(self.size * math.hypot(x1 - x0, y1 - y0)) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)

    def encode(self):
        return png(self.size, self.size, self.px)


def wheels(c, xs, y=0.74, r=0.075):
    for x in xs:
        c.circle(x, y, r, (30, 30, 34))
        c.circle(x, y, r * 0.45, (170, 170, 176))


def draw(kind, background, body, size=128):
    c = Canvas(size, background)
    dark = (40, 40, 48)
    glass = (170, 215, 240)
    if kind in ("dump", "tow", "cargo"):
        c.rect(0.62, 0.36, 0.86, 0.68, body)  # cab
        c.rect(0.67, 0.41, 0.82, 0.52, glass)
    if kind == "dump":
        c.line(0.14, 0.58, 0.58, 0.34, 0.05, dark)  # tipped bed
        c.rect(0.14, 0.40, 0.58, 0.60, body)
        c.rect(0.14, 0.60, 0.86, 0.66, dark)
        wheels(c, (0.26, 0.46, 0.76))
    elif kind == "tow":
        c.rect(0.14, 0.56, 0.62, 0.66, dark)
        c.line(0.22, 0.58, 0.40, 0.30, 0.04, (250, 200, 40))  # boom
        c.line(0.40, 0.30, 0.36, 0.52, 0.02, (220, 220, 220))
        c.rect(0.30, 0.50, 0.40, 0.54, (220, 220, 220))
        wheels(c, (0.30, 0.74))
    elif kind == "fork":
        c.rect(0.30, 0.40, 0.62, 0.68, (250, 190, 40))  # body
        c.rect(0.36, 0.22, 0.40, 0.42, dark)  # roof posts
        c.rect(0.36, 0.22, 0.62, 0.25, dark)
        c.rect(0.66, 0.20, 0.70, 0.70, dark)  # mast
        c.rect(0.70, 0.64, 0.90, 0.68, dark)  # forks
        c.rect(0.72, 0.44, 0.90, 0.62, body)  # the pallet's load
        wheels(c, (0.38, 0.58), y=0.74, r=0.07)
    elif kind == "kart":
        c.rect(0.22, 0.56, 0.80, 0.64, body)
        c.rect(0.44, 0.42, 0.56, 0.56, dark)  # seat
        c.circle(0.52, 0.34, 0.07, (230, 60, 60))  # helmet
        wheels(c, (0.28, 0.74), y=0.68, r=0.08)
    elif kind == "cargo":
        c.rect(0.12, 0.34, 0.60, 0.64, body)
        c.rect(0.12, 0.64, 0.86, 0.68, dark)
        wheels(c, (0.24, 0.40, 0.76))
    return c


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "promo")
    os.makedirs(os.path.join(root, "games"), exist_ok=True)
    os.makedirs(os.path.join(root, "img_cp"), exist_ok=True)
    for line, background, body, kind in GAMES:
        with open(os.path.join(root, "games", line), "wb") as f:
            f.write(draw(kind, background, body).encode())
    with open(os.path.join(root, "img_cp", "256-android2.png"), "wb") as f:
        f.write(draw("cargo", (30, 60, 110), (236, 142, 32), size=256).encode())
    with open(os.path.join(root, "feed.txt"), "w", newline="\n") as f:
        f.write("\n".join([OWN] + [g[0] for g in GAMES]))  # no empty last line
    with open(os.path.join(root, "settings.txt"), "w") as f:
        f.write("4\n")


if __name__ == "__main__":
    main()
