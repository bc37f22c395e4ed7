"""The street lamp: a 4.5 m steel post with an arm and a lamp head over the street; its glass is
the material `Light`, which a night level tints bright. Base at the origin, the arm towards -y
(the model's front)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402

P.start()
b = P.Builder("Lamp")
steel = b.material("Steel", P.texture("LampSteel", P.concrete(64, 91, "#50565c", stains=0.2), levels=32), metres=1.0, rough=0.4, metal=0.6)
light = b.material("Light", None, colour="#fff1c0", rough=0.2)
b.lathe([(0.16, 0), (0.16, 0.3), (0.08, 0.45), (0.06, 4.5), (0.0, 4.55)], steel, segments=8, uv="auto")
b.box((-0.04, -1.1, 4.35), (0.04, 0.0, 4.45), steel)
b.box((-0.18, -1.45, 4.25), (0.18, -0.95, 4.45), steel)
b.box((-0.15, -1.42, 4.2), (0.15, -0.98, 4.25), light)
b.finish()
P.export("Lamp", budget=200)
