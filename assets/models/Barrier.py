"""The concrete road barrier: a sloped-sided block 2 m long, 1 m high and 0.8 m deep with painted
hazard stripes at its ends. Base at the origin, long side along x."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402

import props as P  # noqa: E402

P.start()
S = 128
img = P.concrete(S, 41, "#b8b5ac", stains=0.3)
y, x = np.mgrid[0:S, 0:S] / S
band = (y > 0.55) & (y < 0.75)
stripe = ((x + y) * 8) % 1 < 0.5
img[band & stripe & ((x < 0.22) | (x > 0.78))] = P.rgb("#e8b020")
img[band & ~stripe & ((x < 0.22) | (x > 0.78))] = P.rgb("#202020")
img = P.dirty(img, 41, 0.15)
b = P.Builder("ConcreteBarrier")
conc = b.material("Concrete", P.texture("Barrier", img))
# Section across the barrier (y, z): a wide foot, a steep slope, a narrow top.
section = [(-0.4, 0), (0.4, 0), (0.4, 0.08), (0.22, 0.3), (0.13, 1.0), (-0.13, 1.0), (-0.22, 0.3), (-0.4, 0.08)]
left = [b.bm.verts.new((-1.0, yy, zz)) for yy, zz in section]
right = [b.bm.verts.new((1.0, yy, zz)) for yy, zz in section]
n = len(section)
faces = b._faces([(left[(i + 1) % n], left[i], right[i], right[(i + 1) % n]) for i in range(n)], conc)
ends = b._faces([list(reversed(left)), right], conc)
b.set_uv(faces + ends, (0, 0, 1, 1))
b.finish()
P.export("ConcreteBarrier", budget=100)
