"""Sandbags: a low wall of burlap bags, three courses staggered, 2.6 m long, 1 m high and 0.8 m
deep: the size of a cover stop. Base at the origin, long side along x."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402

P.start()
S = 128
y, x = np.mgrid[0:S, 0:S]
weave = (np.sin(x * math.pi / 2) * np.sin(y * math.pi / 2)) * 0.08
burlap = P.shade("#c8b48a", weave + (P.fbm(S, 31, 4, 4) - 0.5) * 0.3 + (P.grain(S, 31) - 0.5) * 0.1)
seam = (np.abs(x / S - 0.5) < 0.012)
burlap[seam] *= 0.7
b = P.Builder("Sandbags")
bag = b.material("Bags", P.texture("Burlap", P.dirty(burlap, 31, 0.1)))


def sack(cx, z, width, height, depth, tilt):
    """One bag lying across the wall: a hexagonal section along y, pinched at its ends."""
    w, h = width / 2, height / 2
    section = [(-w, 0), (-w * 0.7, h), (w * 0.7, h), (w, 0), (w * 0.7, -h), (-w * 0.7, -h)]
    rings = []
    for yy, k in ((-depth / 2, 0.82), (0, 1.0), (depth / 2, 0.82)):
        rings.append([b.bm.verts.new((cx + sx * k, yy, z + h + sz * k)) for sx, sz in section])
    faces = []
    n = len(section)
    for r0, r1 in zip(rings, rings[1:]):
        for i in range(n):
            faces += b._faces([(r0[i], r0[(i + 1) % n], r1[(i + 1) % n], r1[i])], bag)
    faces += b._faces([list(reversed(rings[0])), rings[-1]], bag)
    for f in faces:
        f.smooth = True
    b.project(faces)
    b.turn(faces, tilt, (cx, 0, z + h), "Y")


rng = np.random.default_rng(4)
height = 1.0 / 3
for course in range(3):
    n = 5 if course % 2 == 0 else 4
    width = 2.6 / 5
    start = -1.3 + width / 2 + (0 if course % 2 == 0 else width / 2)
    for i in range(n):
        sack(start + i * width + rng.uniform(-0.02, 0.02), course * height * 0.97, width * 1.04, height, 0.8,
             rng.uniform(-3, 3))
b.finish()
P.export("Sandbags", budget=500)
