"""The vehicles: the player's jeep and its mounted gun, the enemies' gun car (body, turret, wreck)
and the helicopter (body, rotor, rope segment). Sizes follow the colliders and the objects the
game moves, so the models sit where the old shapes did. Game axes as in guns.py; each model's
origin is its base on the ground, except the parts the game turns (a gun, a turret, a rotor),
whose origin is their pivot."""
import math

from guns import Part, empty, game_to_blender, material, paint

WHEELS = ("FL", "FR", "RL", "RR")


def vehicle_materials(paint_colour, seed, camo=None, burnt=False):
    t = 128
    if burnt:
        soot = material("Burnt", paint("burnt", "#3a2a20", seed, size=t), roughness=0.95)
        return {k: soot for k in ("paint", "trim", "rubber", "metal", "glass", "seat", "light", "stripe")}
    body = (paint("camo", paint_colour, seed, dark=camo, size=t) if camo
            else paint("paint", paint_colour, seed, size=t))
    return {
        "paint": material("Paint", body, roughness=0.7),
        "trim": material("Trim", paint("paint", "#34383a", seed + 1, size=64), roughness=0.6),
        "metal": material("Metal", paint("metal", "#5a5e64", seed + 2, dark="#2a2c30", size=64), metallic=0.5, roughness=0.5),
        "rubber": material("Tyre", paint("rubber", "#2a2a2a", seed + 3, dark="#121212", size=64), roughness=0.95),
        "glass": material("Glass", paint("glass", "#8fb4c8", seed + 4, dark="#2d4654", size=64), metallic=0.3, roughness=0.1),
        "seat": material("Seat", paint("polymer", "#3b3226", seed + 5, dark="#221c15", size=64), roughness=0.9),
        "light": material("Lamp", (1.0, 0.92, 0.7), roughness=0.2, emission=(1.0, 0.9, 0.6)),
        "stripe": material("Stripe", paint("paint", "#e0c040", seed + 6, size=64), roughness=0.6),
    }


def wheel(name, m, centre, radius, width, parent, burnt=False):
    """A wheel as its own node (`wheel.FL` ...): tyre, rim and hub cap, axle along s."""
    p = Part(name, texel=0.5)
    s = width / 2
    if not burnt:
        p.tube(m["rubber"], (-s, 0, 0), (s, 0, 0), radius, segments=12)
    p.tube(m["metal"], (-s - 0.01, 0, 0), (s + 0.01, 0, 0), radius * 0.58, segments=8)
    p.tube(m["trim"], (-s - 0.03, 0, 0), (s + 0.03, 0, 0), radius * 0.2, segments=6)
    return p.build(parent, centre)


# ---------------------------------------------------------------------------------------------
# The jeep: open top, windscreen folded onto the bonnet so it never blocks the gunner's view,
# roll bar, spare wheel; the avatar stands on the rear floor at `seat`.

JEEP_SEAT = (0, 0.9, -0.6)


def build_jeep(m):
    p = Part("Jeep", texel=1.0)
    pa = m["paint"]
    p.box(pa, (0, 0.55, -0.55), (1.7, 0.4, 2.3))                       # tub, low part
    p.box(pa, (0, 0.88, -0.55), (1.7, 0.06, 2.3))                      # rear floor the avatar stands on
    for side in (-0.82, 0.82):
        p.box(pa, (side, 1.02, -0.55), (0.06, 0.3, 2.3))               # tub walls
    p.box(pa, (0, 1.02, -1.68), (1.7, 0.3, 0.06))                      # tailgate
    p.prism(pa, [(0.6, 0.35), (1.75, 0.45), (1.8, 0.95), (0.6, 1.05)], 1.5)   # bonnet
    p.box(m["trim"], (0, 0.7, 1.8), (1.4, 0.45, 0.06))                 # grille
    for k in range(5):
        p.box(m["metal"], (-0.4 + k * 0.2, 0.72, 1.83), (0.06, 0.34, 0.02))
    for side in (-0.55, 0.55):
        p.tube(m["light"], (side, 0.78, 1.79), (side, 0.78, 1.86), 0.09, segments=8)   # lamps
    for side in (-0.85, 0.85):
        p.box(pa, (side, 0.84, 1.2), (0.36, 0.05, 0.95))               # front wings
        p.box(pa, (side, 0.84, -1.2), (0.36, 0.05, 0.85))              # rear wings
    p.box(m["trim"], (0, 0.42, 1.86), (1.9, 0.12, 0.12))               # bumper
    p.box(m["trim"], (0, 0.42, -1.74), (1.9, 0.12, 0.12))
    # Windscreen folded flat onto the bonnet.
    p.box(m["trim"], (0, 1.09, 1.0), (1.5, 0.05, 0.7))
    p.box(m["glass"], (0, 1.11, 1.0), (1.32, 0.02, 0.56))
    p.tube(m["seat"], (0, 1.0, 1.48), (0, 1.07, 1.48), 0.2, segments=10)    # roundel
    p.tube(m["stripe"], (0, 1.0, 1.48), (0, 1.075, 1.48), 0.13, segments=5)
    for side in (-0.42, 0.42):
        p.box(m["seat"], (side, 0.78, 0.2), (0.5, 0.18, 0.5))          # front seats
        p.box(m["seat"], (side, 1.1, -0.02), (0.5, 0.55, 0.1))
    p.tube(m["trim"], (-0.3, 1.15, 0.5), (-0.3, 1.05, 0.35), 0.12, segments=8, radius_end=0.12)  # steering wheel
    # Roll bar.
    for side in (-0.8, 0.8):
        p.tube(m["trim"], (side, 0.9, -1.45), (side, 1.45, -1.45), 0.04, segments=6)
    p.tube(m["trim"], (-0.8, 1.45, -1.45), (0.8, 1.45, -1.45), 0.04, segments=6)
    # Spare wheel and jerrycan on the back.
    p.tube(m["rubber"], (0, 0.8, -1.72), (0, 0.8, -1.95), 0.34, segments=10)
    p.tube(m["metal"], (0, 0.8, -1.7), (0, 0.8, -1.97), 0.18, segments=8)
    p.box(m["paint"], (0.6, 0.75, -1.82), (0.2, 0.4, 0.22))
    obj = p.build()
    for name, s, f in (("FL", -0.95, 1.2), ("FR", 0.95, 1.2), ("RL", -0.95, -1.2), ("RR", 0.95, -1.2)):
        wheel("wheel." + name, m, (s, 0.38, f), 0.38, 0.28, obj)
    empty("seat", JEEP_SEAT, obj)
    return obj, p


def build_jeep_gun(m):
    """The jeep's mounted gun, pivot at the mount (the object the game turns with the aim): post,
    yoke, receiver with spade grips at the back, ammunition box, shield, cooled barrel."""
    p = Part("JeepGun", texel=0.4)
    gu = 1.55
    p.tube(m["trim"], (0, 0.0, 0.55), (0, 1.38, 0.55), 0.06, segments=8)              # post
    p.tube(m["metal"], (0, 1.34, 0.55), (0, 1.42, 0.55), 0.1, segments=8)             # swivel
    for side in (-0.12, 0.12):
        p.box(m["metal"], (side, 1.47, 0.58), (0.03, 0.14, 0.12))                     # yoke
    p.box(m["metal"], (0, gu, 0.55), (0.2, 0.2, 0.6))                                 # receiver
    p.box(m["trim"], (0, gu + 0.11, 0.5), (0.17, 0.03, 0.4))                          # feed cover
    p.box(m["paint"], (-0.19, gu - 0.03, 0.55), (0.17, 0.2, 0.28))                    # ammunition box
    for side in (-0.09, 0.09):
        p.tube(m["trim"], (side, gu - 0.1, 0.22), (side, gu + 0.06, 0.22), 0.025, segments=6)  # spade grips
    p.box(m["metal"], (0, gu - 0.02, 0.25), (0.2, 0.04, 0.04))
    # Shield: a plate with a sighting notch, leaning back a little.
    p.prism(m["paint"], [(0.92, gu - 0.3), (0.97, gu - 0.3), (0.93, gu + 0.08), (0.88, gu + 0.08)], 0.8)
    for side in (-0.27, 0.27):
        p.prism(m["paint"], [(0.88, gu + 0.08), (0.93, gu + 0.08), (0.91, gu + 0.2), (0.86, gu + 0.2)], 0.26, side=side)
    p.tube(m["metal"], (0, gu, 0.85), (0, gu, 1.55), 0.055, segments=8)               # barrel jacket
    for k in range(4):
        p.tube(m["trim"], (0, gu, 0.95 + k * 0.16), (0, gu, 0.99 + k * 0.16), 0.062, segments=8)
    p.tube(m["metal"], (0, gu, 1.55), (0, gu, 2.08), 0.025, segments=6)               # barrel
    p.tube(m["trim"], (0, gu, 2.06), (0, gu, 2.15), 0.035, radius_end=0.042, segments=6)  # flash hider
    p.box(m["trim"], (0, gu + 0.1, 1.9), (0.02, 0.1, 0.02))                           # front sight
    obj = p.build()
    empty("muzzle", (0, gu, 2.15), obj)
    return obj, p


# ---------------------------------------------------------------------------------------------
# The gun car: an armed pickup in the enemies' red with a yellow stripe; its turret is a model
# of its own on the bed, and its wreck a scorched, sagging copy without glass or tyres.

GUN_CAR_TURRET = (0, 1.35, -0.8)  # the turret's pivot, from the car's base


def build_gun_car(m, burnt=False):
    name = "GunCarWreck" if burnt else "GunCar"
    p = Part(name, texel=1.0)
    pa = m["paint"]
    p.box(pa, (0, 0.8, 0), (2.2, 0.6, 4.3))                                         # body
    p.box(m["stripe"], (0, 1.06, 0), (2.24, 0.1, 4.32))                             # stripe
    p.box(m["trim"], (0, 0.42, 0), (1.9, 0.2, 3.8))                                 # chassis
    # Cab: windscreen sloped back, flat roof, low enough for the turret's gun to clear.
    p.prism(pa, [(0.15, 1.1), (1.7, 1.1), (1.35, 1.72), (0.25, 1.72)], 2.0, side=0)
    if not burnt:
        p.prism(m["glass"], [(1.56, 1.18), (1.71, 1.12), (1.37, 1.7), (1.3, 1.66)], 1.8)   # windscreen
        for side in (-1.0, 1.0):
            p.prism(m["glass"], [(0.45, 1.22), (1.4, 1.22), (1.2, 1.62), (0.5, 1.62)], 0.04, side=side)
    else:
        p.box(m["trim"], (0, 1.4, 0.9), (1.8, 0.5, 0.9))                           # burnt-out cab
    p.prism(pa, [(1.7, 0.5), (2.2, 0.55), (2.2, 1.08), (1.7, 1.14)], 2.1)             # bonnet
    p.box(m["trim"], (0, 0.7, 2.2), (2.0, 0.3, 0.1))                                # bumper and grille
    if not burnt:
        for side in (-0.75, 0.75):
            p.tube(m["light"], (side, 0.93, 2.18), (side, 0.93, 2.24), 0.1, segments=8)
    for side in (-1.05, 1.05):
        p.box(pa, (side, 1.3, -1.0), (0.1, 0.4, 2.3))                               # bed walls
    p.box(pa, (0, 1.3, -2.12), (2.2, 0.4, 0.1))                                     # tailgate
    p.box(m["trim"], (0, 1.12, -1.0), (2.0, 0.06, 2.2))                             # bed floor
    p.box(m["trim"], (0, 1.85, 0.55), (1.6, 0.06, 0.08))                            # roof rack
    obj = p.build()
    for wname, s, f in (("FL", -1.15, 1.4), ("FR", 1.15, 1.4), ("RL", -1.15, -1.4), ("RR", 1.15, -1.4)):
        wheel("wheel." + wname, m, (s, 0.45, f), 0.45, 0.32, obj, burnt=burnt)
    if burnt:
        # On its rims, leaning to one side, the turret thrown askew.
        obj.location = game_to_blender(0, -0.2, 0)
        obj.rotation_euler = (math.radians(1.5), math.radians(-4), 0)
        turret = build_gun_car_turret(m, name="GunCarWreckTurret")[0]
        turret.parent = obj
        turret.location = game_to_blender(0.15, GUN_CAR_TURRET[1] - 0.1, GUN_CAR_TURRET[2])
        turret.rotation_euler = (math.radians(-12), math.radians(10), math.radians(28))
    return obj, p


def build_gun_car_turret(m, name="GunCarTurret"):
    """The gun car's turret, pivot at its ring: a ring mount, a shield, a heavy gun."""
    p = Part(name, texel=0.5)
    p.tube(m["trim"], (0, 0.0, 0), (0, 0.22, 0), 0.5, segments=12)                    # ring
    p.tube(m["metal"], (0, 0.22, 0), (0, 0.4, 0), 0.14, segments=8)                   # pedestal
    p.box(m["metal"], (0, 0.5, 0.05), (0.26, 0.22, 0.7))                              # receiver
    p.box(m["paint"], (-0.22, 0.46, 0.05), (0.16, 0.2, 0.3))                          # ammunition box
    p.prism(m["paint"], [(0.38, 0.25), (0.44, 0.25), (0.4, 0.85), (0.34, 0.85)], 1.0)  # shield
    for side in (-0.48, 0.48):
        p.prism(m["paint"], [(0.15, 0.25), (0.38, 0.25), (0.34, 0.8), (0.15, 0.7)], 0.05, side=side)
    p.tube(m["metal"], (0, 0.5, 0.4), (0, 0.5, 1.3), 0.06, segments=8)                # jacket
    p.tube(m["metal"], (0, 0.5, 1.3), (0, 0.5, 2.02), 0.03, segments=6)               # barrel
    p.tube(m["trim"], (0, 0.5, 2.0), (0, 0.5, 2.1), 0.045, segments=6)                # muzzle brake
    for side in (-0.1, 0.1):
        p.tube(m["trim"], (side, 0.42, -0.3), (side, 0.58, -0.3), 0.025, segments=6)  # grips
    obj = p.build()
    empty("muzzle", (0, 0.5, 2.1), obj)
    return obj, p


# ---------------------------------------------------------------------------------------------
# The helicopter: a camouflaged transport with a glass nose, a long tail boom and skids; the
# main rotor is its own model on the object the game spins. The rope hangs from `rope.anchor`
# by the open door on its right.

HELI_CENTRE = 1.41  # the hull's centre above the skids (the helicopter object's own origin)


def build_helicopter(m):
    p = Part("Helicopter", texel=2.0)
    c = HELI_CENTRE
    pa = m["paint"]
    p.blob(pa, (0, c, 0), (1.2, 1.0, 2.3), segments=12, rings=8)                     # hull
    p.blob(m["glass"], (0, c + 0.2, 1.55), (0.85, 0.62, 0.85), segments=10, rings=6)   # nose glass
    p.box(m["trim"], (1.1, c - 0.1, 0.1), (0.12, 1.05, 1.5))                          # open door
    p.box(pa, (0, c + 1.0, -0.5), (0.9, 0.35, 1.6), taper=(0.8, 0.8))                 # engine housing
    p.tube(m["trim"], (0, c + 1.0, 0), (0, c + 1.3, 0), 0.1, segments=8)              # mast
    p.box(pa, (0, c + 0.3, -4.2), (0.5, 0.5, 4.4), taper=(0.5, 0.55))                 # tail boom
    p.prism(pa, [(-6.0, c + 0.3), (-6.55, c + 0.3), (-6.75, c + 1.7), (-6.35, c + 1.7)], 0.14)  # fin
    p.box(pa, (0, c + 0.35, -5.8), (1.5, 0.06, 0.45))                                 # stabiliser
    for side in (-1.0, 1.0):
        p.tube(m["trim"], (side, 0.06, -1.6), (side, 0.06, 1.5), 0.06, segments=6)   # skids
        p.tube(m["trim"], (side, 0.06, 1.5), (side, 0.3, 1.9), 0.06, segments=6)
        for f in (-0.9, 0.9):
            p.tube(m["trim"], (side, 0.06, f), (side * 0.7, c - 0.7, f), 0.045, segments=5)  # struts
    # Tail rotor: still, two crossed blades on the fin's right.
    tr = (0.14, c + 1.25, -6.45)
    p.tube(m["trim"], (0.07, tr[1], tr[2]), (0.2, tr[1], tr[2]), 0.07, segments=6)
    p.box(m["metal"], (0.18, tr[1], tr[2]), (0.03, 1.5, 0.16))
    p.box(m["metal"], (0.18, tr[1], tr[2]), (0.03, 0.16, 1.5))
    p.blob(m["light"], (0, c - 0.95, 1.8), (0.12, 0.12, 0.12), segments=6, rings=4)   # lamp
    obj = p.build()
    empty("rope.anchor", (1.2, c - 0.6, 0.1), obj)
    return obj, p


def build_rotor(m):
    """The main rotor, origin at the hub the game spins: four blades 4.5 m long."""
    p = Part("HelicopterRotor", texel=2.0)
    p.tube(m["trim"], (0, -0.09, 0), (0, 0.09, 0), 0.25, segments=8)
    p.tube(m["metal"], (0, 0.09, 0), (0, 0.2, 0), 0.1, segments=6)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ds, df = math.cos(a), math.sin(a)
        ws, wf = -df * 0.16, ds * 0.16  # half the blade's chord, across it
        e0, e1 = 0.2, 4.5
        p.slab(m["metal"], [
            (ds * e0 + ws, 0.03, df * e0 + wf), (ds * e1 + ws, 0.03, df * e1 + wf),
            (ds * e1 - ws, 0.03, df * e1 - wf), (ds * e0 - ws, 0.03, df * e0 - wf)], 0.05)
    obj = p.build()
    return obj, p


def build_rope_segment(m):
    """One rope segment: a braided strand hanging 0.75 m down from its top."""
    p = Part("RopeSegment", texel=0.25)
    p.tube(m["rope"], (0, 0, 0), (0, -0.76, 0), 0.035, segments=6)
    obj = p.build()
    return obj, p


def rope_materials(seed):
    return {"rope": material("Rope", paint("rope", "#c9b48a", seed, dark="#7a6642", size=64), roughness=0.95)}
