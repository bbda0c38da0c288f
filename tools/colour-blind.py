#!/usr/bin/env python3
"""Shows a screenshot as players with the common red-green colour blindnesses see it.

    python3 tools/colour-blind.py SHOT.png [OUT_PREFIX]

writes OUT_PREFIX-deuteranopia.png and OUT_PREFIX-protanopia.png (OUT_PREFIX defaults to the shot's
name without .png). The simulation is Machado, Oliveira and Fernandes (2009) at full severity,
applied in linear light. With --palette instead of a file it prints how far apart (CIE76 delta E)
the guidance colours stay from each other and from grass, road and sky for each kind of vision.
Plain Python, no packages: it reads and writes 8-bit RGB and RGBA PNGs itself.
"""
import struct
import sys
import zlib

MATRICES = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
}


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, kind):
    """An sRGB colour (0..1 each) as seen with `kind` of vision."""
    lin = [to_linear(c) for c in rgb]
    m = MATRICES[kind]
    return tuple(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filt, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def simulate_picture(path, prefix):
    width, height, channels, rows = read_png(path)
    for kind in ("deuteranopia", "protanopia"):
        cache, out = {}, []
        for line in rows:
            row = bytearray(width * 3)
            for x in range(width):
                px = bytes(line[x * channels:x * channels + 3])
                seen = cache.get(px)
                if seen is None:
                    s = simulate(tuple(v / 255 for v in px), kind)
                    seen = cache[px] = bytes(round(v * 255) for v in s)
                row[x * 3:x * 3 + 3] = seen
            out.append(row)
        write_png(f"{prefix}-{kind}.png", width, height, out)
        print(f"{prefix}-{kind}.png")


def palette():
    """The guidance colours, read from app/GuidePalette.h so there is one place that holds them."""
    import os
    import re
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "GuidePalette.h")
    found = re.findall(r"k(\w+)\{([0-9.]+)f, ([0-9.]+)f, ([0-9.]+)f", open(header).read())
    if not found:
        raise SystemExit(f"{header}: no colours found")
    return {name.lower(): (float(r), float(g), float(b)) for name, r, g, b in found}


# What the guidance is seen against in a driving screenshot.
GROUNDS = {
    "grass": (0.36, 0.52, 0.24),
    "road": (0.40, 0.40, 0.42),
    "sky": (0.58, 0.76, 0.94),
    "map": (0.16, 0.30, 0.18),
    "map road": (0.42, 0.44, 0.47),
}


def check_palette():
    PALETTE = palette()
    for kind in MATRICES:
        print(kind)
        names = list(PALETTE)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                print(f"  {a:>8} / {b:<8} {delta_e(simulate(PALETTE[a], kind), simulate(PALETTE[b], kind)):6.1f}")
            for g, c in GROUNDS.items():
                print(f"  {a:>8} / {g:<8} {delta_e(simulate(PALETTE[a], kind), simulate(c, kind)):6.1f}")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
    elif len(sys.argv) >= 2 and sys.argv[1] == "--palette":
        check_palette()
    elif len(sys.argv) >= 2:
        try:
            simulate_picture(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else sys.argv[1].removesuffix(".png"))
        except (OSError, ValueError) as e:
            raise SystemExit(f"colour-blind: {sys.argv[1]}: {e}")
    else:
        raise SystemExit(__doc__)
