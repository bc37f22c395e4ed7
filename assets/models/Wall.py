"""Boundary walls and fences, in sections that a level lines up along its edge.

`WallSection`: 8 m of concrete block wall, 3 m high and 1 m thick, a pillar at one end and a
coping along the top. `Fence`: 4 m of wooden post-and-rail fence, 1.2 m high. Base at the origin,
length along x from -L/2 to L/2."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402

P.start()
b = P.Builder("WallSection")
blocks = b.material("Wall", P.texture("WallBlocks", P.dirty(P.bricks(128, 51, "#bdb6a6", "#8f897c", rows=6, per_row=3, gap=0.03), 51, 0.2)), metres=2.0)
cap = b.material("Coping", P.texture("Coping", P.concrete(64, 52, "#9a958a")), metres=2.0)
b.box((-3.4, -0.42, 0), (3.4, 0.42, 2.8), blocks, skip=("bottom", "-x", "+x"))
b.box((-4.0, -0.5, 2.8), (4.0, 0.5, 3.0), cap, skip=("bottom",))
b.box((3.4, -0.5, 0), (4.0, 0.5, 2.8), cap, skip=("bottom",))
b.box((-4.0, -0.5, 0), (-3.4, 0.5, 2.8), cap, skip=("bottom",))
b.finish()
P.export("WallSection", budget=200)

P.start()
b = P.Builder("Fence")
wood = b.material("Wood", P.texture("FenceWood", P.planks(64, 53, "#8a6a44", boards=2)), metres=1.0)
for x in (-2.0, 0.0, 2.0):
    b.box((x - 0.07, -0.07, 0), (x + 0.07, 0.07, 1.2), wood, skip=("bottom",))
for z in (0.45, 0.95):
    b.box((-2.0, -0.03, z), (2.0, 0.03, z + 0.14), wood)
b.finish()
P.export("Fence", budget=150)
