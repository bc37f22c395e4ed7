"""Rocks: `Rock`, a boulder about 1.6 m across, and `RockCluster`, three stones together, for the
edges of the desert, snow and forest levels. Base at the origin."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402

for name, stones in (("Rock", [((0, 0, 0.45), (0.9, 0.75, 0.7), 1)]),
                     ("RockCluster", [((0, 0, 0.4), (0.8, 0.7, 0.65), 2), ((0.9, 0.4, 0.25), (0.5, 0.45, 0.4), 3),
                                      ((-0.7, 0.6, 0.2), (0.4, 0.35, 0.3), 4)])):
    P.start()
    b = P.Builder(name)
    stone = b.material("Stone", P.texture("Stone", P.dirty(P.concrete(128, 71, "#9a958c", stains=0.45), 71, 0.1)), metres=1.5)
    for centre, size, seed in stones:
        b.rock(centre, size, stone, seed, detail=2)
    b.finish()
    P.export(name, budget=300)
