"""Ground covers, roads and water. Each ground is a 32 m square tile (one texture repeat every
4 m) that a level lays side by side over its ground box and tints to its theme's colour: `GroundEarth`
(the town's packed earth and gravel), `GroundSand` (desert ripples), `GroundSnow`, `GroundGrass`
(the forest), `GroundPaving` (the dock's concrete slabs) and `GroundCobbles` (the night streets).
`Road`: 5 m of asphalt across and 12 m along with a dashed centre line; `Water`: a 40 m square of
harbour water. Textures are light so that a level's tint gives the colour. Top at y = 0."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402

S = 256


def earth():
    img = P.ground(S, 401, "#f0e8dc", blotch=0.12, speck=0.16, cells=4, second="#d8ccb8", patches=0.35)
    pebbles = P.grain(S, 402) > 0.985
    img[pebbles] *= 0.75
    return img


def sand():
    y, x = np.mgrid[0:S, 0:S] / S
    warp = P.fbm(S, 411, 2, 3)
    ripple = np.sin((y * 14 + warp * 3) * 2 * np.pi) * 0.03
    return P.ground(S, 412, "#e4e0da", blotch=0.08, speck=0.08, cells=3) * (1 + ripple[..., None])


def snow():
    img = P.ground(S, 421, "#fbfcff", blotch=0.05, speck=0.04, cells=3)
    drift = P.fbm(S, 422, 2, 3)
    return img * (0.95 + 0.05 * drift[..., None]) * np.array([0.97, 0.985, 1.0])


def grass():
    img = P.ground(S, 431, "#d4d8c8", blotch=0.16, speck=0.3, cells=4, second="#c8bca4", patches=0.3)
    blades = P.noise(S, (96, 24), 433) - 0.5
    return np.clip(img * (1 + blades[..., None] * 0.2), 0, 1)


def paving():
    return P.concrete(S, 441, "#eeeeea", slabs=4, stains=0.18)


def cobbles():
    # Rows of small set stones, each its own shade, joints dark.
    rows, per = 16, 16
    img = P.bricks(S, 451, "#e4e4e8", "#9a9aa2", rows=rows, per_row=per, gap=0.1)
    return P.dirty(img, 451, 0.1, "#505058")


def tile(name, pixels, seed):
    P.start()
    b = P.Builder(name)
    m = b.material("Ground", P.texture(name, pixels, levels=24), metres=4.0, rough=0.95)
    b.poly([(-16, -16, 0), (16, -16, 0), (16, 16, 0), (-16, 16, 0)], m)
    b.finish()
    P.export(name, budget=10)


def road():
    P.start()
    b = P.Builder("Road")
    img = P.concrete(128, 461, "#d4d4d0", stains=0.3)
    y, x = np.mgrid[0:128, 0:128] / 128
    img[(np.abs(x - 0.5) < 0.015) & (((y * 2) % 1) < 0.5)] = P.rgb("#f4f0dc")
    img[(x < 0.04) | (x > 0.96)] *= 0.8
    m = b.material("Road", P.texture("Road", img), rough=0.9)
    f = b.poly([(-2.5, -6, 0), (2.5, -6, 0), (2.5, 6, 0), (-2.5, 6, 0)], m, uv=(0, 0, 1, 2.4))
    b.finish()
    P.export("Road", budget=10)


def water():
    P.start()
    b = P.Builder("Water")
    y, x = np.mgrid[0:128, 0:128] / 128
    n = P.fbm(128, 471, 4, 4)
    waves = np.sin((x * 6 + n * 2) * 2 * np.pi) * np.sin((y * 5 + n) * 2 * np.pi)
    img = P.shade("#2f6f9a", waves * 0.12 + (n - 0.5) * 0.3)
    m = b.material("Water", P.texture("Water", img), metres=5.0, rough=0.15, metal=0.1)
    b.poly([(-20, -20, 0), (20, -20, 0), (20, 20, 0), (-20, 20, 0)], m)
    b.finish()
    P.export("Water", budget=10)


for k, (name, paint) in enumerate((("GroundEarth", earth), ("GroundSand", sand), ("GroundSnow", snow),
                                   ("GroundGrass", grass), ("GroundPaving", paving), ("GroundCobbles", cobbles))):
    tile(name, paint(), k)
road()
water()
