"""The town's tower: a four-storey concrete block with a watch room on top, nominally 12 m wide,
10 m deep and 12 m high, and `Bunker`: a low concrete bunker (10 x 8 x 4 m) with a firing slit
and sandbags at its door. A level scales each to its box. Base at the origin, front to -y."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402
import worlds as W  # noqa: E402


def tower():
    P.start()
    b = P.Builder("Tower")
    parts = W.Parts(b, "concrete", 311)
    w, d, h = 12.0, 10.0, 12.0
    W.flat_roof(parts, w, d, h, parapet=0.9)
    W.windows(parts, w, d, 4, 2.8, spacing=3.0)
    W.door(parts, w, d)
    b.finish()
    P.export("Tower", budget=1500)


def bunker():
    P.start()
    b = P.Builder("Bunker")
    parts = W.Parts(b, "concrete", 312, roof="#8a8880")
    w, d, h = 10.0, 8.0, 4.0
    # Walls that lean in: a prism from the footprint to a smaller top.
    lo = [b.bm.verts.new(p) for p in ((-w / 2, -d / 2, 0), (w / 2, -d / 2, 0), (w / 2, d / 2, 0), (-w / 2, d / 2, 0))]
    hi = [b.bm.verts.new(p) for p in ((-w / 2 + 0.6, -d / 2 + 0.6, h), (w / 2 - 0.6, -d / 2 + 0.6, h),
                                      (w / 2 - 0.6, d / 2 - 0.6, h), (-w / 2 + 0.6, d / 2 - 0.6, h))]
    faces = b._faces([(lo[i], lo[(i + 1) % 4], hi[(i + 1) % 4], hi[i]) for i in range(4)], parts.wall)
    faces += b._faces([hi], parts.roof)
    b.project(faces)
    # The firing slit: a dark band standing just out of the sloped front.
    slit = b.box((-3.0, -d / 2 + 0.28, 2.3), (3.0, -d / 2 + 0.5, 2.7), parts.glass, uv=None)
    b.turn(slit, -8.5, (0, -d / 2 + 0.4, 2.5), "X")
    door = b.box((2.2, -d / 2 - 0.02, 0), (3.6, -d / 2 + 0.3, 2.1), parts.door, uv=(0, 0, 1, 1))
    b.finish()
    P.export("Bunker", budget=600)


tower()
bunker()
