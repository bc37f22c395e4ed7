"""The guns: the six shop guns and the enemies' rifle, sniper rifle and rocket tube, one file each
(models/Ranger, models/Carbine, ..., models/RocketTube). Grip at the origin, barrel along +z,
a `muzzle` node at the barrel's end."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import guns  # noqa: E402

for name, build in guns.GUNS.items():
    guns.reset()
    build(guns.gun_materials())
    guns.export(os.path.join(guns.here(__file__), name + ".glb"))
