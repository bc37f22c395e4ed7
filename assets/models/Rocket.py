"""The rocket soldier's rocket in flight: a finned tube with a bulbous red-brown warhead, 0.95 m
from nozzle to tip, its tip forward (the game's +z) and its middle at the origin, where the
projectile's object flies."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from mathutils import Matrix  # noqa: E402

import props as P  # noqa: E402

P.start()
b = P.Builder("Rocket")
body = b.material("Body", None, colour="#4f5a3a", rough=0.7)
head = b.material("Warhead", None, colour="#a8472e", rough=0.5)
dark = b.material("Nozzle", None, colour="#262626", rough=0.5, metal=0.5)
# Built along +z (tip up), then laid along the front (Blender's -y).
parts = []
parts += b.lathe([(0.03, -0.43), (0.042, -0.39), (0.042, -0.36)], dark, segments=10)
parts += b.lathe([(0.042, -0.36), (0.045, -0.33), (0.045, 0.17), (0.05, 0.2)], body, segments=10)
parts += b.lathe([(0.05, 0.2), (0.075, 0.26), (0.078, 0.34), (0.05, 0.44), (0.014, 0.51), (0.0, 0.52)], head,
                 segments=10)
for k in range(4):
    fin = b.box((0.04, -0.006, -0.36), (0.12, 0.006, -0.2), body)
    b.turn(fin, 45 + 90 * k, axis="Z")
    parts += fin
b.transform(parts, Matrix.Rotation(math.pi / 2, 4, "X"))
b.finish()
P.export("Rocket", budget=300)
