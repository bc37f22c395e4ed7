# The game's people: the avatar and the three enemy soldiers, one body and skeleton dressed four
# ways, each with the clips its animator's states name.
import os
import sys

import bpy

bpy.ops.wm.read_factory_settings(use_empty=True)
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
import people  # noqa: E402

SKIN = "#d9aa84"
VARIANTS = [
    # The avatar: steel-blue, a cap with a headset and a pack, so its back reads over the shoulder.
    {"name": "Avatar", "headwear": "cap", "headset": True, "back": "pack", "camo": False,
     "colors": {"Uniform": "#3d5a80", "Trousers": "#2b3340", "Skin": SKIN, "Helmet": "#8c99a6",
                "Gear": "#5d6a78", "Boots": "#22262b"},
     "stance": people.Stance(), "clips": "avatar"},
    {"name": "Soldier", "headwear": "helmet", "back": "roll",
     "colors": {"Uniform": "#a03a26", "Trousers": "#3a3430", "Skin": SKIN, "Helmet": "#4b5530",
                "Gear": "#7a6f4c", "Boots": "#2a2520"},
     "stance": people.Stance(), "reload": 1.6, "clips": "enemy"},
    # The sniper: a boonie hat and netting on the shoulders, the long gun's fore hand far out.
    {"name": "Sniper", "headwear": "boonie", "back": None, "cape": True,
     "colors": {"Uniform": "#7a2440", "Trousers": "#2f2a2e", "Skin": "#c99a78", "Helmet": "#1f2226",
                "Gear": "#3b3236", "Boots": "#1e1b1d"},
     "stance": people.Stance(grip=(-0.1, -0.22, 1.36), fore=0.36, kick=1.6, head_down=10), "reload": 2.4,
     "clips": "enemy"},
    # The rocket soldier: the tube on the shoulder, three rockets on its back.
    {"name": "RocketSoldier", "headwear": "helmet", "back": "rockets",
     "colors": {"Uniform": "#c0601c", "Trousers": "#35302c", "Skin": SKIN, "Helmet": "#2e3136",
                "Gear": "#4f5a3a", "Boots": "#2a2520"},
     "stance": people.Stance(grip=(-0.13, -0.2, 1.4), fore=0.22, kick=2.0, head_down=8), "reload": 3.2,
     "clips": "enemy"},
]

only = os.environ.get("PEOPLE_ONLY")
for v in VARIANTS:
    if only and v["name"] != only:
        continue
    st = v["stance"]
    clips = people.avatar_clips(st) if v["clips"] == "avatar" else people.enemy_clips(st, v["reload"])
    out = os.path.join(HERE, v["name"] + ".glb")
    rig, body, poser, tris, stats = people.build_variant(v, clips, out)
    print(f"{v['name']}: {tris} triangles, {os.path.getsize(out)} bytes")
    for name, (frames, low, high) in stats.items():
        print(f"  {name:12s} {frames:3d} frames, lowest point {low:+.3f}..{high:+.3f}")
    sheet = os.environ.get("PEOPLE_SHEET")
    if sheet:
        wanted = os.environ.get("PEOPLE_CLIPS", "").split()
        size = tuple(int(x) for x in os.environ.get("PEOPLE_SIZE", "200x260").split("x"))
        people.contact_sheet(rig, body, [c for c in clips if not wanted or c[0] in wanted],
                             os.path.join(sheet, v["name"]), per_clip=int(os.environ.get("PEOPLE_FRAMES", "4")), size=size)
