# The game's people: one low-poly body on one skeleton, dressed per variant, posed by clips.
# Poses are written as hip height, trunk angles and where the feet and hands go; the limbs reach
# there by a two-bone solve, so feet stay on the ground and both hands stay on the gun.
import math
import os

import bmesh
import bpy
import numpy as np
from mathutils import Matrix, Quaternion, Vector

FPS = 30
TEX = 128

# Rest joints, Blender axes: Z up, the body faces -Y, +X is the body's left.
JOINTS = {
    "hips": ((0, 0, 0.94), (0, 0, 1.04)),
    "spine": ((0, 0, 1.04), (0, 0, 1.22)),
    "chest": ((0, 0, 1.22), (0, 0, 1.46)),
    "neck": ((0, 0, 1.46), (0, 0, 1.55)),
    "head": ((0, 0, 1.55), (0, 0, 1.80)),
    "upperarm.L": ((0.2, 0, 1.42), (0.23, 0, 1.14)),
    "forearm.L": ((0.23, 0, 1.14), (0.245, -0.01, 0.89)),
    "hand.L": ((0.245, -0.01, 0.89), (0.25, -0.02, 0.79)),
    "thigh.L": ((0.1, 0, 0.93), (0.1, 0, 0.51)),
    "shin.L": ((0.1, 0, 0.51), (0.1, 0.01, 0.1)),
    "foot.L": ((0.1, 0.01, 0.1), (0.1, -0.13, 0.03)),
}
PARENT = {"hips": None, "spine": "hips", "chest": "spine", "neck": "chest", "head": "neck",
          "upperarm": "chest", "forearm": "upperarm", "hand": "forearm",
          "thigh": "hips", "shin": "thigh", "foot": "shin"}
for _n in list(JOINTS):
    if _n.endswith(".L"):
        (h, t) = JOINTS[_n]
        JOINTS[_n[:-2] + ".R"] = ((-h[0], h[1], h[2]), (-t[0], t[1], t[2]))
BONES = ["hips", "spine", "chest", "neck", "head"] + [
    f"{b}.{s}" for s in "LR" for b in ("upperarm", "forearm", "hand", "thigh", "shin", "foot")]


# The grip in the right hand's frame: down the palm from the wrist, at the palm's front.
GRIP_HAND = Vector((-0.03, 0.06, 0.01))


def parent_of(bone):
    base, _, side = bone.partition(".")
    p = PARENT[base]
    return None if p is None else (p + "." + side if side and p in ("upperarm", "forearm", "thigh", "shin") else p)


def linear(hex_color):
    h = hex_color.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    return [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c] + [1.0]


# ---------------------------------------------------------------- textures (grey detail; colour is the factor)

def periodic_noise(size, cells, seed):
    # Smooth value noise that tiles: a random grid of `cells`, wrapped and bicubic-blended.
    rng = np.random.default_rng(seed)
    grid = rng.random((cells, cells))
    x = np.arange(size) * cells / size
    i0 = np.floor(x).astype(int)
    f = x - i0
    f = f * f * (3 - 2 * f)
    i1 = (i0 + 1) % cells
    rows = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
    rows1 = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
    return rows * (1 - f)[:, None] + rows1 * f[:, None]


def fabric(seed, camo):
    n = 0.55 * periodic_noise(TEX, 4, seed) + 0.3 * periodic_noise(TEX, 8, seed + 1) + 0.15 * periodic_noise(TEX, 32, seed + 2)
    y = np.arange(TEX)
    weave = 0.03 * np.sin(y * math.pi / 2)[:, None] + 0.03 * np.sin(y * math.pi / 2)[None, :]
    # The colour comes from the material, so the cloth stays near white and only darkens it.
    if camo:
        v = np.where(n > 0.58, 0.7, np.where(n < 0.4, 1.0, 0.92))
    else:
        v = 0.94 + 0.2 * (n - 0.5)
    return np.clip(v + weave - 0.03, 0, 1)


def face_texture():
    # Skin with a face, spherical: u around the head (the face at u = 0.5), v up the head.
    v = np.ones((TEX, TEX)) * 0.96 + 0.04 * periodic_noise(TEX, 16, 7)
    u, w = np.meshgrid(np.linspace(0, 1, TEX), np.linspace(0, 1, TEX))

    def blob(cu, cv, ru, rv, val):
        nonlocal v
        d = ((u - cu) / ru) ** 2 + ((w - cv) / rv) ** 2
        v = np.where(d < 1, val, v)

    for side in (-1, 1):
        blob(0.5 + side * 0.07, 0.52, 0.035, 0.03, 0.92)   # eye white
        blob(0.5 + side * 0.07, 0.52, 0.016, 0.026, 0.08)  # pupil
        blob(0.5 + side * 0.075, 0.585, 0.05, 0.012, 0.35)  # brow
    blob(0.5, 0.36, 0.05, 0.012, 0.45)  # mouth
    blob(0.5, 0.44, 0.018, 0.03, 0.82)  # nose shade
    return v


def make_image(name, grey):
    img = bpy.data.images.new(name, TEX, TEX, alpha=False)
    rgba = np.ones((TEX, TEX, 4), dtype=np.float32)
    g = np.clip(grey, 0, 1).astype(np.float32)
    rgba[..., 0] = rgba[..., 1] = rgba[..., 2] = g
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img


def make_material(name, hex_color, image, rough=0.85, metal=0.0):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    tex = nt.nodes.new("ShaderNodeTexImage")
    tex.image = image
    mix = nt.nodes.new("ShaderNodeMix")
    mix.data_type = "RGBA"
    mix.blend_type = "MULTIPLY"
    mix.inputs[0].default_value = 1.0
    mix.inputs[7].default_value = linear(hex_color)
    nt.links.new(tex.outputs["Color"], mix.inputs[6])
    nt.links.new(mix.outputs[2], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    return m


MATERIALS = ["Uniform", "Trousers", "Skin", "Helmet", "Gear", "Boots"]


# ---------------------------------------------------------------- mesh

class Builder:
    # One mesh of rigid parts: every part belongs to one bone and one material, with UVs
    # projected in metres (cloth) or around the head (the face).
    def __init__(self):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.deform = self.bm.verts.layers.deform.new()
        self.groups = {b: i for i, b in enumerate(BONES)}

    def _finish(self, geom_verts, bone, mat, uv="box", centre=None, axis=None):
        # uv: "box" projects each face along its main axis; "wrap" runs round `axis` (a point and
        # a direction) and along it, smooth-shaded; "face" wraps round the head from `centre`.
        verts = [v for v in geom_verts if isinstance(v, bmesh.types.BMVert)]
        faces = set()
        for v in verts:
            v[self.deform][self.groups[bone]] = 1.0
            faces.update(v.link_faces)
        s = 1.6  # cloth repeats every 0.6 m
        if axis is not None:
            origin, direction = axis
            direction = direction.normalized()
            side = direction.orthogonal().normalized()
            other = direction.cross(side)
        for f in faces:
            f.material_index = MATERIALS.index(mat)
            if uv == "face":
                uvs = []
                for loop in f.loops:
                    d = loop.vert.co - centre
                    uvs.append((0.5 + math.atan2(d.x, -d.y) / (2 * math.pi),
                                0.5 + math.asin(max(-1, min(1, d.z / max(d.length, 1e-6)))) / math.pi))
                f.smooth = True
            elif uv == "wrap":
                uvs = []
                for loop in f.loops:
                    d = loop.vert.co - origin
                    uvs.append([math.atan2(d.dot(other), d.dot(side)) / (2 * math.pi), d.dot(direction) * s])
                f.smooth = abs(f.normal.dot(direction)) < 0.9  # the ends stay flat
                for u in uvs[1:]:  # one side of the seam for the whole face
                    u[0] += round(uvs[0][0] - u[0])
                uvs = [(u * 0.3 * s * 2 * math.pi, v) for u, v in uvs]
            elif uv == "plain":
                uvs = [(0.08 + 0.04 * loop.vert.co.x, 0.1 + 0.04 * loop.vert.co.z) for loop in f.loops]
            else:
                n = f.normal
                a = abs(n.x), abs(n.y), abs(n.z)
                i, j = (1, 2) if a[0] >= a[1] and a[0] >= a[2] else (0, 2) if a[1] >= a[2] else (0, 1)
                uvs = [(loop.vert.co[i] * s, loop.vert.co[j] * s) for loop in f.loops]
            for loop, u in zip(f.loops, uvs):
                loop[self.uv].uv = u
        return verts

    def box(self, bone, mat, centre, size, taper=1.0, rot=None):
        m = Matrix.Translation(centre) @ (rot.to_4x4() if rot else Matrix()) @ Matrix.Diagonal((*size, 1))
        g = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        if taper != 1.0:  # the top face narrower (or wider) than the bottom
            top = max(v.co.z for v in g["verts"])
            for v in g["verts"]:
                if abs(v.co.z - top) < 1e-5:
                    v.co.x = centre[0] + (v.co.x - centre[0]) * taper
        return self._finish(g["verts"], bone, mat)

    def tube(self, bone, mat, a, b, r1, r2, segs=8, cap=True):
        a, b = Vector(a), Vector(b)
        axis = b - a
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((a + b) / 2) @ rot
        g = bmesh.ops.create_cone(self.bm, cap_ends=cap, segments=segs, radius1=r1, radius2=r2,
                                  depth=axis.length, matrix=m)
        return self._finish(g["verts"], bone, mat, uv="wrap", axis=(a, axis))

    def ball(self, bone, mat, centre, radius, scale=(1, 1, 1), segs=8, rings=6, uv="wrap"):
        m = Matrix.Translation(centre) @ Matrix.Diagonal((*scale, 1))
        g = bmesh.ops.create_uvsphere(self.bm, u_segments=segs, v_segments=rings, radius=radius, matrix=m)
        return self._finish(g["verts"], bone, mat, uv=uv, centre=Vector(centre), axis=(Vector(centre), Vector((0, 0, 1))))

    def dome(self, bone, mat, centre, radius, scale=(1, 1, 1), segs=10, rings=8):
        # A shell over the top of the head: a whole squashed sphere whose lower half stays inside.
        return self.ball(bone, mat, centre, radius, scale=scale, segs=segs, rings=rings)

    def to_object(self, name, materials):
        me = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self.bm.to_mesh(me)
        self.bm.free()
        for m in materials:
            me.materials.append(m)
        obj = bpy.data.objects.new(name, me)
        bpy.context.collection.objects.link(obj)
        for b in BONES:
            obj.vertex_groups.new(name=b)
        return obj


def J(name, end=0):
    return Vector(JOINTS[name][end])


def build_body(v):
    # v: the variant's look (see VARIANTS in People.py): colours and which gear it wears.
    b = Builder()
    for s, x in (("L", 1), ("R", -1)):
        # legs: thigh, knee, shin, boot
        b.tube(f"thigh.{s}", "Trousers", J(f"thigh.{s}") + Vector((0, 0, 0.06)), J(f"thigh.{s}", 1), 0.088, 0.068)
        b.ball(f"shin.{s}", "Trousers", J(f"shin.{s}"), 0.066, segs=8, rings=5)
        b.box(f"shin.{s}", "Gear", J(f"shin.{s}") + Vector((0, -0.06, 0.0)), (0.1, 0.03, 0.1))  # knee pad
        b.tube(f"shin.{s}", "Trousers", J(f"shin.{s}"), J(f"shin.{s}", 1) + Vector((0, 0, 0.06)), 0.062, 0.052)
        b.tube(f"shin.{s}", "Boots", J(f"foot.{s}") + Vector((0, 0, -0.02)), J(f"foot.{s}") + Vector((0, 0, 0.12)), 0.062, 0.058)
        b.box(f"foot.{s}", "Boots", Vector((x * 0.1, -0.045, 0.045)), (0.115, 0.27, 0.09), taper=0.9)
        b.box(f"foot.{s}", "Gear", Vector((x * 0.1, -0.045, 0.006)), (0.125, 0.28, 0.012))  # sole
        # arms: shoulder, sleeve, elbow, forearm, hand
        sh = J(f"upperarm.{s}")
        b.ball(f"upperarm.{s}", "Uniform", sh + Vector((x * 0.01, 0, -0.01)), 0.075, segs=8, rings=6)
        b.tube(f"upperarm.{s}", "Uniform", sh, J(f"upperarm.{s}", 1), 0.068, 0.056)
        b.ball(f"forearm.{s}", "Uniform", J(f"forearm.{s}"), 0.055, segs=8, rings=5)
        b.tube(f"forearm.{s}", "Uniform", J(f"forearm.{s}"), J(f"forearm.{s}").lerp(J(f"forearm.{s}", 1), 0.55), 0.055, 0.05)
        b.tube(f"forearm.{s}", "Skin", J(f"forearm.{s}").lerp(J(f"forearm.{s}", 1), 0.5), J(f"forearm.{s}", 1), 0.046, 0.04)
        hand = J(f"hand.{s}")
        b.box(f"hand.{s}", "Skin", hand + Vector((0, -0.005, -0.05)), (0.035, 0.075, 0.1))
        b.box(f"hand.{s}", "Skin", hand + Vector((-x * 0.01, -0.045, -0.035)), (0.03, 0.03, 0.06))  # thumb
        # shoulder strap of the webbing
        b.box("chest", "Gear", Vector((x * 0.12, 0, 1.38)), (0.06, 0.27, 0.03))
    # pelvis and belt
    b.box("hips", "Trousers", Vector((0, 0.0, 0.95)), (0.34, 0.21, 0.16))
    b.box("hips", "Gear", Vector((0, 0.0, 1.02)), (0.36, 0.23, 0.05))
    b.box("hips", "Gear", Vector((0.0, 0.125, 1.0)), (0.12, 0.04, 0.07))  # belt pouch behind
    # torso
    b.box("spine", "Uniform", Vector((0, 0, 1.13)), (0.32, 0.2, 0.2), taper=1.1)
    b.box("chest", "Uniform", Vector((0, 0.0, 1.34)), (0.4, 0.22, 0.24), taper=1.08)
    b.box("chest", "Gear", Vector((0, 0.0, 1.27)), (0.38, 0.26, 0.26))  # vest
    for i, px in enumerate((-0.11, 0.0, 0.11)):
        b.box("chest", "Gear", Vector((px, -0.14, 1.22)), (0.09, 0.05, 0.1))  # magazine pouches
    b.box("chest", "Uniform", Vector((0, 0.0, 1.45)), (0.18, 0.16, 0.04))  # collar
    b.tube("neck", "Skin", J("neck") + Vector((0, 0, -0.02)), J("neck", 1), 0.055, 0.05, segs=8)
    # head: the face looks along -Y
    hc = Vector((0, -0.01, 1.655))
    b.ball("head", "Skin", hc, 0.11, scale=(0.92, 1.0, 1.12), segs=12, rings=8, uv="face")
    b.box("head", "Skin", hc + Vector((0, -0.105, -0.01)), (0.03, 0.03, 0.045))  # nose
    for x in (1, -1):
        b.box("head", "Skin", hc + Vector((x * 0.1, 0.01, 0)), (0.02, 0.04, 0.055))  # ears
    b.box("head", "Skin", hc + Vector((0, -0.06, -0.09)), (0.1, 0.07, 0.04))  # jaw
    headwear = v["headwear"]
    if headwear == "helmet":
        b.dome("head", "Helmet", hc + Vector((0, 0.005, 0.035)), 0.145, scale=(0.95, 1.05, 0.72))
        b.tube("head", "Helmet", hc + Vector((0, 0.005, 0.005)), hc + Vector((0, 0.005, 0.03)), 0.15, 0.145, segs=12)
        b.box("head", "Gear", hc + Vector((0, -0.155, 0.055)), (0.09, 0.03, 0.04))  # goggles on the brim
    elif headwear == "cap":
        b.dome("head", "Helmet", hc + Vector((0, 0.0, 0.04)), 0.128, scale=(0.95, 1.02, 0.72))
        b.box("head", "Helmet", hc + Vector((0, -0.15, 0.03)), (0.17, 0.09, 0.015))  # peak
    elif headwear == "boonie":
        b.dome("head", "Helmet", hc + Vector((0, 0.0, 0.045)), 0.128, scale=(0.95, 1.02, 0.72))
        b.tube("head", "Helmet", hc + Vector((0, 0, 0.03)), hc + Vector((0, 0, 0.05)), 0.21, 0.2, segs=12)
    if v.get("headset"):
        for x in (1, -1):
            b.tube("head", "Gear", hc + Vector((x * 0.1, 0.0, 0.0)), hc + Vector((x * 0.135, 0.0, 0.0)), 0.045, 0.04, segs=8)
        b.box("head", "Gear", hc + Vector((-0.1, -0.06, -0.05)), (0.015, 0.1, 0.015))  # microphone
    back = v["back"]
    if back == "pack":
        b.box("chest", "Gear", Vector((0, 0.2, 1.27)), (0.32, 0.15, 0.34), taper=0.9)
        b.box("chest", "Gear", Vector((0, 0.285, 1.2)), (0.24, 0.05, 0.16))  # pocket
        b.tube("chest", "Trousers", Vector((-0.18, 0.21, 1.47)), Vector((0.18, 0.21, 1.47)), 0.06, 0.06, segs=8)  # bedroll
        b.box("chest", "Gear", Vector((0.1, 0.22, 1.48)), (0.02, 0.02, 0.2))  # antenna base
        b.tube("chest", "Boots", Vector((0.1, 0.22, 1.55)), Vector((0.1, 0.25, 1.85)), 0.006, 0.004, segs=4)  # antenna
    elif back == "rockets":
        b.box("chest", "Gear", Vector((0, 0.17, 1.25)), (0.3, 0.08, 0.36))  # frame
        for x in (-0.09, 0.0, 0.09):
            b.tube("chest", "Helmet", Vector((x, 0.24, 1.05)), Vector((x, 0.24, 1.5)), 0.042, 0.042, segs=8)
            b.tube("chest", "Uniform", Vector((x, 0.24, 1.5)), Vector((x, 0.24, 1.6)), 0.042, 0.0, segs=8)  # warhead
    elif back == "roll":
        b.box("chest", "Gear", Vector((0, 0.17, 1.3)), (0.26, 0.08, 0.22))
        b.tube("chest", "Helmet", Vector((-0.16, 0.17, 1.14)), Vector((0.16, 0.17, 1.14)), 0.05, 0.05, segs=8)
    if v.get("cape"):  # a scrim of netting over the shoulders
        b.box("chest", "Helmet", Vector((0, 0.05, 1.44)), (0.46, 0.3, 0.05))
    return b


# ---------------------------------------------------------------- rig

def build_rig(name):
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bn in BONES:
        eb = arm.edit_bones.new(bn)
        eb.head, eb.tail = JOINTS[bn]
        # every bone's Z faces the body's front (up for the feet), so hinges turn about X
        eb.align_roll(Vector((0, 0, 1)) if bn.startswith("foot") else Vector((0, -1, 0)))
    for bn in BONES:
        p = parent_of(bn)
        if p:
            eb = arm.edit_bones[bn]
            eb.parent = arm.edit_bones[p]
            eb.use_connect = (Vector(eb.head) - Vector(arm.edit_bones[p].tail)).length < 1e-4
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def add_grip(rig):
    # An empty on the right hand at the palm: its -Y (the file's forward) along the barrel of a
    # held gun, its +Z up, as the hand frame of `apply_pose` holds it.
    grip = bpy.data.objects.new("grip.R", None)
    bpy.context.collection.objects.link(grip)
    grip.parent = rig
    grip.parent_type = "BONE"
    grip.parent_bone = "hand.R"
    bpy.context.view_layer.update()
    hand = rig.data.bones["hand.R"].matrix_local
    turn = Matrix(((-1, 0, 0), (0, 0, -1), (0, -1, 0))).transposed()
    want = posed(hand.to_3x3() @ turn, hand @ GRIP_HAND)
    grip.matrix_world = rig.matrix_world @ want
    grip.empty_display_size = 0.1
    return grip


# ---------------------------------------------------------------- posing

def frame_from(y, z_hint):
    # A bone frame with Y along `y` and Z as near `z_hint` as it can be.
    y = y.normalized()
    z = (z_hint - z_hint.dot(y) * y)
    if z.length < 1e-6:
        z = Vector((0, 0, 1)) if abs(y.z) < 0.9 else Vector((0, -1, 0))
        z = z - z.dot(y) * y
    z.normalize()
    x = y.cross(z)
    return Matrix((x, y, z)).transposed()


def posed(rot3, head):
    m = rot3.to_4x4()
    m.translation = head
    return m


def rot(x=0.0, y=0.0, z=0.0):
    # A rotation in the armature's axes, degrees: +x bends the trunk forward, +y tilts it to the
    # body's left, +z turns it to the left.
    return (Matrix.Rotation(math.radians(z), 3, "Z") @ Matrix.Rotation(math.radians(y), 3, "Y")
            @ Matrix.Rotation(math.radians(x), 3, "X"))


def solve_two(root, target, la, lb, pole):
    d = target - root
    dist = max(min(d.length, la + lb - 1e-4), abs(la - lb) + 1e-4)
    n = d.normalized()
    m = pole - pole.dot(n) * n
    m.normalize()
    cos_a = (la * la + dist * dist - lb * lb) / (2 * la * dist)
    sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
    elbow = root + la * (cos_a * n + sin_a * m)
    end = root + dist * n
    return elbow, end


class Poser:
    def __init__(self, rig):
        self.rig = rig
        self.pb = rig.pose.bones
        self.length = {b: rig.data.bones[b].length for b in BONES}
        self.rest = {b: rig.data.bones[b].matrix_local.copy() for b in BONES}

    def update(self):
        bpy.context.view_layer.update()

    def reset(self):
        for pb in self.pb:
            pb.matrix_basis = Matrix()
        self.update()

    def trunk(self, name, r):
        # `r` turns the bone from where its parent carries it, in the armature's axes.
        p = parent_of(name)
        carried = self.pb[p].matrix @ self.rest[p].inverted() @ self.rest[name] if p else self.rest[name]
        head = carried.translation
        self.pb[name].matrix = posed(carried.to_3x3() @ self.rest[name].to_3x3().inverted() @ r @ self.rest[name].to_3x3(), head)
        self.update()

    def carry(self, parent, point):
        # A rest-pose point carried along by `parent`'s current pose.
        return self.pb[parent].matrix @ self.rest[parent].inverted() @ point

    def limb(self, upper, lower, end, target, pole, end_frame, bend_front):
        # Two bones reaching `target`; the joint between them goes toward `pole`.
        s = self.pb[upper].head.copy()
        elbow, reach = solve_two(s, target, self.length[upper], self.length[lower], pole)
        y_u = elbow - s
        side = (reach - s) - (reach - s).dot(y_u.normalized()) * y_u.normalized()
        m_u = frame_from(y_u, side if bend_front else -side)
        self.pb[upper].matrix = posed(m_u, s)
        self.update()
        x = m_u.col[0].xyz
        y_l = (reach - elbow).normalized()
        m_l = Matrix((x, y_l, x.cross(y_l))).transposed()
        self.pb[lower].matrix = posed(m_l, elbow)
        self.update()
        self.pb[end].matrix = posed(end_frame if end_frame is not None else m_l, reach)
        self.update()

    def key(self, frame, prev):
        for b in BONES:
            pb = self.pb[b]
            q = pb.matrix_basis.to_quaternion()
            if b in prev and prev[b].dot(q) < 0:
                q.negate()
            prev[b] = q
            pb.rotation_quaternion = q
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=b)
            if b == "hips":
                pb.location = pb.matrix_basis.translation
                pb.keyframe_insert("location", frame=frame, group=b)


def gun_frame(barrel, up):
    # The right hand's frame holding a grip: the hand hangs down the grip (Y = -up), its front
    # (Z) exactly along the barrel.
    z = barrel.normalized()
    u = up - up.dot(z) * z
    y = -u.normalized()
    return Matrix((y.cross(z), y, z)).transposed()


def apply_pose(poser, p):
    # p: a dict with
    #   hips: (x, y, z) of the hips joint; hips_rot, spine, chest, neck, head: rot(...)
    #   feet: {"L": (ankle point, foot yaw deg, foot pitch deg), "R": ...} or None to hang them
    #   gun: (grip point, barrel dir, up dir) in armature space, or None
    #   left: "gun" (on the fore-grip at `fore` metres along the barrel) or a point, or None
    #   right: a point when there is no gun
    poser.reset()
    pb = poser.pb
    hips = pb["hips"]
    hips.matrix = posed(p.get("hips_rot", rot()) @ poser.rest["hips"].to_3x3(), Vector(p["hips"]))
    poser.update()
    for b in ("spine", "chest", "neck", "head"):
        poser.trunk(b, p.get(b, rot()))
    for s, x in (("L", 1), ("R", -1)):
        foot = p.get("feet", {}).get(s) if p.get("feet") else None
        if foot is not None:
            ankle, yaw, pitch = foot
            rest_foot = poser.rest[f"foot.{s}"].to_3x3()
            m_foot = rot(x=-pitch, z=yaw) @ rest_foot
            knee_dir = rot(z=yaw) @ Vector((x * 0.1, -1, 0))
            poser.limb(f"thigh.{s}", f"shin.{s}", f"foot.{s}", Vector(ankle), p.get("knee", {}).get(s, knee_dir),
                       m_foot, bend_front=True)
        else:
            fk = p.get("legs", {}).get(s, (rot(), rot(), rot()))
            for bone, r in zip(("thigh", "shin", "foot"), fk):
                poser.trunk(f"{bone}.{s}", r)
    gun = p.get("gun")
    if gun is not None:
        grip, barrel = Vector(gun[0]), Vector(gun[1]).normalized()
        m_hand = gun_frame(barrel, Vector(gun[2]))
        up = -m_hand.col[1].xyz
        wrist = grip - m_hand @ GRIP_HAND
        poser.limb("upperarm.R", "forearm.R", "hand.R", wrist, Vector(p.get("elbow_R", (-0.6, 0.5, -0.6))), m_hand,
                   bend_front=False)
        if p.get("fore"):
            fore = grip + barrel * p["fore"] + up * 0.01
            right = barrel.cross(up).normalized()
            y = (barrel * 0.4 + right).normalized()
            m_left = Matrix((up, y, up.cross(y))).transposed()
            wrist_l = fore - m_left @ Vector((0.025, 0.05, 0))
            poser.limb("upperarm.L", "forearm.L", "hand.L", wrist_l, Vector(p.get("elbow_L", (0.7, 0.3, -0.6))), m_left,
                       bend_front=False)
    for s, x in (("L", 1), ("R", -1)):
        t = p.get("hand_" + s)
        if t is not None:
            target, pole, m_end = t
            poser.limb(f"upperarm.{s}", f"forearm.{s}", f"hand.{s}", Vector(target), Vector(pole), m_end, bend_front=False)
        elif p.get("arms", {}).get(s):
            for bone, r in zip(("upperarm", "forearm", "hand"), p["arms"][s]):
                poser.trunk(f"{bone}.{s}", r)



# ---------------------------------------------------------------- clips

def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def mix(a, b, e):
    if isinstance(a, (int, float)):
        return a + (b - a) * e
    return tuple(mix(x, y, e) for x, y in zip(a, b))


def wave(t, period, phase=0.0):
    return math.sin(2 * math.pi * (t / period + phase))


def planted(spread=0.12, back=0.14, yaw_l=-10, yaw_r=-35, fwd=-0.12):
    return {"L": ((spread + 0.01, fwd, 0.1), yaw_l, 0), "R": ((-spread - 0.01, back, 0.1), yaw_r, 0)}


def recoil(t, period):
    # 1 at each shot, falling to 0 over a tenth of a second.
    k = 1 - (t % period) / 0.1
    return max(0.0, k) ** 2


class Stance:
    # Where a variant holds its gun: the grip in the aim, the fore hand's reach along the barrel,
    # and how far the gun climbs in a shot.
    def __init__(self, grip=(-0.11, -0.25, 1.33), fore=0.27, kick=1.0, head_down=4):
        self.grip, self.fore, self.kick, self.head_down = grip, fore, kick, head_down


def aim(st, t=0.0, kick=0.0, lean=0.0, drop=0.0):
    # Standing (or, with `drop`, kneeling) aim; `lean` turns the upper body out to a side.
    k = kick * st.kick
    breathe = wave(t, 2.0)
    g = Vector(st.grip) + Vector((0, 0.05 * k, 0.004 * breathe + 0.012 * k - drop))
    # leaning out carries the gun round the small of the back with the trunk
    base = Vector((0, 0, 1.04 - drop))
    g = base + rot(y=lean * -22) @ (g - base)
    p = {
        "hips": (0, 0.02, 0.92 - drop), "hips_rot": rot(z=-22),
        "spine": rot(x=3, z=-6, y=lean * -8), "chest": rot(x=2 - 3 * k + 0.8 * breathe, z=-8, y=lean * -14),
        "neck": rot(z=16, y=lean * 8), "head": rot(x=st.head_down, z=18, y=lean * 6),
        "feet": planted(),
        "gun": (g, (0, -1, 0.12 * k), (0, 0, 1)), "fore": st.fore,
    }
    if drop:
        p["feet"] = kneel_feet()
    return p


def kneel_feet():
    return {"L": ((0.14, -0.24, 0.1), -5, 0), "R": ((-0.13, 0.34, 0.13), -20, -75)}


def idle(st, t):
    b = wave(t, 2.0)
    return {
        "hips": (0, 0.0, 0.935), "hips_rot": rot(z=-6),
        "spine": rot(x=1 + 0.6 * b), "chest": rot(x=1 + 0.8 * b, z=-4), "neck": rot(z=4), "head": rot(x=2, z=6),
        "feet": planted(spread=0.13, back=0.04, yaw_l=-6, yaw_r=-22, fwd=-0.02),
        "gun": ((-0.13, -0.2, 1.1 + 0.004 * b), (0.45, -0.8, -0.35), (0, 0, 1)), "fore": st.fore * 0.9,
        "elbow_L": (0.6, 0.2, -0.8),
    }


def hiding(st, t):
    b = wave(t, 2.0)
    return {
        "hips": (0, 0.1, 0.5), "hips_rot": rot(x=18, z=-10),
        "spine": rot(x=14 + b), "chest": rot(x=10 + 0.8 * b), "neck": rot(x=-10), "head": rot(x=-12, z=10),
        "feet": kneel_feet(),
        "gun": ((-0.1, -0.32, 0.86 + 0.004 * b), (0.2, -0.75, 0.62), (0, 1, 0.8)), "fore": st.fore * 0.85,
        "elbow_L": (0.6, 0.0, -0.8), "elbow_R": (-0.7, 0.2, -0.7),
    }


def run(st, t, period=0.66, speed=3.3, lean=8, lift=0.22, bounce=0.05, height=0.86):
    # A foot on the ground slides back at the body's speed; in the air it swings forward.
    stance = 0.42
    feet = {}
    for s, x, phase in (("L", 1, 0.0), ("R", -1, 0.5)):
        c = (t / period + phase) % 1.0
        reach = speed * period * stance / 2
        if c < stance:
            y = -reach + 2 * reach * (c / stance)
            z, pitch = 0.1, 0
        else:
            e = (c - stance) / (1 - stance)
            y = reach - 2 * reach * ease(e)
            z = 0.1 + lift * math.sin(math.pi * e) ** 1.5
            pitch = 25 * math.sin(math.pi * e) - 15 * e
        feet[s] = ((x * 0.1, y - 0.05, z), 0, pitch)
    bob = abs(wave(t, period)) * bounce
    sway = wave(t, period)
    return {
        "hips": (0, 0.0, height + bob), "hips_rot": rot(x=lean, z=8 * sway),
        "spine": rot(x=6, z=-4 * sway), "chest": rot(x=2, z=-6 * sway), "neck": rot(x=-8), "head": rot(x=-4, z=2 * sway),
        "feet": feet,
        "gun": ((-0.12, -0.24, 1.12 + 0.01 * sway), (0.55, -0.75, 0.35), (0, 0.3, 1)), "fore": st.fore * 0.9,
        "elbow_L": (0.6, 0.2, -0.8), "elbow_R": (-0.7, 0.6, -0.5),
    }


def walk(st, t):
    return run(st, t, period=1.1, speed=1.4, lean=2, lift=0.08, bounce=0.02, height=0.9)


def reload(st, t, length):
    # Gun down and turned, the fore hand to the magazine and back, then up again.
    e = ease(t / 0.3) * (1 - ease((t - length + 0.35) / 0.3))
    m = ease((t - 0.3) / 0.35) * (1 - ease((t - length + 0.7) / 0.3))
    p = aim(st)
    grip = Vector(st.grip).lerp(Vector((-0.1, -0.22, 1.12)), e)
    barrel = Vector((0, -1, 0)).lerp(Vector((0.5, -0.7, 0.25)), e)
    p["gun"] = (grip, barrel, (0, 0, 1))
    p["chest"] = rot(x=2 + 6 * e, z=-8)
    p["head"] = rot(x=st.head_down + 20 * e, z=18 - 10 * e)
    if m > 0:
        p["fore"] = None
        mag = grip + Vector((0.03, -0.08, -0.06))
        pouch = Vector((0.12, -0.17, 1.2))
        target = pouch.lerp(mag, abs(math.cos(math.pi * min(1.0, (t - 0.3) / max(0.1, length - 1.0)))))
        p["hand_L"] = (target, (0.8, 0.4, -0.6), None)
    return p


def rope(st, t):
    # One hand on the rope above the head, the gun held low in the other, legs wrapped round it.
    sway = wave(t, 2.4)
    return {
        "hips": (0, 0.04, 0.94), "hips_rot": rot(x=-4, y=2 * sway),
        "spine": rot(x=-3), "chest": rot(x=-4, y=-6), "neck": rot(x=-10), "head": rot(x=8, z=-10),
        "legs": {"L": (rot(x=-25, y=-4), rot(x=45), rot(x=20)), "R": (rot(x=-8, y=4), rot(x=30), rot(x=20))},
        "gun": ((-0.2, -0.2, 1.0), (0.1, -0.7, -0.7), (0, -0.7, 0.7)),
        "hand_L": ((0.0, -0.06, 1.93 + 0.005 * sway), (0.9, 0.2, -0.2), None),
    }


def land(st, t):
    # Off the rope: the knees take the drop, then up into the stance.
    e = ease(t / 0.15) * (1 - ease((t - 0.15) / 0.35))
    p = idle(st, t)
    p["hips"] = (0, 0.05, 0.935 - 0.32 * e)
    p["spine"] = rot(x=1 + 25 * e)
    p["head"] = rot(x=2 - 15 * e, z=6)
    return p


def hit(st, t):
    # A flinch: the trunk snaps back and twists, the gun lifts, then the stance comes back.
    e = math.sin(math.pi * min(1.0, t / 0.4)) * (1 if t < 0.4 else 0)
    p = aim(st, kick=0.8 * e)
    p["spine"] = rot(x=3 - 12 * e, z=-6 + 8 * e)
    p["head"] = rot(x=st.head_down - 20 * e, z=18, y=10 * e)
    return p


def win(st, t):
    w = wave(t, 0.8)
    hop = max(0.0, wave(t, 0.8)) * 0.05
    return {
        "hips": (0, 0, 0.935 + hop), "spine": rot(x=-4), "chest": rot(x=-4), "neck": rot(x=-6), "head": rot(x=-12),
        "feet": planted(spread=0.14, back=0.02, yaw_l=8, yaw_r=-8, fwd=0.0) if hop < 0.005 else None,
        "legs": {"L": (rot(x=-6), rot(x=12), rot(x=-6)), "R": (rot(x=-6), rot(x=12), rot(x=-6))},
        "gun": ((-0.32, -0.05, 1.85 + 0.04 * w), (0.1, -0.25, 1), (0, 1, 0.2)), "elbow_R": (-1, 0.3, -0.2),
        "hand_L": ((0.3, -0.12, 1.72 + 0.1 * w), (1, 0.3, -0.4), None),
    }


def mounted(st, t):
    b = wave(t, 2.0)
    return {
        "hips": (0, 0.04, 0.93), "spine": rot(x=8), "chest": rot(x=6 + 0.6 * b), "head": rot(x=-6),
        "feet": planted(spread=0.16, back=0.18, yaw_l=-8, yaw_r=-20, fwd=-0.14),
        "gun": ((-0.14, -0.42, 1.16 + 0.003 * b), (0, -1, 0), (0, 0, 1)), "elbow_R": (-0.8, 0.5, -0.4),
        "hand_L": ((0.14, -0.45, 1.2 + 0.003 * b), (0.8, 0.5, -0.4), None),
    }


def shoot_crouch(st, t, period):
    return aim(st, t, kick=recoil(t, period), drop=0.45)


def fall(st, t, kind):
    # Deaths: from the stance to lying flat; `kind` picks backward, forward or crumpling sideways.
    e1 = ease(t / 0.3)
    e = ease((t - 0.1) / 0.6)
    p = {"hips": (0, 0, 0.935), "feet": None, "gun": None}
    if kind == "back":
        p["hips"] = (0, mix(0, 0.35, e), mix(0.935, 0.16, e))
        p["hips_rot"] = rot(x=mix(0, -84, e))
        p["spine"], p["chest"] = rot(x=mix(0, -8, e1)), rot(x=mix(0, -6, e))
        p["neck"], p["head"] = rot(x=mix(0, 8, e)), rot(x=mix(0, 8, e), z=mix(0, 35, e))
        p["legs"] = {"L": (rot(x=mix(0, -30, e1) * (1 - e) + 4 * e, y=-6 * e), rot(x=mix(0, 50, e1) * (1 - e) + 8 * e), rot(x=mix(0, -70, e))),
                     "R": (rot(x=-15 * e1 * (1 - e) - 30 * e, y=8 * e), rot(x=mix(0, 40, e1) * (1 - e) + 70 * e), rot(x=mix(0, -60, e)))}
        p["arms"] = {"L": (rot(x=mix(0, 30, e), y=mix(0, -80, e)), rot(x=mix(0, -30, e)), rot()),
                     "R": (rot(x=mix(0, 20, e), y=mix(0, 60, e)), rot(x=mix(0, -50, e)), rot())}
    elif kind == "front":
        p["hips"] = (0, mix(0, -0.4, e), mix(0.935, 0.15, e))
        p["hips_rot"] = rot(x=mix(0, 86, e), z=mix(0, 8, e))
        p["spine"], p["chest"] = rot(x=mix(0, 10, e1) * (1 - e)), rot(x=mix(0, 6, e1) * (1 - e))
        p["neck"], p["head"] = rot(x=mix(0, -20, e)), rot(x=mix(0, -25, e), z=mix(0, -70, e))
        p["legs"] = {"L": (rot(x=mix(0, -35, e1) * (1 - e) + 6 * e), rot(x=mix(0, 60, e1) * (1 - e) + 10 * e), rot(x=mix(0, 60, e))),
                     "R": (rot(x=mix(0, -10, e)), rot(x=mix(0, 30, e1) * (1 - e) + 25 * e), rot(x=mix(0, 60, e)))}
        p["arms"] = {"L": (rot(x=mix(0, -150, e), y=mix(0, -20, e)), rot(x=mix(0, -40, e)), rot()),
                     "R": (rot(x=mix(0, 10, e), y=mix(0, 70, e)), rot(x=mix(0, -30, e)), rot())}
    else:  # knees go, then over onto the left side
        e2 = ease((t - 0.35) / 0.55)
        p["hips"] = (mix(0, 0.3, e2), mix(0, 0.1, e), mix(0.935, 0.5, e) * (1 - e2) + 0.18 * e2)
        p["hips_rot"] = rot(x=mix(0, 25, e) * (1 - e2) + 5 * e2, y=mix(0, 85, e2), z=mix(0, 25, e2))
        p["spine"], p["chest"] = rot(x=mix(0, 15, e)), rot(x=mix(0, 10, e), y=mix(0, 5, e2))
        p["neck"], p["head"] = rot(x=mix(0, 15, e)), rot(x=mix(0, 20, e), y=mix(0, -20, e2))
        p["legs"] = {"L": (rot(x=mix(0, -80, e)), rot(x=mix(0, 110, e)), rot(x=mix(0, -20, e))),
                     "R": (rot(x=mix(0, -60, e)), rot(x=mix(0, 100, e)), rot(x=mix(0, -20, e)))}
        p["arms"] = {"L": (rot(x=mix(0, -80, e2), y=mix(0, 15, e2)), rot(x=mix(0, -40, e)), rot()),
                     "R": (rot(x=mix(0, -50, e), y=mix(0, 20, e2)), rot(x=mix(0, -70, e)), rot())}
    return p


# Clips: (name, seconds, loops, pose at time t). Loops have their last key equal to the first.
def enemy_clips(st, reload_seconds):
    return [
        ("stand", 2.0, True, lambda t: aim(st, t)),
        ("shooting", 0.4, True, lambda t: aim(st, t, kick=recoil(t, 0.1333))),
        ("shoot_stand", reload_seconds, True, lambda t: reload(st, t, reload_seconds)),
        ("hiding", 2.0, True, lambda t: hiding(st, t)),
        ("run", 0.66, True, lambda t: run(st, t)),
        ("shengjiang", 2.4, True, lambda t: rope(st, t)),
        ("land", 0.6, False, lambda t: land(st, t)),
        ("hit", 0.5, False, lambda t: hit(st, t)),
        ("shoot_crouch", 0.4, True, lambda t: shoot_crouch(st, t, 0.1333)),
        ("die01", 1.0, False, lambda t: fall(st, t, "back")),
        ("die02", 1.0, False, lambda t: fall(st, t, "front")),
        ("die03", 1.1, False, lambda t: fall(st, t, "side")),
    ]


def avatar_clips(st):
    return [
        ("idle", 2.0, True, lambda t: idle(st, t)),
        ("run", 0.66, True, lambda t: run(st, t)),
        ("walk", 1.1, True, lambda t: walk(st, t)),
        ("cover", 2.0, True, lambda t: hiding(st, t)),
        # The avatar's shots come at its gun's own rate, so its aim holds still between them.
        ("shoot", 2.0, True, lambda t: aim(st, t)),
        ("shoot_left", 2.0, True, lambda t: aim(st, t, lean=-1)),
        ("shoot_right", 2.0, True, lambda t: aim(st, t, lean=1)),
        ("reload", 1.6, False, lambda t: reload(st, t, 1.6)),
        ("hit", 0.5, False, lambda t: hit(st, t)),
        ("win", 1.6, True, lambda t: win(st, t)),
        ("die", 1.0, False, lambda t: fall(st, t, "back")),
        ("standCar", 2.0, True, lambda t: mounted(st, t)),
    ]


# ---------------------------------------------------------------- build, check, export

def lowest_point(body):
    dg = bpy.context.evaluated_depsgraph_get()
    ev = body.evaluated_get(dg)
    me = ev.to_mesh()
    co = np.empty(len(me.vertices) * 3)
    me.vertices.foreach_get("co", co)
    ev.to_mesh_clear()
    return co.reshape(-1, 3)[:, 2].min()


def bake_clip(poser, body, clip, grounded):
    name, seconds, loops, pose_at = clip
    rig = poser.rig
    action = bpy.data.actions.new(name)
    rig.animation_data.action = action
    frames = max(2, round(seconds * FPS))
    # Short clips keyed every frame; longer ones every few, played back linearly between.
    step = 1 if seconds <= 0.7 else 2 if seconds <= 1.2 else 3
    prev = {}
    report = []
    for f in sorted(set(range(0, frames, step)) | {frames}):
        t = (f % frames if loops else f) / FPS
        apply_pose(poser, pose_at(t))
        low = lowest_point(body)
        # Nothing goes through the ground; what lies or kneels rests on it.
        if low < 0 or (grounded and f > frames * 0.7):
            poser.pb["hips"].matrix = Matrix.Translation((0, 0, -low)) @ poser.pb["hips"].matrix
            poser.update()
            low = lowest_point(body)
        report.append(low)
        poser.key(f, prev)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 1, action)
    strip.name = name
    track.mute = True
    rig.animation_data.action = None
    return frames, report


def build_variant(v, clips, out_path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS
    images = {
        "Uniform": make_image("uniform", fabric(11, v.get("camo", True))),
        "Trousers": make_image("trousers", fabric(21, v.get("camo", True))),
        "Skin": make_image("skin", face_texture()),
        "Helmet": make_image("helmet", fabric(31, False) * 0.95),
        "Gear": make_image("gear", fabric(41, False)),
        "Boots": make_image("boots", fabric(51, False) * 0.9),
    }
    mats = [make_material(n, v["colors"][n], images[n], rough=0.85) for n in MATERIALS]
    rig = build_rig(v["name"] + "Rig")
    body = build_body(v).to_object(v["name"], mats)
    body.parent = rig
    mod = body.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    add_grip(rig)
    rig.animation_data_create()
    poser = Poser(rig)
    stats = {}
    for clip in clips:
        frames, low = bake_clip(poser, body, clip, grounded=clip[0].startswith("die"))
        stats[clip[0]] = (frames, min(low), max(low))
    poser.reset()
    tris = sum(len(p.vertices) - 2 for p in body.data.polygons)
    bpy.ops.export_scene.gltf(
        filepath=out_path, export_format="GLB", export_yup=True, export_apply=True, export_texcoords=True,
        export_normals=True, export_materials="EXPORT", export_colors=False, export_cameras=False,
        export_lights=False, export_skins=True, export_animations=True, export_nla_strips=True,
        export_force_sampling=False, export_def_bones=False, export_all_influences=False,
        export_optimize_animation_size=True, export_image_format="AUTO")
    return rig, body, poser, tris, stats


# ---------------------------------------------------------------- looking at it

def contact_sheet(rig, body, clips, out_prefix, per_clip=4, size=(200, 260)):
    # Renders a few frames of every clip, from the front-left and from behind, into one picture
    # per view, with a stand-in gun in the grip to check the hands.
    scene = bpy.context.scene
    grip = bpy.data.objects["grip.R"]
    gun = bpy.data.objects.new("gun", bpy.data.meshes.new("gun"))
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1, matrix=Matrix.Translation((0, -0.2, 0.05)) @ Matrix.Diagonal((0.04, 0.7, 0.07, 1)))
    bmesh.ops.create_cube(bm, size=1, matrix=Matrix.Translation((0, 0, -0.02)) @ Matrix.Diagonal((0.03, 0.04, 0.1, 1)))
    bm.to_mesh(gun.data)
    bm.free()
    scene.collection.objects.link(gun)
    gun.parent = grip
    ground = bpy.data.objects.new("ground", bpy.data.meshes.new("ground"))
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=3)
    bm.to_mesh(ground.data)
    bm.free()
    scene.collection.objects.link(ground)
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 4
    sun.rotation_euler = (math.radians(40), math.radians(-20), math.radians(30))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("w")
    world.color = (0.5, 0.55, 0.6)
    scene.world = world
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = 2.3
    scene.collection.objects.link(cam)
    scene.camera = cam
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 6
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.image_settings.file_format = "PNG"
    views = {"front": ((2.6, -4.2, 1.6), (math.radians(82), 0, math.radians(32))),
             "back": ((-1.8, 4.5, 1.7), (math.radians(80), 0, math.radians(180 + 22)))}
    for view, (loc, angles) in views.items():
        cam.location, cam.rotation_euler = loc, angles
        cam.location.z += 0.0
        rows = []
        for name, seconds, loops, _ in clips:
            action = bpy.data.actions[name]
            rig.animation_data.action = action
            frames = round(seconds * FPS)
            row = []
            for i in range(per_clip):
                f = round(frames * i / (per_clip - 1)) if not loops else round(frames * i / per_clip)
                scene.frame_set(f)
                scene.render.filepath = "/tmp/_people_frame.png"
                bpy.ops.render.render(write_still=True)
                img = bpy.data.images.load("/tmp/_people_frame.png")
                px = np.array(img.pixels[:]).reshape(size[1], size[0], 4)
                bpy.data.images.remove(img)
                row.append(px)
            rows.append(np.concatenate(row, axis=1))
        sheet = np.concatenate(rows[::-1], axis=0)
        h, w = sheet.shape[:2]
        out = bpy.data.images.new("sheet", w, h, alpha=True)
        out.pixels.foreach_set(sheet.ravel().astype(np.float32))
        out.filepath_raw = f"{out_prefix}_{view}.png"
        out.file_format = "PNG"
        out.save()
        print("sheet", out.filepath_raw, [c[0] for c in clips])
