"""Trees of the sceneries: `PineTree` (snow and forest, about 7 m), `PineTreeSnow` (snow on its
boughs), `PalmTree` (the dock, about 6 m) and `DryTree` (the desert: a bare, crooked tree).
Closed low-poly shapes, no see-through leaves. Base at the origin."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402
from mathutils import Vector  # noqa: E402

import props as P  # noqa: E402


def bark(seed, colour):
    return P.texture("Bark", P.planks(64, seed, colour, boards=6, vertical=True, gap=0.05, dark=0.25), levels=32)


def pine(name, snowy):
    P.start()
    b = P.Builder(name)
    trunk = b.material("Bark", bark(81, "#6a4a32"), metres=1.0)
    needles = b.material("Leaves", P.texture("Needles", P.ground(64, 82, "#3f6a3a", blotch=0.3, speck=0.25), levels=32), metres=2.0)
    snow = b.material("Snow", P.texture("SnowCap", P.ground(64, 83, "#f2f5fa", blotch=0.06, speck=0.05), levels=32), metres=2.0) if snowy else None
    b.cylinder((0, 0, 0), 0.22, 2.0, trunk, segments=6)
    for k, (r, z0, h) in enumerate(((2.0, 1.2, 2.6), (1.6, 2.6, 2.3), (1.15, 3.9, 2.1), (0.7, 5.1, 1.9))):
        b.lathe([(0.0, z0 - 0.25), (r, z0), (r * 0.3, z0 + h * 0.6), (0.0, z0 + h)], needles, segments=8, uv="auto", smooth=False)
        if snowy:
            b.lathe([(r * 0.36, z0 + h * 0.56), (r * 0.22, z0 + h * 0.72), (0.0, z0 + h + 0.02)], snow, segments=8, uv="auto", smooth=False, caps=False)
            b.lathe([(r * 1.01, z0 + 0.02), (r * 0.75, z0 + h * 0.17), (r * 0.74, z0 + h * 0.15)], snow, segments=8, uv="auto", smooth=False, caps=False)
    b.finish()
    P.export(name, budget=500)


def palm():
    P.start()
    b = P.Builder("PalmTree")
    trunk = b.material("Bark", bark(84, "#8a6e4c"), metres=0.6)
    leaf = b.material("Leaves", P.texture("Frond", P.planks(64, 85, "#4f7f34", boards=8, gap=0.08, dark=0.2), levels=32), metres=1.5)
    # A trunk that leans and curves: rings moved along a bend.
    pts = [Vector((0.5 * (t ** 2), 0, 6.0 * t)) for t in np.linspace(0, 1, 6)]
    prev = None
    for i, p in enumerate(pts):
        r = 0.24 - 0.08 * i / 5
        ring = [b.bm.verts.new(p + Vector((r * math.cos(a), r * math.sin(a), 0))) for a in np.linspace(0, 2 * math.pi, 7)[:-1]]
        if prev:
            faces = b._faces([(prev[j], prev[(j + 1) % 6], ring[(j + 1) % 6], ring[j]) for j in range(6)], trunk)
            b.project(faces)
        prev = ring
    top = pts[-1]
    # Fronds: long drooping leaves, each a thin folded blade (upper and lower faces).
    for k in range(7):
        a = 2 * math.pi * k / 7 + 0.3
        d = Vector((math.cos(a), math.sin(a), 0))
        side = Vector((-d.y, d.x, 0)) * 0.35
        spine = [top + d * s * 2.6 + Vector((0, 0, 0.6 * s - 1.7 * s * s)) for s in (0, 0.35, 0.7, 1.0)]
        faces = []
        for drop, flip in ((0.0, False), (0.04, True)):  # the blade's upper and lower faces
            rows = []
            for j, p in enumerate(spine):
                w = (0.2, 1.0, 0.75, 0.05)[j]
                q = p - Vector((0, 0, drop))
                rows.append((b.bm.verts.new(q - side * w), b.bm.verts.new(q + Vector((0, 0, 0.08))), b.bm.verts.new(q + side * w)))
            for r0, r1 in zip(rows, rows[1:]):
                quads = [(r0[0], r0[1], r1[1], r1[0]), (r0[1], r0[2], r1[2], r1[1])]
                faces += b._faces([tuple(reversed(q)) for q in quads] if flip else quads, leaf)
        b.set_uv(faces, (0, 0, 1, 1))
    b.cylinder(tuple(top - Vector((0, 0, 0.3))), 0.3, 0.35, trunk, segments=6)
    b.finish()
    P.export("PalmTree", budget=500)


def dry():
    P.start()
    b = P.Builder("DryTree")
    wood = b.material("Bark", bark(86, "#7a6650"), metres=0.8)
    rng = np.random.default_rng(86)

    def branch(base, direction, length, radius, depth):
        end = base + direction.normalized() * length
        # A tapered six-sided limb from base to end.
        axis = (end - base).normalized()
        u = axis.orthogonal().normalized()
        v = axis.cross(u)
        rings = []
        for p, r in ((base, radius), (end, radius * 0.6)):
            rings.append([b.bm.verts.new(p + (u * math.cos(a) + v * math.sin(a)) * r) for a in np.linspace(0, 2 * math.pi, 6)[:-1]])
        faces = b._faces([(rings[0][j], rings[0][(j + 1) % 5], rings[1][(j + 1) % 5], rings[1][j]) for j in range(5)], wood)
        b.project(faces)
        if depth == 0:
            return
        for _ in range(2 if depth > 1 else 3):
            turn = Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(0.3, 1.0)))
            branch(end, direction.normalized() * 0.6 + turn * 0.7, length * 0.62, radius * 0.6, depth - 1)

    branch(Vector((0, 0, 0)), Vector((0.15, 0.05, 1)), 2.4, 0.2, 3)
    b.finish()
    P.export("DryTree", budget=500)


pine("PineTree", False)
pine("PineTreeSnow", True)
palm()
dry()
