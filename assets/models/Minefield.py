"""The kill zone's minefield, live and spent, and its detonator.

`Minefield`: a 3.2 m square of dug earth fenced with hazard tape on pegs, six mines with bright
pressure caps half in the ground, a red warning sign and the wire to the detonator (3 m to the
zone's right). `MinefieldSpent`: the same square after it has gone off: a black scorched crater,
mine fragments, the pegs knocked askew and the sign down. `Detonator`: the plunger box (0.8 x
0.6 x 0.6 m) with its T handle. `DetonatorLamp`: the beacon on its lid, an amber dome in a wire
cage on a black foot, shown while the field is armed. Base at the origin. The
game's +x is the model's -x (the loader mirrors once), so the wire runs towards -x here."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402

S = 128
MINES = [(-0.8, 0.7), (0.8, -0.6), (0.1, 0.1), (-0.3, -0.9), (0.9, 0.8), (-1.0, -0.2)]
PEGS = [(x, y) for x in (-1.5, 0, 1.5) for y in (-1.5, 1.5)] + [(-1.5, 0), (1.5, 0)]


def earth(seed, scorched):
    img = P.ground(S, seed, "#7a6244", blotch=0.3, speck=0.25, cells=6, second="#5d4a34", patches=0.4)
    y, x = np.mgrid[0:S, 0:S] / S
    r = np.hypot(x - 0.5, y - 0.5)
    if scorched:
        burn = np.clip(1.3 - r * 2.6 + (P.fbm(S, seed + 9, 4, 4) - 0.5) * 0.8, 0, 1)
        img = P.mix(img, np.ones_like(img) * P.rgb("#1c1814"), burn)
        img[(r > 0.12) & (r < 0.16)] *= 0.6
    return img


def stripes_tex():
    return P.stripes(64, "#f2c230", "#1a1a1a", count=4)


def sign_tex():
    img = P.fill(64, "#d8261a")
    y, x = np.mgrid[0:64, 0:64] / 64
    # A white skull-like mark: a round head and crossed bars below.
    img[np.hypot(x - 0.5, y - 0.62) < 0.2] = P.rgb("#f4f0e6")
    img[np.hypot(x - 0.42, y - 0.62) < 0.06] = P.rgb("#1a1a1a")
    img[np.hypot(x - 0.58, y - 0.62) < 0.06] = P.rgb("#1a1a1a")
    img[(np.abs((x - 0.5) - (y - 0.25)) < 0.04) & (y < 0.4) & (y > 0.1)] = P.rgb("#f4f0e6")
    img[(np.abs((x - 0.5) + (y - 0.25)) < 0.04) & (y < 0.4) & (y > 0.1)] = P.rgb("#f4f0e6")
    img[(x < 0.05) | (x > 0.95) | (y < 0.05) | (y > 0.95)] = P.rgb("#f4f0e6")
    return img


def field(name, spent):
    P.start()
    b = P.Builder(name)
    dirt = b.material("Earth", P.texture("MineEarth" + ("Burnt" if spent else ""), earth(101, spent)), metres=3.2)
    tape = b.material("Tape", P.texture("HazardTape", stripes_tex()), metres=0.6)
    wood = b.material("Peg", P.texture("PegWood", P.planks(64, 102, "#8a6a44", boards=2), levels=32), metres=1.0)
    steel = b.material("Mine", P.texture("MineSteel", P.concrete(64, 103, "#4c5a34", stains=0.3), levels=32), metres=0.4, rough=0.5, metal=0.4)
    cap = b.material("Cap", None, colour="#e8421c", rough=0.4)
    board = b.material("Sign", P.texture("MineSign", sign_tex()), metres=0.5)
    wire = b.material("Wire", None, colour="#141414")
    b.box((-1.6, -1.6, 0.0), (1.6, 1.6, 0.03), dirt, uv=(0, 0, 1, 1), skip=("bottom",))
    rng = np.random.default_rng(104)
    if not spent:
        for x, y in MINES:
            b.lathe([(0.0, 0.02), (0.2, 0.02), (0.2, 0.08), (0.16, 0.12), (0.0, 0.12)], steel, segments=8, uv="auto", centre=(x, y))
            b.lathe([(0.07, 0.12), (0.07, 0.16), (0.0, 0.17)], cap, segments=6, uv="auto", centre=(x, y))
        for (x0, y0), (x1, y1) in (((-1.5, -1.5), (1.5, -1.5)), ((1.5, -1.5), (1.5, 1.5)), ((1.5, 1.5), (-1.5, 1.5)), ((-1.5, 1.5), (-1.5, -1.5))):
            # Tape between pegs: a thin band both ways round so it shows from either side.
            length = math.hypot(x1 - x0, y1 - y0)
            for flip in (False, True):
                band = b.box((-length / 2, -0.004, 0.4), (length / 2, 0.004, 0.47), tape, skip=("top", "bottom"))
                b.turn(band, math.degrees(math.atan2(y1 - y0, x1 - x0)) + (180 if flip else 0))
                b.move(band, ((x0 + x1) / 2, (y0 + y1) / 2, 0))
        for x, y in PEGS:
            b.box((x - 0.03, y - 0.03, 0), (x + 0.03, y + 0.03, 0.5), wood)
        post = b.box((1.67, 1.67, 0), (1.73, 1.73, 1.1), wood)
        sign = b.box((1.45, 1.68, 0.75), (1.95, 1.72, 1.25), board, uv=(0, 0, 1, 1))
        b.turn(post + sign, 45, (1.7, 1.7, 0))
    else:
        for x, y in MINES[:4]:
            for k in range(3):
                shard = b.box((-0.08, -0.04, 0.03), (0.08, 0.04, 0.06), steel)
                b.turn(shard, rng.uniform(0, 180))
                b.move(shard, (x * 1.5 + rng.uniform(-0.4, 0.4), y * 1.5 + rng.uniform(-0.4, 0.4), 0))
        for x, y in PEGS[:5]:
            peg = b.box((x - 0.03, y - 0.03, 0), (x + 0.03, y + 0.03, 0.5), wood)
            b.turn(peg, rng.uniform(25, 70), (x, y, 0), "X" if abs(y) > abs(x) else "Y")
        fallen = b.box((1.45, 1.68, 0.03), (1.95, 2.18, 0.07), board, uv=(0, 0, 1, 1))
        b.turn(fallen, 30, (1.7, 1.7, 0))
    # The wire to the detonator at the game's (3.2, -0.5): here (-3.2, 0.5).
    b.box((-2.9, 0.47, 0.0), (-1.3, 0.53, 0.04), wire)
    b.finish()
    P.export(name, budget=700)


def detonator():
    P.start()
    b = P.Builder("Detonator")
    body = b.material("Body", P.texture("DetonatorPaint", P.dirty(P.concrete(64, 105, "#b0281c", stains=0.2), 105, 0.2), levels=32), metres=0.8, rough=0.5)
    dark = b.material("Handle", None, colour="#2a2a2a", rough=0.4, metal=0.5)
    b.box((-0.4, -0.3, 0), (0.4, 0.3, 0.6), body)
    b.box((-0.42, -0.32, 0.54), (0.42, 0.32, 0.6), dark)
    b.cylinder((0, 0, 0.6), 0.04, 0.38, dark, segments=6)
    b.box((-0.3, -0.04, 0.96), (0.3, 0.04, 1.04), dark)
    b.finish()
    P.export("Detonator", budget=150)


def detonator_lamp():
    P.start()
    b = P.Builder("DetonatorLamp")
    foot = b.material("Foot", None, colour="#1e1e1e", rough=0.5, metal=0.4)
    lens = b.material("Lens", None, colour="#ffb424", rough=0.15)
    b.cylinder((0, 0, 0), 0.075, 0.035, foot, segments=10)
    b.lathe([(0.06, 0.035), (0.066, 0.075), (0.058, 0.115), (0.034, 0.148), (0.0, 0.158)], lens, segments=10)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        x, y = 0.07 * math.cos(a), 0.07 * math.sin(a)
        b.box((x - 0.006, y - 0.006, 0.035), (x + 0.006, y + 0.006, 0.13), foot)
    b.cylinder((0, 0, 0.128), 0.072, 0.01, foot, segments=10, smooth=False)
    b.finish()
    P.export("DetonatorLamp", budget=200)


field("Minefield", False)
field("MinefieldSpent", True)
detonator()
detonator_lamp()
