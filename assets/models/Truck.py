"""The parked army truck of the town: a cab, a cargo bed under a canvas cover and six wheels,
2.4 m wide, 2.4 m high and 5.5 m long, its cab to the front (-y). Base at the origin."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402

P.start()
b = P.Builder("Truck")
paint = b.material("Paint", P.texture("TruckPaint", P.dirty(P.concrete(128, 111, "#6a7450", stains=0.2), 111, 0.2)), metres=2.0, rough=0.6)
canvas = b.material("Canvas", P.texture("TruckCanvas", P.corrugated(128, 112, "#7d7a5a", ribs=6)), metres=2.4)
glass = b.material("Glass", None, colour="#26323c", rough=0.1)
tyre = b.material("Tyre", None, colour="#1c1c1c", rough=0.9)
b.box((-1.1, -2.75, 0.55), (1.1, 2.75, 0.8), paint)                      # chassis
b.box((-1.15, -2.75, 0.8), (1.15, -1.35, 2.1), paint)                    # cab
b.box((-1.0, -2.77, 1.45), (1.0, -2.75, 1.95), glass, skip=("+y",))      # windscreen
b.box((-1.16, -2.4, 1.45), (1.16, -1.7, 1.9), glass)                     # side windows
b.box((-1.2, -1.25, 0.8), (1.2, 2.75, 1.3), paint)                       # bed
b.prism([(-1.2, -1.25), (1.2, -1.25), (1.2, 2.75), (-1.2, 2.75)], 1.3, 2.2, canvas)
b.prism([(-1.0, -1.25), (1.0, -1.25), (1.0, 2.75), (-1.0, 2.75)], 2.2, 2.4, canvas)
for y in (-2.1, 0.9, 2.0):
    for x in (-1.05, 0.75):
        b.cylinder((x, y, 0.5), 0.5, 0.3, tyre, segments=10, uv="auto", axis="x")
b.finish()
P.export("Truck", budget=800)
