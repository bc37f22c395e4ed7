"""The houses of the sceneries, each style low (one storey, nominally 8 x 8 x 4.5 m) and tall
(three storeys, 8 x 8 x 9 m); a level scales one to the box it stands in and tints its `Wall`,
`Roof` and `Glass` to the theme (lit windows at night, snow on a roof).

Styles: `HouseBrick` and `HousePlaster` (the town, the night streets), `HouseAdobe` (the desert:
small windows, flat roof), `HouseConcrete` (the snow base and the harbour), `Cabin` (the forest
and the snow: log walls under a pitched roof). Base at the origin, the door to the front (-y)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import props as P  # noqa: E402
import worlds as W  # noqa: E402

W_, D_ = 8.0, 8.0


def house(name, style, tall, seed):
    P.start()
    b = P.Builder(name)
    parts = W.Parts(b, style, seed, roof="#5a4a40" if style == "logs" else "#7a766e")
    h = 9.0 if tall else 4.5
    storeys = 3 if tall else 1
    storey = h / storeys
    if style == "logs":
        eaves = h - 1.8
        W.pitched_roof(parts, W_, D_, eaves, h)
        W.windows(parts, W_, D_, storeys, eaves / storeys, sides=("-y", "+y", "-x", "+x"), width=1.0, height=1.1)
    else:
        W.flat_roof(parts, W_, D_, h, parapet=0.5 if style != "adobe" else 0.35)
        small = style == "adobe"
        W.windows(parts, W_, D_, storeys, storey, width=0.8 if small else 1.2, height=0.9 if small else 1.4,
                  spacing=3.2 if small else 2.8)
    W.door(parts, W_, D_)
    b.finish()
    P.export(name, budget=1500)


for k, (name, style) in enumerate((("HouseBrick", "brick"), ("HousePlaster", "plaster"), ("HouseAdobe", "adobe"),
                                   ("HouseConcrete", "concrete"), ("Cabin", "logs"))):
    house(name, style, False, 200 + k)
    house(name + "Tall", style, True, 200 + k)
