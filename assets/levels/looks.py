"""The look of a level's world: which model shows each ground, road, wall, cover, building and
prop, placed as a child of the object that the level already has.

The object keeps its collider, its navigation marker, its place and its size: only its
primitive mesh goes, and a child object shows a model scaled to fill the same box (or a row of
tiles: grounds, roads and walls, so that textures keep their size). `generate.py` dresses the
levels it draws; the hand-made levels and `templates/worlds/Town.json` are dressed by running

    python3 assets/levels/looks.py assets/levels/Level2.json ...

which changes nothing that is already dressed.
"""
import json
import math
import sys

# A model's size in the game's axes (x across, y up, z along its front), metres; and the
# material that a level's colour tints (None: the model keeps its own colours).
MODELS = {
    "Crate": ((1.2, 1.2, 1.2), "Wood"), "CrateStack": ((2, 2, 2), "Wood"), "CrateRow": ((2.6, 1, 0.8), "Wood"),
    "Sandbags": ((2.6, 1, 0.8), "Bags"), "ConcreteBarrier": ((2, 1, 0.8), "Concrete"),
    "Drum": ((0.8, 1.2, 0.8), "Paint"), "Truck": ((2.4, 2.4, 5.5), None),
    "WallSection": ((8, 3, 1), "Wall"),
    "HouseBrick": ((8, 4.5, 8), None), "HouseBrickTall": ((8, 9, 8), None),
    "HousePlaster": ((8, 4.5, 8), "Wall"), "HousePlasterTall": ((8, 9, 8), "Wall"),
    "HouseAdobe": ((8, 4.5, 8), "Wall"), "HouseAdobeTall": ((8, 9, 8), "Wall"),
    "HouseConcrete": ((8, 4.5, 8), "Wall"), "HouseConcreteTall": ((8, 9, 8), "Wall"),
    "Cabin": ((8, 4.5, 8), None), "CabinTall": ((8, 9, 8), None),
    "Warehouse": ((10, 8, 16), "Wall"), "Depot": ((10, 8, 16), None), "Barracks": ((12, 7, 16), "Wall"),
    "Tower": ((12, 12, 10), "Wall"), "Bunker": ((10, 4, 8), "Wall"),
    "ContainerBlock1": ((8, 2.6, 8), None), "ContainerBlock2": ((8, 5.2, 8), None),
    "GroundEarth": ((32, 1, 32), "Ground"), "GroundSand": ((32, 1, 32), "Ground"), "GroundSnow": ((32, 1, 32), "Ground"),
    "GroundGrass": ((32, 1, 32), "Ground"), "GroundPaving": ((32, 1, 32), "Ground"), "GroundCobbles": ((32, 1, 32), "Ground"),
    "Road": ((5, 1, 12), "Road"), "Water": ((40, 1, 40), None),
    "PineTree": ((4, 7, 4), None), "PineTreeSnow": ((4, 7, 4), None), "PalmTree": ((5, 6, 5), None),
    "DryTree": ((3, 5, 3), None), "Rock": ((1.8, 1.1, 1.5), "Stone"), "RockCluster": ((2.8, 0.9, 2.2), "Stone"),
    "Lamp": ((0.4, 4.6, 1.5), None), "Fence": ((4, 1.2, 0.14), None),
}

# Named buildings of the hand-made levels and the town template, by the start of their name.
NAMED = [("Depot", "Depot"), ("Warehouse", "Warehouse"), ("Tower", "Tower"), ("Shed", "Warehouse"),
         ("Barracks", "Barracks"), ("Hangar", "Warehouse"), ("Bunker", "Bunker"), ("Store", "HousePlaster"),
         ("Sandbags", "Sandbags"), ("Barricade", "ConcreteBarrier"), ("Crate Stack", "CrateStack"),
         ("Truck", "Truck"), ("Barrel", "Drum")]

# How each theme looks: ground tile, building styles (low, tall), cover, lit windows.
THEMES = {
    "town": dict(ground="GroundEarth", houses=[("HousePlaster", "HousePlasterTall"), ("HouseBrick", "HouseBrickTall")],
                 cover="Sandbags", trees=["PalmTree", "DryTree"], tree_count=6),
    "dock": dict(ground="GroundPaving", houses=None, cover="CrateRow", trees=["PalmTree"], tree_count=5),
    "desert": dict(ground="GroundSand", houses=[("HouseAdobe", "HouseAdobeTall")], cover="Sandbags",
                   trees=["DryTree", "Rock", "RockCluster"], tree_count=14),
    "snow": dict(ground="GroundSnow", houses=[("HouseConcrete", "HouseConcreteTall"), ("Cabin", "CabinTall")],
                 cover="Sandbags", trees=["PineTreeSnow", "PineTreeSnow", "Rock"], tree_count=16, roof="#eef2f6"),
    "night": dict(ground="GroundCobbles", houses=[("HouseBrick", "HouseBrickTall"), ("HousePlaster", "HousePlasterTall")],
                  cover="Sandbags", trees=[], tree_count=0, glass="#ffd57a", lamps=True),
    "forest": dict(ground="GroundGrass", houses=[("Cabin", "CabinTall")], cover="Sandbags",
                   trees=["PineTree", "PineTree", "RockCluster"], tree_count=24),
}


def r4(x):
    return round(x, 6)


def renderer(model, tints=()):
    c = {"type": "ModelRenderer", "model": "models/" + model}
    if tints:
        c["tints"] = [{"material": m, "color": col} for m, col in tints]
    return c


def tints_for(model, colour, extra=()):
    main = MODELS[model][1]
    out = [(main, colour)] if main and colour else []
    return out + [t for t in extra if t[0] != main]


def look(model, mesh="Box", yaw=0, colour=None, extra=(), name="Look"):
    """A child that fills its parent's primitive box (or cylinder) with the model."""
    (w, h, d), _ = MODELS[model]
    y, sy = (-1, 2.0 / h) if mesh == "Cylinder" else (-0.5, 1.0 / h)
    o = {"name": name, "position": [0, y, 0], "scale": [r4(1 / w), r4(sy), r4(1 / d)],
         "components": [renderer(model, tints_for(model, colour, extra))]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def tiles(model, scale, mesh, colour=None, turned=False, base=False, count=None, name="Tile"):
    """A row or grid of the model over the parent's box (Box: 1 unit, Plane: 10 units a side),
    on its top (flat covers) or its base (walls). turned: a quarter turn, the model's x onto z."""
    (w, h, d), _ = MODELS[model]
    unit = 10.0 if mesh == "Plane" else 1.0
    sx, sy, sz = scale
    size_x, size_z = sx * unit, sz * unit
    mx, mz = (d, w) if turned else (w, d)  # the model's extent along the parent's x and z
    nx, nz = count or (max(1, round(size_x / mx)), max(1, round(size_z / mz)))
    ex, ez = size_x / nx, size_z / nz
    y = (-0.5 if base else 0.5) if mesh == "Box" else 0.0
    cy = (1.0 / h) if mesh == "Box" else 1.0 / (sy * h)
    if turned:
        cs = [ez / (sz * w), cy, ex / (sx * d)]
    else:
        cs = [ex / (sx * w), cy, ez / (sz * d)]
    out = []
    for i in range(nx):
        for k in range(nz):
            o = {"name": name, "position": [r4((-size_x / 2 + (i + 0.5) * ex) / sx), y, r4((-size_z / 2 + (k + 0.5) * ez) / sz)],
                 "scale": [r4(c) for c in cs], "components": [renderer(model, tints_for(model, colour))]}
            if turned:
                o["rotation"] = [0, 90, 0]
            out.append(o)
    return out


def primitive(obj):
    for c in obj.get("components", []):
        if c.get("type") == "MeshRenderer":
            return c
    return None


def house_for(theme, height, key):
    """A building of the theme for a box of that height; key picks among the styles."""
    t = THEMES[theme]
    if t["houses"] is None:
        return "ContainerBlock1" if height < 3.9 else "ContainerBlock2"
    low, tall = t["houses"][key % len(t["houses"])]
    return tall if height > 6.5 else low


def choose(obj, theme, group):
    """The model for one primitive object of a level's world, or None to drop the primitive."""
    name = obj.get("name", "")
    if name == "Window":
        return None
    if group == "Roads" or name == "Road":
        return "Road"
    if name.startswith("Water"):
        return "Water"
    if name == "Ground":
        return THEMES[theme]["ground"]
    if group == "Walls":
        return "WallSection"
    if name == "Building":
        p = obj["position"]
        return house_for(theme, obj["scale"][1], int(abs(p[0]) * 7 + abs(p[2]) * 13))
    if name == "Cover":
        return THEMES[theme]["cover"]
    for prefix, model in NAMED:
        if name.startswith(prefix):
            return model
    if name.startswith("Crate"):
        return "CrateRow" if group == "Cover" else "Crate"
    raise SystemExit("looks: no model for %r in %s" % (name, group))


def dress_object(obj, theme, group):
    r = primitive(obj)
    if r is None:
        return obj
    mesh = r.get("mesh", "Box")
    colour = r.get("material", {}).get("color")
    model = choose(obj, theme, group)
    obj["components"].remove(r)
    if model is None:
        return None
    t = THEMES[theme]
    scale = obj.get("scale", [1, 1, 1])
    kids = obj.setdefault("children", [])
    along_x = scale[0] > scale[2]
    if model in ("Road",):
        kids += tiles(model, scale, mesh, colour, turned=along_x)
    elif model == "WallSection":
        kids += tiles(model, scale, mesh, colour, turned=not along_x, base=True,
                      count=(max(1, round(scale[0] / 8)), 1) if along_x else (1, max(1, round(scale[2] / 8))))
    elif model.startswith("Ground") or model == "Water":
        kids += tiles(model, scale, mesh, colour if model != "Water" else None)
    else:
        w, _, d = MODELS[model][0]
        # The model's long side along the box's; buildings front the player's side (-z), or the
        # middle of the level when turned.
        turn = abs(w - d) > 0.1 and (w > d) != (scale[0] > scale[2])
        if turn:
            yaw = 90 if obj.get("position", [0])[0] > 0 else -90
        else:
            yaw = 180 if group == "Buildings" else 0
        extra = []
        if "glass" in t and model.startswith(("House", "Cabin")):
            extra.append(("Glass", t["glass"]))
        if "roof" in t and model.startswith(("House", "Cabin")):
            extra.append(("Roof", t["roof"]))
        kids.append(look(model, mesh, yaw, colour, extra))
    return obj


def dress(world, theme):
    """Dresses every primitive of a level's World object in place."""
    def walk(o, group):
        out = []
        for c in o.get("children", []):
            d = dress_object(c, theme, group)
            if d is None:
                continue
            walk(d, c.get("name", group) if not primitive(c) else group)
            out.append(d)
        if "children" in o:
            o["children"] = out
    walk(world, "World")
    return world


def _dress_file(path, theme="town"):
    with open(path) as f:
        doc = json.load(f)
    root = doc["object"]
    worlds = [c for c in root.get("children", []) if c.get("name") == "World"] if root.get("name") != "Town" else [root]
    for w in worlds:
        dress(w, theme)
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    for p in sys.argv[1:]:
        _dress_file(p)
