"""Steel drums, 0.8 m across and 1.2 m tall: `ExplosiveBarrel`, red with yellow bands and a flame
mark on two sides, so it reads as the thing to shoot from across a street, and `Drum`, a plain
grey drum that a level tints (its `Paint`), which never goes off. The drum stands with its base at
the origin; the explosive barrel is shown by its own object, whose collider is the unit cylinder
that levels scale to 0.8 x 1.2 x 0.8 about its middle, so it is written in that space (its flash
tints the renderer on that object)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import numpy as np  # noqa: E402
from mathutils import Matrix  # noqa: E402

import props as P  # noqa: E402

P.start()
S = 128
paint = P.shade("#c4301c", (P.fbm(S, 3, 4, 4) - 0.5) * 0.3 + (P.grain(S, 3) - 0.5) * 0.06)
v = (np.arange(S) + 0.5) / S
u = (np.arange(S) + 0.5) / S
for lo, hi in ((0.05, 0.12), (0.88, 0.95)):
    paint[(v > lo) & (v < hi), :] = P.rgb("#f0c02a")
# A diamond with a flame on each side: u 0.25 and 0.75 round the drum, v 0.5 up its height.
V, U = np.meshgrid(v, u, indexing="ij")
for cu in (0.25, 0.75):
    # Drum 2.45 m round and 1.2 m tall: 0.09 of u and 0.18 of v are both 0.22 m.
    d = np.abs(U - cu) / 0.09 + np.abs(V - 0.5) / 0.18
    paint[d < 1.0] = P.rgb("#141414")
    paint[d < 0.86] = P.rgb("#f4d23a")
    flame = ((((U - cu) / 0.03) ** 2 + ((V - 0.46) / 0.05) ** 2) < 1) | (
        (V > 0.46) & (V < 0.58) & (np.abs(U - cu) / 0.03 < 1 - (V - 0.46) / 0.12))
    paint[flame] = P.rgb("#141414")
paint = P.dirty(paint, 3, 0.12)
tex = P.texture("BarrelPaint", paint)



def drum(name, tex, unit=False):
    b = P.Builder(name)
    drum = b.material("Paint", tex, rough=0.5, metal=0.3)
    steel = b.material("Lid", P.texture("BarrelLid", P.concrete(64, 4, "#4a4a4a", stains=0.15)), metres=0.8, rough=0.4, metal=0.6)
    r = 0.39
    b.lathe([(r, 0.0), (r, 0.38), (r + 0.018, 0.40), (r, 0.42), (r, 0.78), (r + 0.018, 0.80), (r, 0.82), (r, 1.17),
             (r + 0.012, 1.19), (r - 0.01, 1.2)], drum, segments=16, caps=False)
    b.lathe([(r - 0.01, 1.2), (r - 0.03, 1.18), (0.0, 1.18)], steel, segments=16, uv="auto")
    b.lathe([(0.0, 0.0), (r, 0.0)], steel, segments=16, uv="auto")
    b.cylinder((0.2, 0.1, 1.18), 0.06, 0.035, steel, segments=8, uv="auto")
    b.cylinder((-0.18, -0.12, 1.18), 0.035, 0.03, steel, segments=6, uv="auto")
    if unit:
        b.transform(list(b.bm.faces), Matrix.Translation((0, 0, -1)) @ Matrix.Diagonal((1 / 0.8, 1 / 0.8, 1 / 0.6, 1)))
    b.finish()
    P.export(name, budget=500)


drum("ExplosiveBarrel", tex, unit=True)
P.start()
plain = P.dirty(P.shade("#d8d8d4", (P.fbm(S, 5, 4, 4) - 0.5) * 0.25 + (P.grain(S, 5) - 0.5) * 0.06), 5, 0.15)
drum("Drum", P.texture("DrumPaint", plain))
