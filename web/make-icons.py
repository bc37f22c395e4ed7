#!/usr/bin/env python3
"""Draws the web app's home-screen icons: a ridge line under a crosshair on a night-blue sky.

    python3 web/make-icons.py OUTDIR      writes OUTDIR/icon-192.png and OUTDIR/icon-512.png
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x + 0.5, y + 0.5, size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


# The ridge: peaks as (x, y) in shares of the icon, joined by straight slopes.
RIDGE = [(0.0, 0.78), (0.18, 0.62), (0.3, 0.7), (0.5, 0.5), (0.64, 0.63), (0.78, 0.56), (1.0, 0.74)]


def ridge_height(u):
    for (x0, y0), (x1, y1) in zip(RIDGE, RIDGE[1:]):
        if x0 <= u <= x1:
            return y0 + (y1 - y0) * (u - x0) / (x1 - x0)
    return RIDGE[-1][1]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def pixel(x, y, size):
    u, v = x / size, y / size
    sky = mix((0x22, 0x33, 0x48), (0x0d, 0x13, 0x1c), v)
    # Ground below the ridge, its edge smoothed over a pixel.
    edge = (v - ridge_height(u)) * size
    colour = mix(sky, (0xe0, 0xa0, 0x30), edge + 0.5)
    colour = mix(colour, (0x9a, 0x62, 0x1c), (v - ridge_height(u) - 0.12) * 6)
    # The crosshair: a ring and four ticks, in off-white.
    cx, cy, r, w = 0.5, 0.34, 0.15, 0.022
    d = math.hypot(u - cx, v - cy)
    ring = 1 - (abs(d - r) - w / 2) * size
    ticks = 0.0
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        along = (u - cx) * dx + (v - cy) * dy
        across = abs((u - cx) * dy - (v - cy) * dx)
        if r * 0.45 <= along <= r * 1.45:
            ticks = max(ticks, 1 - (across - w / 2) * size)
    colour = mix(colour, (0xf2, 0xee, 0xe4), max(ring, ticks))
    return bytes(int(round(c)) for c in colour)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        png(out / f"icon-{size}.png", size, pixel)


if __name__ == "__main__":
    main()
