"""Renders the weapon bar's and the shop's gun pictures (256 x 128, transparent, right side, muzzle
to the right) from the gun models themselves, so a picture always matches the gun in the hand.
A light rim around each picture keeps it readable on the dark panels of the HUD and the shop.
Run by scripts/build-assets after assets/models/Guns.py:
  blender -b --factory-startup --python-exit-code 1 --python assets/sprites/weapons/render.py"""
import os
import sys

import bpy
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, "..", "..", "models")
sys.path.insert(0, os.path.join(MODELS, "lib"))
import guns  # noqa: E402
from mathutils import Vector  # noqa: E402

# This Blender's glTF importer still uses numpy's removed `bool` alias.
if not hasattr(np, "bool"):
    np.bool = bool

W, H = 256, 128
MARGIN = 12
RIM = (0.92, 0.94, 0.96)
RIM_PIXELS = 2.2
SHOP_GUNS = ["Ranger", "Carbine", "Stinger", "Breacher", "Longshot", "Hammer"]


def with_rim(rgba):
    """The picture over its own coverage spread outward by RIM_PIXELS, in the rim colour."""
    alpha = rgba[..., 3]
    reach = int(np.ceil(RIM_PIXELS))
    spread = np.zeros_like(alpha)
    padded = np.pad(alpha, reach)
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            d = np.hypot(dx, dy)
            if d > RIM_PIXELS + 0.5:
                continue
            shifted = padded[reach + dy:reach + dy + alpha.shape[0], reach + dx:reach + dx + alpha.shape[1]]
            spread = np.maximum(spread, shifted * min(1.0, RIM_PIXELS + 0.5 - d))
    under = spread * 0.9 * (1 - alpha)
    out_a = alpha + under
    out = np.zeros_like(rgba)
    safe = np.where(out_a > 0, out_a, 1)
    for i in range(3):
        out[..., i] = (rgba[..., i] * alpha + RIM[i] * under) / safe
    out[..., 3] = out_a
    return out


def picture(name):
    guns.reset()
    bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, name + ".glb"))
    guns.studio()
    lo, hi = guns.mesh_bounds()
    centre = (lo + hi) / 2
    length, height = hi.y - lo.y, hi.z - lo.z
    scale = max(length * W / (W - 2 * MARGIN), height * W / (H - 2 * MARGIN))
    # The gun's right side faces Blender's -X; look from there, up is up, the muzzle (-Y) to the right.
    guns.camera(centre + Vector((-3, 0, 0)), centre, ortho_scale=scale)
    path = os.path.join(HERE, name.lower() + ".png")
    guns.render(path, W, H)
    img = bpy.data.images.load(path)
    rgba = np.array(img.pixels[:], np.float32).reshape(H, W, 4)
    # Rendered colours come unpremultiplied; the rim goes under them.
    img.pixels.foreach_set(with_rim(rgba).ravel())
    img.filepath_raw = path
    img.file_format = "PNG"
    img.save()


for gun in SHOP_GUNS:
    picture(gun)
    print("drew", gun.lower() + ".png")
