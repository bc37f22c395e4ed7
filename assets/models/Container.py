"""Shipping containers of the dock: `Container`, one 6 m container, and the blocks the dock's
yards are built of, `ContainerBlock1` (three side by side, 8 x 8 m, 2.6 m high) and
`ContainerBlock2` (two layers of them, 5.2 m). Each container its own paint; the sheet metal is
one grey texture tinted per material. Base at the origin."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402

PAINTS = ["#2f7a8c", "#c2863a", "#5d7f3d", "#8c3f3a", "#3a5f8c", "#8a8f94"]


def sheet():
    img = P.corrugated(128, 61, "#e0e0e0", ribs=16, rust=0.25)
    y, x = np.mgrid[0:128, 0:128] / 128
    img[(y < 0.04) | (y > 0.96)] *= 0.7
    return P.dirty(img, 61, 0.15)


def container(b, mats, ends, lo, hi, paint):
    """One container: its long sides along x; ribbed walls, door ends darker."""
    m = mats[paint % len(mats)]
    faces = b.box(lo, hi, m, skip=("bottom",))
    for f in faces:
        f.normal_update()
        if abs(f.normal.x) > 0.5:
            f.material_index = ends[paint % len(ends)]
    b.project(faces)


def build(name, layers, budget):
    P.start()
    tex = P.texture("ContainerSheet", sheet())
    b = P.Builder(name)
    mats = [b.material("Paint%d" % i, tex, colour=c, metres=2.6, rough=0.6, metal=0.3) for i, c in enumerate(PAINTS)]
    ends = mats
    rng = np.random.default_rng(len(name) + layers)
    if layers == 0:
        container(b, mats, ends, (-3.05, -1.22, 0), (3.05, 1.22, 2.6), 0)
    else:
        for z in range(layers):
            for i in range(3):
                y0 = -4 + i * 2.667
                shift = rng.uniform(-0.25, 0.25)
                container(b, mats, ends, (-4 + max(shift, 0), y0 + 0.03, z * 2.6), (4 + min(shift, 0), y0 + 2.637, z * 2.6 + 2.6),
                          int(rng.integers(0, len(PAINTS))))
    b.finish()
    P.export(name, budget=budget)


build("Container", 0, 50)
build("ContainerBlock1", 1, 100)
build("ContainerBlock2", 2, 150)
