"""The enemies' gun car: the body with its wheels (models/GunCar), the turret on the bed
(models/GunCarTurret, `muzzle` at the barrel's end) and the burnt wreck shown when it dies
(models/GunCarWreck)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import guns  # noqa: E402
import vehicles  # noqa: E402

for name, burnt in (("GunCar", False), ("GunCarTurret", False), ("GunCarWreck", True)):
    guns.reset()
    m = vehicles.vehicle_materials("#7b3b2e", 21, burnt=burnt)
    if name == "GunCarTurret":
        vehicles.build_gun_car_turret(m)
    else:
        vehicles.build_gun_car(m, burnt=burnt)
    guns.export(os.path.join(guns.here(__file__), name + ".glb"))
