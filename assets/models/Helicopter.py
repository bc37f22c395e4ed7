"""The helicopter that drops soldiers: the body with its tail rotor and `rope.anchor`
(models/Helicopter), the main rotor the game spins (models/HelicopterRotor) and one rope
segment (models/RopeSegment)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import guns  # noqa: E402
import vehicles  # noqa: E402

for name, build in (("Helicopter", vehicles.build_helicopter), ("HelicopterRotor", vehicles.build_rotor)):
    guns.reset()
    build(vehicles.vehicle_materials("#46513a", 31, camo="#2c3424"))
    guns.export(os.path.join(guns.here(__file__), name + ".glb"))

guns.reset()
vehicles.build_rope_segment(vehicles.rope_materials(41))
guns.export(os.path.join(guns.here(__file__), "RopeSegment.glb"))
