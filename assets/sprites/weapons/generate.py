#!/usr/bin/env python3
"""Draws the gun pictures of the weapon bar and the shop (side views, muzzle to the right) as
256 x 128 PNG files next to this script. Each gun is a list of parts painted in order; a light
rim around the whole picture keeps it readable on the dark panels of the HUD and the shop.
Run it again after changing a gun; the output is deterministic."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 256, 128
SAMPLES = 4  # per pixel and axis
RIM = (0.92, 0.94, 0.96)
RIM_PIXELS = 2.2

# Colours.
STEEL = (0.62, 0.66, 0.71)
DARK_STEEL = (0.36, 0.39, 0.43)
BLACK = (0.17, 0.18, 0.20)
POLYMER = (0.25, 0.27, 0.29)
WOOD = (0.62, 0.38, 0.18)
DARK_WOOD = (0.45, 0.26, 0.12)
OLIVE = (0.42, 0.47, 0.29)
GLASS = (0.35, 0.62, 0.85)


def rect(x0, y0, x1, y1):
    return ("poly", [(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def poly(*points):
    return ("poly", list(points))


def circle(cx, cy, r):
    return ("circle", (cx, cy, r))


def bar(x0, y0, x1, y1, width):
    """A straight bar of the given width from one point to another (legs, levers)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1.0
    ox, oy = -dy / n * width / 2, dx / n * width / 2
    return poly((x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy))


def bounds(shape):
    kind, data = shape
    if kind == "poly":
        xs = [p[0] for p in data]
        ys = [p[1] for p in data]
        return min(xs), min(ys), max(xs), max(ys)
    cx, cy, r = data[0], data[1], data[2]
    return cx - r, cy - r, cx + r, cy + r


def inside(shape, x, y):
    kind, data = shape
    if kind == "poly":
        hit = False
        n = len(data)
        for i in range(n):
            x0, y0 = data[i]
            x1, y1 = data[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    cx, cy, r = data
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shade(colour, y, top, bottom):
    """Lighter along the top edge of a part, darker along its bottom: a rounded look."""
    f = 0.5 if bottom <= top else (y - top) / (bottom - top)
    k = 1.22 - 0.42 * f
    return tuple(min(1.0, c * k) for c in colour)


def draw(name, parts):
    prepared = [(shape, colour, bounds(shape)) for shape, colour in parts]
    alpha = [[0.0] * W for _ in range(H)]
    rgb = [[(0.0, 0.0, 0.0)] * W for _ in range(H)]
    for py in range(H):
        for px in range(W):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) / SAMPLES
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    found = None
                    for shape, colour, (bx0, by0, bx1, by1) in prepared:
                        if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(shape, x, y):
                            found = None if colour is None else shade(colour, y, by0, by1)
                    if found is not None:
                        covered += 1
                        acc[0] += found[0]
                        acc[1] += found[1]
                        acc[2] += found[2]
            if covered:
                a = covered / (SAMPLES * SAMPLES)
                alpha[py][px] = a
                rgb[py][px] = tuple(c / covered for c in acc)
    # The rim: the picture's coverage spread outward, drawn under it.
    reach = int(math.ceil(RIM_PIXELS))
    rows = bytearray()
    for py in range(H):
        rows.append(0)
        for px in range(W):
            spread = 0.0
            for dy in range(-reach, reach + 1):
                for dx in range(-reach, reach + 1):
                    qx, qy = px + dx, py + dy
                    if 0 <= qx < W and 0 <= qy < H and alpha[qy][qx] > 0:
                        d = math.hypot(dx, dy)
                        if d <= RIM_PIXELS + 0.5:
                            spread = max(spread, alpha[qy][qx] * min(1.0, RIM_PIXELS + 0.5 - d))
            a = alpha[py][px]
            out_a = a + spread * 0.9 * (1 - a)
            if out_a > 0:
                c = [(rgb[py][px][i] * a + RIM[i] * spread * 0.9 * (1 - a)) / out_a for i in range(3)]
            else:
                c = [0, 0, 0]
            rows.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in c + [out_a])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def trigger(cx, top):
    """A trigger and its guard under a frame whose lower edge is at `top`."""
    return [(bar(cx - 13, top - 1, cx - 15, top + 14, 4), BLACK),   # guard: front of the grip,
            (bar(cx - 15, top + 13, cx + 12, top + 13, 4), BLACK),  # bottom,
            (bar(cx + 11, top + 14, cx + 15, top - 1, 4), BLACK),   # and front
            (bar(cx + 1, top, cx - 3, top + 8, 3.5), BLACK)]


# The starting pistol.
RANGER = [
    (poly((78, 62), (112, 62), (104, 114), (70, 114), (66, 108)), POLYMER),   # grip
    (rect(72, 70, 104, 72), BLACK), (rect(70, 82, 102, 84), BLACK), (rect(68, 94, 100, 96), BLACK),
    *trigger(130, 66),
    (rect(62, 54, 196, 68), POLYMER),                                         # frame
    (rect(56, 30, 206, 56), STEEL),                                           # slide
    (rect(64, 34, 68, 52), DARK_STEEL), (rect(72, 34, 76, 52), DARK_STEEL), (rect(80, 34, 84, 52), DARK_STEEL),
    (rect(136, 36, 164, 44), BLACK),                                          # ejection port
    (rect(196, 24, 203, 31), BLACK), (rect(58, 24, 70, 31), BLACK),           # sights
    (rect(206, 38, 214, 48), BLACK),                                          # muzzle
]

# The carbine: a rifle with a carry rail, curved magazine and a fixed stock.
CARBINE = [
    (poly((6, 46), (58, 40), (58, 70), (12, 84), (6, 84)), POLYMER),          # stock
    (rect(6, 46, 10, 84), BLACK),                                             # butt pad
    (poly((84, 62), (102, 62), (96, 96), (78, 96)), POLYMER),                 # grip
    *trigger(112, 62),
    (poly((120, 60), (142, 60), (152, 102), (132, 106)), BLACK),              # magazine
    (rect(56, 38, 162, 64), STEEL),                                           # receiver
    (rect(70, 30, 150, 38), DARK_STEEL),                                      # rail
    (rect(74, 32, 146, 34), BLACK),
    (rect(122, 44, 146, 52), BLACK),                                          # ejection port
    (rect(160, 40, 212, 60), POLYMER),                                        # handguard
    (rect(168, 46, 176, 54), BLACK), (rect(182, 46, 190, 54), BLACK), (rect(196, 46, 204, 54), BLACK),
    (rect(210, 45, 246, 52), DARK_STEEL),                                     # barrel
    (rect(200, 26, 206, 40), BLACK),                                          # front sight
    (rect(244, 43, 252, 54), BLACK),                                          # flash hider
]

# The submachine gun: short, folded wire stock, straight magazine, suppressor.
STINGER = [
    (rect(12, 44, 58, 49), DARK_STEEL), (rect(12, 62, 58, 67), DARK_STEEL),   # wire stock
    (rect(10, 44, 16, 72), BLACK),
    (poly((74, 62), (94, 62), (88, 100), (68, 100)), POLYMER),                # grip
    *trigger(104, 62),
    (rect(118, 62, 136, 116), BLACK),                                         # magazine
    (rect(118, 100, 136, 104), DARK_STEEL),
    (rect(54, 38, 176, 64), STEEL),                                           # body
    (rect(62, 32, 168, 38), DARK_STEEL),                                      # top rail
    (rect(128, 44, 152, 52), BLACK),                                          # ejection port
    (rect(176, 42, 236, 60), BLACK),                                          # suppressor
    (rect(184, 42, 186, 60), DARK_STEEL), (rect(226, 42, 228, 60), DARK_STEEL),
    (poly((150, 64), (164, 64), (160, 88), (150, 88)), POLYMER),              # front grip
]

# The pump shotgun: wooden stock and pump, long barrel over a tube magazine.
BREACHER = [
    (poly((4, 50), (62, 38), (62, 62), (44, 66), (10, 88), (4, 88)), WOOD),   # stock
    (rect(4, 50, 9, 88), DARK_WOOD),
    (poly((62, 58), (80, 58), (74, 90), (58, 90)), WOOD),                     # grip
    *trigger(94, 62),
    (rect(60, 36, 116, 64), DARK_STEEL),                                      # receiver
    (rect(76, 42, 104, 50), BLACK),                                           # loading port
    (rect(112, 38, 248, 48), STEEL),                                          # barrel
    (rect(112, 50, 226, 58), DARK_STEEL),                                     # tube magazine
    (rect(140, 47, 194, 64), WOOD),                                           # pump
    (rect(146, 51, 188, 53), DARK_WOOD), (rect(146, 56, 188, 58), DARK_WOOD), (rect(146, 61, 188, 63), DARK_WOOD),
    (circle(242, 36, 3), BLACK),                                              # bead sight
]

# The sniper rifle: long barrel, scope with its lens, thumbhole stock, bolt and bipod.
LONGSHOT = [
    (poly((4, 44), (64, 42), (64, 62), (50, 66), (36, 84), (4, 84)), WOOD),   # stock
    (poly((30, 56), (48, 56), (38, 72), (28, 72)), None),                     # thumbhole
    (rect(4, 44, 9, 84), DARK_WOOD),
    *trigger(82, 62),
    (rect(100, 60, 116, 76), BLACK),                                          # magazine
    (rect(62, 42, 150, 62), DARK_STEEL),                                      # action
    (rect(150, 48, 252, 54), STEEL),                                          # barrel
    (rect(244, 46, 252, 56), BLACK),                                          # muzzle brake
    (bar(122, 48, 130, 68, 4), BLACK), (circle(131, 70, 4.5), BLACK),         # bolt handle
    (rect(84, 32, 92, 42), BLACK), (rect(130, 32, 138, 42), BLACK),           # scope mounts
    (rect(70, 20, 150, 32), BLACK),                                           # scope tube
    (rect(62, 16, 76, 36), BLACK), (rect(142, 14, 160, 38), BLACK),           # scope bells
    (rect(156, 18, 160, 34), GLASS),                                          # lens
    (rect(106, 14, 112, 20), DARK_STEEL),                                     # turret
    (bar(200, 56, 188, 96, 4), BLACK), (bar(206, 56, 218, 96, 4), BLACK),     # bipod
]

# The light machine gun: heavy receiver, carry handle, ammunition box, vented shroud, bipod.
HAMMER = [
    (poly((4, 44), (54, 40), (54, 68), (10, 82), (4, 82)), POLYMER),          # stock
    (rect(4, 44, 9, 82), BLACK),
    (poly((68, 64), (86, 64), (80, 98), (62, 98)), POLYMER),                  # grip
    *trigger(98, 64),
    (rect(104, 64, 148, 100), OLIVE),                                         # ammunition box
    (rect(108, 70, 144, 72), (0.32, 0.36, 0.22)),
    (rect(52, 34, 176, 66), STEEL),                                           # receiver
    (rect(60, 40, 100, 46), DARK_STEEL),                                      # feed cover line
    (rect(112, 20, 148, 26), BLACK), (rect(114, 24, 120, 34), BLACK), (rect(140, 24, 146, 34), BLACK),  # handle
    (rect(176, 38, 220, 60), DARK_STEEL),                                     # shroud
    (circle(186, 49, 3.5), BLACK), (circle(198, 49, 3.5), BLACK), (circle(210, 49, 3.5), BLACK),
    (rect(220, 45, 250, 53), STEEL),                                          # barrel
    (rect(246, 43, 253, 55), BLACK),                                          # flash hider
    (bar(212, 60, 196, 110, 4.5), BLACK), (bar(218, 60, 234, 110, 4.5), BLACK),  # bipod
]

if __name__ == "__main__":
    for name, parts in [("ranger", RANGER), ("carbine", CARBINE), ("stinger", STINGER),
                        ("breacher", BREACHER), ("longshot", LONGSHOT), ("hammer", HAMMER)]:
        draw(name, parts)
