"""Shared helpers of the sceneries: the walls, windows, doors and roofs that the buildings of
every theme are made of, and the ground covers. Buildings are built at a nominal size and a
level scales each to the box it stands in, so windows keep to storeys of about 3 m."""
import math

import numpy as np

import props as P


def wall_textures(style, seed):
    """(wall, metres per repeat) for a building style."""
    if style == "brick":
        return P.dirty(P.bricks(128, seed, "#c08a70", "#d8d0c2", rows=16, per_row=4, gap=0.07), seed, 0.15), 2.0
    if style == "plaster":
        img = P.ground(128, seed, "#e4dccb", blotch=0.12, speck=0.06, cells=4)
        return P.dirty(img, seed, 0.2), 3.0
    if style == "adobe":
        img = P.ground(128, seed, "#dcc49c", blotch=0.2, speck=0.1, cells=6, second="#c8ad82", patches=0.3)
        return P.dirty(img, seed, 0.15, "#8a6a44"), 3.0
    if style == "concrete":
        return P.dirty(P.concrete(128, seed, "#c4c2bc", slabs=2, stains=0.3), seed, 0.25), 3.0
    if style == "logs":
        img = P.planks(128, seed, "#a87c52", boards=8, gap=0.09, dark=0.5)
        return img, 2.4
    if style == "metal":
        return P.corrugated(128, seed, "#c8cacc", ribs=16, rust=0.3), 2.0
    raise ValueError("no building style " + style)


class Parts:
    """The materials one building uses, made once per model."""

    def __init__(self, b, style, seed, roof="#6e6a64"):
        wall, metres = wall_textures(style, seed)
        self.b = b
        self.wall = b.material("Wall", P.texture("Wall", wall), metres=metres)
        self.trim = b.material("Trim", P.texture("Trim", P.concrete(64, seed + 1, "#d8d4cc", stains=0.15), levels=32), metres=1.5)
        self.glass = b.material("Glass", None, colour="#3a4a5a", rough=0.15, metal=0.2)
        self.door = b.material("Door", P.texture("Door", P.planks(64, seed + 2, "#7a5638", boards=4, vertical=True), levels=32), metres=1.2)
        self.roof = b.material("Roof", P.texture("Roof", P.concrete(64, seed + 3, "#ffffff", slabs=2, stains=0.3), levels=32), colour=roof, metres=2.0)


def face_frame(side, w, d):
    """For a wall side ('-y' front, '+y', '-x', '+x'): its centre on the ground, its along and
    outward directions, and its length."""
    return {"-y": ((0, -d / 2), (1, 0), (0, -1), w), "+y": ((0, d / 2), (-1, 0), (0, 1), w),
            "-x": ((-w / 2, 0), (0, -1), (-1, 0), d), "+x": ((w / 2, 0), (0, 1), (1, 0), d)}[side]


def panel(b, side, w, d, along, z0, width, height, depth, mat, uv="auto", ends=True, top=True):
    """A flat box standing out of a wall: a window, a door, a sill; without its ends or top
    where they are too small to see."""
    (cx, cy), (ax, ay), (ox, oy), _ = face_frame(side, w, d)
    px, py = cx + ax * along, cy + ay * along
    hw = width / 2
    x0, x1 = sorted((px - ax * hw, px + ax * hw + ox * depth))
    y0, y1 = sorted((py - ay * hw, py + ay * hw + oy * depth))
    if ax == 0:
        x0, x1 = sorted((px, px + ox * depth))
    if ay == 0:
        y0, y1 = sorted((py, py + oy * depth))
    against = {"-y": "+y", "+y": "-y", "-x": "+x", "+x": "-x"}[side]  # the face on the wall never shows
    skip = ["bottom", against] + ([] if ends else (["-x", "+x"] if side in ("-y", "+y") else ["-y", "+y"])) + ([] if top else ["top"])
    return b.box((x0, y0, z0), (x1, y1, z0 + height), mat, uv=uv, skip=skip)


def windows(parts, w, d, storeys, storey, sides=("-y", "+y", "-x", "+x"), width=1.2, height=1.4, first=0, spacing=2.8,
            door_side="-y"):
    b = parts.b
    for side in sides:
        length = face_frame(side, w, d)[3]
        n = max(1, int(length // spacing))
        if side == door_side and first == 0 and n % 2 == 0:
            n += 1  # an odd count leaves the middle, the door's place, between windows
        for s in range(first, storeys):
            for i in range(n):
                along = (i - (n - 1) / 2) * (length / n)
                if s == 0 and side == door_side and abs(along) < 1.2:
                    continue  # the door's place
                z = s * storey + storey * 0.32
                panel(b, side, w, d, along, z - 0.12, width + 0.2, 0.12, 0.12, parts.trim, ends=False)
                panel(b, side, w, d, along, z, width, height, 0.03, parts.glass, uv=None, ends=False, top=False)


def door(parts, w, d, side="-y", width=1.3, height=2.3):
    panel(parts.b, side, w, d, 0, 0, width + 0.24, height + 0.12, 0.06, parts.trim)
    panel(parts.b, side, w, d, 0, 0, width, height, 0.1, parts.door, uv=(0, 0, 1, 1))


def flat_roof(parts, w, d, h, parapet=0.5):
    """Walls up to h, a roof slab just below the top, a parapet round it."""
    b = parts.b
    b.box((-w / 2, -d / 2, 0), (w / 2, d / 2, h - parapet), parts.wall, skip=("bottom", "top"))
    t = 0.25
    b.box((-w / 2 + t, -d / 2 + t, h - parapet - 0.05), (w / 2 - t, d / 2 - t, h - parapet), parts.roof, skip=("bottom",))
    for lo, hi in (((-w / 2, -d / 2), (w / 2, -d / 2 + t)), ((-w / 2, d / 2 - t), (w / 2, d / 2)),
                   ((-w / 2, -d / 2 + t), (-w / 2 + t, d / 2 - t)), ((w / 2 - t, -d / 2 + t), (w / 2, d / 2 - t))):
        b.box((lo[0], lo[1], h - parapet), (hi[0], hi[1], h - 0.1), parts.wall, skip=("bottom", "top"))
        b.box((lo[0] - 0.04, lo[1] - 0.04, h - 0.1), (hi[0] + 0.04, hi[1] + 0.04, h), parts.trim, skip=("bottom",))


def pitched_roof(parts, w, d, eaves, h, overhang=0.3):
    """Walls up to the eaves and a gabled roof over them whose ridge runs along y, its top at h."""
    b = parts.b
    b.box((-w / 2, -d / 2, 0), (w / 2, d / 2, eaves), parts.wall, skip=("bottom", "top"))
    # Gable ends.
    for y, flip in ((-d / 2, False), (d / 2, True)):
        pts = [(-w / 2, y, eaves), (w / 2, y, eaves), (0, y, h - 0.15)]
        b.poly(list(reversed(pts)) if flip else pts, parts.wall)
    o = overhang
    y0, y1 = -d / 2 - o, d / 2 + o
    slope = [((-w / 2 - o, eaves - 0.15), (0, h)), ((0, h), (w / 2 + o, eaves - 0.15))]
    for (xa, za), (xb, zb) in slope:
        top = [(xa, y0, za), (xb, y0, zb), (xb, y1, zb), (xa, y1, za)]
        b.poly(top, parts.roof)
        under = [(xa, y1, za - 0.1), (xb, y1, zb - 0.1), (xb, y0, zb - 0.1), (xa, y0, za - 0.1)]
        b.poly(under, parts.roof)
    # The roof's thickness at its edges.
    for y, flip in ((y0, False), (y1, True)):
        for (xa, za), (xb, zb) in slope:
            q = [(xa, y, za - 0.1), (xb, y, zb - 0.1), (xb, y, zb), (xa, y, za)]
            b.poly(list(reversed(q)) if flip else q, parts.roof)
