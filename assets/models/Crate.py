"""Wooden crates: `Crate`, one 1.2 m crate with a board frame and a cross brace, `CrateStack`,
a 2 m block of eight 1 m crates, and `CrateRow`, two long crates side by side the size of a cover
stop (2.6 m long, 1 m high, 0.8 m deep). Base at the origin; the wood is light so that a level's tint
colours it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402


def crate_face(size, seed):
    """Boards across, a frame of darker boards round the edge and a diagonal brace."""
    img = P.planks(size, seed, "#c29a62", boards=5)
    frame = P.planks(size, seed + 1, "#9a7444", boards=12, vertical=True, dark=0.2)
    y, x = np.mgrid[0:size, 0:size] / size
    border = (x < 0.11) | (x > 0.89) | (y < 0.11) | (y > 0.89)
    brace = np.abs(x - y) < 0.07
    img[border | brace] = frame[border | brace]
    edge = (np.abs(x - 0.11) < 0.01) | (np.abs(x - 0.89) < 0.01) | (np.abs(y - 0.11) < 0.01) | (np.abs(y - 0.89) < 0.01)
    img[edge & ~border] *= 0.6
    for cx in (0.055, 0.945):
        for cy in (0.055, 0.945):
            img[(x - cx) ** 2 + (y - cy) ** 2 < 0.0006] = P.rgb("#3a3a3a")
    return P.dirty(img, seed, 0.1)


def crate(b, wood, lo, size):
    sx, sy, sz = size if isinstance(size, tuple) else (size, size, size)
    b.box(lo, (lo[0] + sx, lo[1] + sy, lo[2] + sz), wood, uv=(0, 0, 1, 1))


P.start()
face = P.texture("CrateFace", crate_face(128, 21))
b = P.Builder("Crate")
crate(b, b.material("Wood", face), (-0.6, -0.6, 0), 1.2)
b.finish()
P.export("Crate", budget=100)

P.start()
face = P.texture("CrateFace", crate_face(128, 21))
b = P.Builder("CrateStack")
wood = b.material("Wood", face)
for i, (x, y, z) in enumerate([(x, y, z) for z in (0, 1) for y in (-1, 0) for x in (-1, 0)]):
    crate(b, wood, (x + 0.02 * (i % 3 - 1), y + 0.02 * (i % 2), z), 0.98 if z else 1.0)
b.finish()
P.export("CrateStack", budget=200)

P.start()
face = P.texture("CrateFace", crate_face(128, 21))
b = P.Builder("CrateRow")
wood = b.material("Wood", face)
crate(b, wood, (-1.3, -0.4, 0), (1.28, 0.8, 1.0))
crate(b, wood, (0.02, -0.38, 0), (1.28, 0.76, 0.96))
b.finish()
P.export("CrateRow", budget=100)
