#!/usr/bin/env python3
"""Draws the HUD's and screens' small sprites (coin, enemy mark, health cross, coin burst, the
crosshair and its colour over an enemy, the reload ring, the helmet) as PNG
files next to this script. Run it again after changing a shape; the output is deterministic."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, size, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1, sampled 4x4 per pixel for smooth edges."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    u = (x + (sx + 0.5) / 4) / size
                    v = (y + (sy + 0.5) / 4) / size
                    r, g, b, a = pixel(u, v)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 16
            if a > 0:
                rgb = [c / acc[3] for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            rows.extend(int(round(max(0, min(1, c)) * 255)) for c in rgb + [a])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


NONE = (0, 0, 0, 0)


def coin(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    if d > 0.47:
        return NONE
    if d > 0.40:
        return (0.80, 0.52, 0.08, 1)
    if d > 0.30 and d < 0.34:
        return (0.86, 0.60, 0.10, 1)
    shine = 0.12 * max(0.0, 1 - math.hypot(u - 0.38, v - 0.36) / 0.25)
    return (1.0, 0.80 + shine, 0.22 + shine, 1)


def enemy(u, v):
    head = math.hypot(u - 0.5, v - 0.34) < 0.2
    shoulders = v > 0.58 and v < 0.92 and math.hypot((u - 0.5) / 0.4, (v - 0.92) / 0.34) < 1
    if head or shoulders:
        return (0.92, 0.28, 0.24, 1)
    return NONE


def health(u, v):
    bar = 0.16
    if (abs(u - 0.5) < bar and abs(v - 0.5) < 0.4) or (abs(v - 0.5) < bar and abs(u - 0.5) < 0.4):
        return (0.32, 0.86, 0.40, 1)
    return NONE


def burst(u, v):
    dx, dy = u - 0.5, v - 0.5
    d = math.hypot(dx, dy)
    if d > 0.5:
        return NONE
    rays = 0.5 + 0.5 * math.cos(math.atan2(dy, dx) * 12)
    glow = max(0.0, 1 - d / 0.5)
    a = min(1.0, glow * glow * (0.55 + 0.45 * rays) * 1.4)
    return (1.0, 0.86, 0.35, a)


def crosshair(colour):
    """Four ticks round an open centre, so that a small far target stays visible inside it; a
    dark rim keeps the ticks readable on a bright sky."""
    def pixel(u, v):
        dx, dy = abs(u - 0.5), abs(v - 0.5)
        along, across = max(dx, dy), min(dx, dy)
        if 0.16 < along < 0.46 and across < 0.045:
            return colour
        if 0.13 < along < 0.49 and across < 0.075:
            return (0.05, 0.05, 0.05, 0.7)
        return NONE
    return pixel


def ring(u, v):
    """A white band round an open middle: the reload ring, tinted and filled part-way by the HUD,
    so the crosshair inside it stays clear."""
    d = math.hypot(u - 0.5, v - 0.5)
    if 0.40 < d < 0.48:
        return (1, 1, 1, 1)
    return NONE


def helmet(u, v):
    """A helmet seen from the side: a dome on a brim, for the helmet-and-shield bar."""
    dome = v < 0.66 and math.hypot((u - 0.5) / 0.40, (v - 0.66) / 0.46) < 1
    brim = 0.62 < v < 0.76 and 0.06 < u < 0.94
    strap = 0.74 < v < 0.86 and abs(u - 0.62) < 0.06
    if dome or brim or strap:
        return (0.90, 0.85, 0.66, 1)
    return NONE


if __name__ == "__main__":
    write_png("coin", 64, coin)
    write_png("enemy", 64, enemy)
    write_png("health", 64, health)
    write_png("burst", 128, burst)
    write_png("crosshair", 40, crosshair((0.96, 0.96, 0.92, 1)))
    write_png("crosshair-enemy", 40, crosshair((1.0, 0.22, 0.18, 1)))
    write_png("ring", 128, ring)
    write_png("helmet", 64, helmet)
