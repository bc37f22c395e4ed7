"""The player's jeep (models/Jeep: body, wheels, `seat`) and its mounted gun (models/JeepGun,
shown on the mount the game turns with the aim; `muzzle` at the barrel's end)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import guns  # noqa: E402
import vehicles  # noqa: E402

for name, build in (("Jeep", vehicles.build_jeep), ("JeepGun", vehicles.build_jeep_gun)):
    guns.reset()
    build(vehicles.vehicle_materials("#5f6b47", 11))
    guns.export(os.path.join(guns.here(__file__), name + ".glb"))
