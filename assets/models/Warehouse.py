"""The long buildings of the town: `Warehouse` (corrugated metal under a low gabled roof, a
sliding door; also the hangars and sheds), `Depot` (brick, flat roof, a loading door) and
`Barracks` (plaster, two rows of windows under a gabled roof). Nominally 10 m wide, 16 m deep
and 8 m high (the barracks 12 x 16 x 7); a level scales each to its box. Base at the origin, the
door to the front (-y)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402
import worlds as W  # noqa: E402


def warehouse():
    P.start()
    b = P.Builder("Warehouse")
    parts = W.Parts(b, "metal", 301, roof="#8a8e92")
    w, d, h = 10.0, 16.0, 8.0
    W.pitched_roof(parts, w, d, 6.2, h, overhang=0.25)
    W.panel(b, "-y", w, d, 0, 0, 4.6, 4.8, 0.08, parts.trim)
    W.panel(b, "-y", w, d, 0, 0, 4.2, 4.5, 0.14, parts.door, uv=(0, 0, 1, 1))
    W.windows(parts, w, d, 1, 6.2, sides=("+x", "-x"), width=1.6, height=0.8, spacing=4.0)
    b.finish()
    P.export("Warehouse", budget=1500)


def depot():
    P.start()
    b = P.Builder("Depot")
    parts = W.Parts(b, "brick", 302)
    w, d, h = 10.0, 16.0, 8.0
    W.flat_roof(parts, w, d, h, parapet=0.6)
    W.windows(parts, w, d, 2, 3.6, sides=("+x", "-x", "+y"), spacing=3.2)
    W.panel(b, "-y", w, d, 0, 0, 4.0, 4.2, 0.08, parts.trim)
    W.panel(b, "-y", w, d, 0, 0, 3.6, 3.9, 0.14, parts.door, uv=(0, 0, 1, 1))
    b.finish()
    P.export("Depot", budget=1500)


def barracks():
    P.start()
    b = P.Builder("Barracks")
    parts = W.Parts(b, "plaster", 303, roof="#6a5a4e")
    w, d, h = 12.0, 16.0, 7.0
    W.pitched_roof(parts, w, d, 5.0, h, overhang=0.35)
    W.windows(parts, w, d, 2, 2.5, sides=("+x", "-x"), width=1.1, height=1.1, spacing=2.6)
    W.windows(parts, w, d, 1, 2.5, sides=("-y", "+y"), width=1.1, height=1.1, spacing=3.0)
    W.door(parts, w, d)
    b.finish()
    P.export("Barracks", budget=1500)


warehouse()
depot()
barracks()
