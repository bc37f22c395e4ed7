# The test fixture model: a column of three rigid segments on a chain of three joints (root, mid,
# end), a `tip` node under the last joint, a marker block on the model's right side (Blender -X:
# the model faces Blender's -Y), two materials (a textured Body and a plain Marker) and three clips:
#   bend  LINEAR  mid turns 0 -> 90 degrees about its x over 1 s; root rises 0 -> 0.5 m over 1 s
#   turn  STEP    root turns about the vertical: 0, 90, 180 degrees at 0, 0.5, 1 s
#   idle  LINEAR  end turns 0 -> 30 -> 0 degrees about its x over 2 s (a loop)
# The checker texture's top-left square is red. Written to tests/data/models/Fixture.glb and, as the showcase's stand-in, assets/models/Fixture.glb.
import math
import os
import sys

import bmesh
import bpy
from mathutils import Quaternion

bpy.ops.wm.read_factory_settings(use_empty=True)
here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.normpath(os.path.join(here, "..", "..", ".."))
outputs = [os.path.join(here, "Fixture.glb"), os.path.join(repo, "assets", "models", "Fixture.glb")]

scene = bpy.context.scene
scene.render.fps = 24

# The rig: three bones straight up, 0.5 m each.
arm_data = bpy.data.armatures.new("Rig")
rig = bpy.data.objects.new("Rig", arm_data)
scene.collection.objects.link(rig)
bpy.context.view_layer.objects.active = rig
bpy.ops.object.mode_set(mode="EDIT")
parent = None
for i, name in enumerate(["root", "mid", "end"]):
    b = arm_data.edit_bones.new(name)
    b.head = (0, 0, 0.5 * i)
    b.tail = (0, 0, 0.5 * (i + 1))
    b.roll = 0
    if parent:
        b.parent = parent
        b.use_connect = True
    parent = b
bpy.ops.object.mode_set(mode="OBJECT")

# A 4x4 checker, red and cream, painted here.
img = bpy.data.images.new("Checker", 4, 4, alpha=False)
pixels = []
for y in range(4):
    for x in range(4):
        pixels += [0.8, 0.1, 0.1, 1.0] if (x + y) % 2 else [0.95, 0.9, 0.8, 1.0]
img.pixels = pixels
img.file_format = "PNG"
img.pack()


def material(name, color, texture=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = color
    bsdf.inputs["Metallic"].default_value = 0.25
    bsdf.inputs["Roughness"].default_value = 0.75
    if texture:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = texture
        tex.interpolation = "Closest"
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return m


body_mat = material("Body", (1, 1, 1, 1), img)
marker_mat = material("Marker", (0.1, 0.3, 0.9, 1))

# The mesh: one box per segment, each vertex wholly on its segment's bone, and the marker.
mesh = bpy.data.meshes.new("Column")
obj = bpy.data.objects.new("Column", mesh)
scene.collection.objects.link(obj)
obj.data.materials.append(body_mat)
obj.data.materials.append(marker_mat)
groups = [obj.vertex_groups.new(name=n) for n in ["root", "mid", "end"]]
bm = bmesh.new()
uv = bm.loops.layers.uv.new("UVMap")
deform = bm.verts.layers.deform.verify()


def box(x0, x1, y0, y1, z0, z1, group, mat):
    r = bmesh.ops.create_cube(bm, size=1.0)
    for v in r["verts"]:
        v.co.x = x0 if v.co.x < 0 else x1
        v.co.y = y0 if v.co.y < 0 else y1
        v.co.z = z0 if v.co.z < 0 else z1
        v[deform][group] = 1.0
    faces = {f for v in r["verts"] for f in v.link_faces}
    for f in faces:
        f.material_index = mat
        for corner, loop in zip([(0, 0), (1, 0), (1, 1), (0, 1)], f.loops):
            loop[uv].uv = corner


for i in range(3):
    box(-0.1, 0.1, -0.1, 0.1, 0.5 * i, 0.5 * (i + 1), i, 0)
box(-0.3, -0.1, -0.05, 0.05, 0.2, 0.3, 0, 1)  # on the model's right
bm.to_mesh(mesh)
bm.free()
obj.parent = rig
mod = obj.modifiers.new("Rig", "ARMATURE")
mod.object = rig

# A node at the end of the last bone.
tip = bpy.data.objects.new("tip", None)
scene.collection.objects.link(tip)
tip.parent = rig
tip.parent_type = "BONE"
tip.parent_bone = "end"
tip.location = (0, 0, 0)  # at the bone's tail (a bone child sits at its parent's tail)

# The clips, each an action on its own NLA track named as the clip.
rig.animation_data_create()


def key(bone, frame, rotation=None, location=None, interpolation="LINEAR"):
    pb = rig.pose.bones[bone]
    pb.rotation_mode = "QUATERNION"
    if rotation is not None:
        pb.rotation_quaternion = rotation
        pb.keyframe_insert("rotation_quaternion", frame=frame)
    if location is not None:
        pb.location = location
        pb.keyframe_insert("location", frame=frame)


def clip(name, keys, interpolation):
    action = bpy.data.actions.new(name)
    rig.animation_data.action = action
    for pb in rig.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    for k in keys:
        key(*k)
    for fc in action.fcurves:
        for p in fc.keyframe_points:
            p.interpolation = interpolation
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, int(action.frame_range[0]), action)
    rig.animation_data.action = None


def about_x(deg):
    return Quaternion((1, 0, 0), math.radians(deg))


def about_bone_y(deg):  # a bone pointing up turns about the vertical around its own y
    return Quaternion((0, 1, 0), math.radians(deg))


clip("bend", [("mid", 0, about_x(0)), ("mid", 24, about_x(90)),
              ("root", 0, None, (0, 0, 0)), ("root", 24, None, (0, 0.5, 0))], "LINEAR")
clip("turn", [("root", 0, about_bone_y(0)), ("root", 12, about_bone_y(90)), ("root", 24, about_bone_y(180))],
     "CONSTANT")
clip("idle", [("end", 0, about_x(0)), ("end", 24, about_x(30)), ("end", 48, about_x(0))], "LINEAR")

for out in outputs:
    os.makedirs(os.path.dirname(out), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=out, export_format="GLB", export_yup=True, export_apply=False,
                              export_texcoords=True, export_normals=True, export_materials="EXPORT",
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_skins=True, export_animations=True, export_nla_strips=True,
                              export_force_sampling=False, export_optimize_animation_size=False,
                              export_all_influences=False)
print("make_fixture: wrote", ", ".join(outputs))
