"""Building blocks for the hard-surface models (guns, vehicles, effects) and the guns themselves.

Shapes are authored in the game's own axes, in metres: `s` to the thing's right, `u` up, `f`
forward (the barrel's direction, game +z). They land in Blender as (-s, -f, u): forward is
Blender's -Y as the export expects, and the thing's right is Blender's -X, so the side views
that the shop pictures use look at the right-hand side with the muzzle pointing right.
Textures are tileable noise painted with numpy and packed into the file; every face is
projected onto the plane it faces most, so texels have one size over the whole model.
"""
import math
import os

import bmesh
import bpy
import numpy as np
from mathutils import Matrix, Vector

TEXTURE_SIZE = 128


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def here(script_file):
    return os.path.dirname(os.path.abspath(script_file))


def game_to_blender(s, u, f):
    return Vector((-s, -f, u))


# ---------------------------------------------------------------------------------------------
# Textures


def tile_noise(size, cells, rng):
    """Smooth value noise that repeats every `size` pixels (cells across the tile)."""
    grid = rng.random((cells, cells))
    x = np.arange(size) * cells / size
    i0 = np.floor(x).astype(int)
    t = x - i0
    t = t * t * (3 - 2 * t)
    i1 = (i0 + 1) % cells
    tx, ty = t[None, :], t[:, None]
    a, b = grid[i0][:, i0], grid[i0][:, i1]
    c, d = grid[i1][:, i0], grid[i1][:, i1]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def fractal(size, base_cells, octaves, rng, falloff=0.5):
    out = np.zeros((size, size))
    weight, total = 1.0, 0.0
    for k in range(octaves):
        out += weight * tile_noise(size, base_cells * 2 ** k, rng)
        total += weight
        weight *= falloff
    return out / total


def streaks(size, rows, rng):
    """Fine lines along the texture's U axis (brushed metal, wood grain), repeating."""
    line = rng.random(rows)
    v = np.arange(size) * rows / size
    i0 = np.floor(v).astype(int)
    t = v - i0
    col = line[i0] * (1 - t) + line[(i0 + 1) % rows] * t
    return np.repeat(col[:, None], size, axis=1)


def mix(c0, c1, t):
    c0, c1 = np.asarray(c0, float), np.asarray(c1, float)
    return c0[None, None, :] * (1 - t[..., None]) + c1[None, None, :] * t[..., None]


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def paint(kind, base, seed, size=TEXTURE_SIZE, dark=None):
    """An RGB float array (size x size x 3) for one surface kind around one base colour."""
    rng = np.random.default_rng(seed)
    base = np.asarray(hex_rgb(base) if isinstance(base, str) else base, float)
    dark = np.asarray(hex_rgb(dark) if isinstance(dark, str) else (dark if dark is not None else base * 0.55), float)
    n = fractal(size, 4, 4, rng)
    if kind == "metal":
        # Blued steel: brushed streaks, lighter worn patches.
        s = streaks(size, 64, rng)
        t = 0.55 * n + 0.45 * s
        rgb = mix(dark, base, t)
        wear = np.clip((fractal(size, 8, 3, rng) - 0.62) * 5, 0, 1)
        rgb = rgb * (1 - wear[..., None] * 0.4) + wear[..., None] * 0.4 * np.array([0.72, 0.74, 0.76])
    elif kind == "polymer":
        # Moulded plastic: fine stipple over a gentle cloud.
        stipple = fractal(size, max(4, size // 4), 1, rng)
        t = 0.6 * n + 0.4 * stipple
        rgb = mix(dark, base, t)
    elif kind == "wood":
        # Grain along U, bent by noise, with darker late-wood lines.
        v = np.arange(size)[:, None] / size
        warp = fractal(size, 2, 3, rng)
        rings = np.sin((v * 9 + warp * 1.6) * 2 * math.pi)
        t = 0.5 + 0.35 * rings + 0.3 * (streaks(size, 48, rng) - 0.5)
        rgb = mix(dark, base, np.clip(t, 0, 1))
    elif kind == "rubber":
        rgb = mix(dark, base, 0.7 * n + 0.3 * fractal(size, max(4, size // 4), 1, rng))
    elif kind == "paint":
        # Painted sheet: soft blotches, a little dust, chipped to dark metal here and there.
        t = np.clip(0.35 + 0.65 * n, 0, 1)
        rgb = mix(base * 0.82, base * 1.08, t)
        chips = np.clip((fractal(size, 16, 2, rng) - 0.78) * 8, 0, 1)
        rgb = rgb * (1 - chips[..., None]) + chips[..., None] * np.array([0.22, 0.21, 0.2])
    elif kind == "camo":
        # Three-colour blotches over the base: the base, a darker shade and a sandy one.
        a = fractal(size, 3, 3, rng)
        b = fractal(size, 3, 3, rng)
        rgb = np.ones((size, size, 3)) * base
        rgb[a > 0.56] = dark
        rgb[(b > 0.6) & (a <= 0.56)] = base * 0.45 + np.array([0.55, 0.5, 0.38]) * 0.55
        rgb = rgb * (0.9 + 0.2 * fractal(size, 16, 2, rng))[..., None]
    elif kind == "burnt":
        # Scorched sheet: black soot over rust, ash-grey streaks.
        rust = mix([0.16, 0.09, 0.05], [0.36, 0.2, 0.11], fractal(size, 6, 3, rng))
        soot = np.clip((n - 0.25) * 2.5, 0, 1)[..., None]
        rgb = rust * (1 - soot) + soot * np.array([0.06, 0.055, 0.05])
        ash = np.clip((fractal(size, 8, 2, rng) - 0.7) * 3, 0, 1)[..., None] * 0.5
        rgb = rgb * (1 - ash) + ash * np.array([0.3, 0.29, 0.27])
    elif kind == "glass":
        v = np.arange(size)[:, None] / size * np.ones((1, size))
        rgb = mix(dark, base, np.clip(v * 0.8 + 0.2 * n, 0, 1))
    elif kind == "rope":
        u = np.arange(size)[None, :] / size
        v = np.arange(size)[:, None] / size
        twist = 0.5 + 0.5 * np.sin((u * 6 + v * 6) * 2 * math.pi)
        rgb = mix(dark, base, np.clip(0.6 * twist + 0.4 * n, 0, 1))
    else:
        raise ValueError("unknown surface kind " + kind)
    # 32 levels a channel: no visible banding under the noise, and the PNG packs far smaller.
    return np.round(np.clip(rgb, 0, 1) * 31) / 31


def image(name, rgb):
    size_v, size_u = rgb.shape[0], rgb.shape[1]
    img = bpy.data.images.new(name, size_u, size_v, alpha=False)
    rgba = np.ones((size_v, size_u, 4), np.float32)
    rgba[..., :3] = rgb
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img


def material(name, rgb, metallic=0.0, roughness=0.7, emission=None):
    """A material with a painted base colour texture (rgb array) or a flat colour (3-tuple)."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True  # every piece is closed: its inside is never seen
    nodes = m.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    if isinstance(rgb, np.ndarray):
        tex = nodes.new("ShaderNodeTexImage")
        tex.image = image(name, rgb)
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    else:
        bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


# ---------------------------------------------------------------------------------------------
# Meshes


class Part:
    """One mesh being built from closed pieces, each piece in one material."""

    def __init__(self, name, texel=0.25):
        self.name = name
        self.bm = bmesh.new()
        self.materials = []
        self.texel = texel  # metres one texture tile covers
        self.sheets = set()  # faces of double-sided sheets, whose winding is set by hand

    def _index(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _tag(self, first_face, mat, smooth=False):
        self.bm.faces.ensure_lookup_table()
        idx = self._index(mat)
        for face in self.bm.faces[first_face:]:
            face.material_index = idx
            face.smooth = smooth

    def box(self, mat, centre, size, taper=(1.0, 1.0)):
        """A box at `centre` (s, u, f) of `size` (s, u, f); `taper` scales the front face (s, u)."""
        first = len(self.bm.faces)
        s, u, f = size
        hs, hu, hf = s / 2, u / 2, f / 2
        corners = []
        for ff in (-hf, hf):
            k = taper if ff > 0 else (1.0, 1.0)
            for uu in (-hu, hu):
                for ss in (-hs, hs):
                    corners.append((ss * k[0], uu * k[1], ff))
        self._hull(corners, centre)
        self._tag(first, mat)

    def _hull(self, points, centre):
        cs, cu, cf = centre
        verts = [self.bm.verts.new(game_to_blender(cs + p[0], cu + p[1], cf + p[2])) for p in points]
        bmesh.ops.convex_hull(self.bm, input=verts)

    def prism(self, mat, profile, width, side=0.0):
        """A side profile [(f, u), ...] (convex, any order) extruded `width` across, centred on `side`."""
        first = len(self.bm.faces)
        pts = [(side + sx, u, f) for f, u in profile for sx in (-width / 2, width / 2)]
        self._hull(pts, (0, 0, 0))
        self._tag(first, mat)

    def tube(self, mat, start, end, radius, segments=8, radius_end=None, smooth=True, caps=True):
        """A cylinder (or cone) from point `start` to `end`, both (s, u, f)."""
        first = len(self.bm.faces)
        a, b = game_to_blender(*start), game_to_blender(*end)
        axis = b - a
        length = axis.length
        rot = axis.normalized().to_track_quat("Z", "Y").to_matrix().to_4x4()
        mat4 = Matrix.Translation((a + b) / 2) @ rot
        bmesh.ops.create_cone(self.bm, cap_ends=caps, cap_tris=False, segments=segments,
                              radius1=radius, radius2=radius if radius_end is None else radius_end,
                              depth=length, matrix=mat4)
        self._tag(first, mat, smooth)
        if smooth and caps:
            # Caps stay flat so the ends read as cut, not as balloons.
            self.bm.faces.ensure_lookup_table()
            for face in self.bm.faces[first:]:
                if len(face.verts) > 4:
                    face.smooth = False

    def slab(self, mat, corners, thickness):
        """A flat plate through `corners` (s, u, f), `thickness` thick in u (rotor blades)."""
        first = len(self.bm.faces)
        pts = [(c[0], c[1] + d, c[2]) for c in corners for d in (-thickness / 2, thickness / 2)]
        self._hull(pts, (0, 0, 0))
        self._tag(first, mat)

    def blob(self, mat, centre, radii, segments=10, rings=6):
        """A smooth ellipsoid at `centre` with half-sizes `radii`, both (s, u, f)."""
        first = len(self.bm.faces)
        res = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=1.0)
        c = game_to_blender(*centre)
        for v in res["verts"]:
            v.co = Vector((v.co.x * radii[0], v.co.y * radii[2], v.co.z * radii[1])) + c
        self._tag(first, mat, True)

    def quad(self, mat, corners):
        """One double-sided flat quad from four (s, u, f) corners (flames, blades seen edge-on)."""
        first = len(self.bm.faces)
        vs = [self.bm.verts.new(game_to_blender(*c)) for c in corners]
        self.bm.faces.new(vs)
        vs2 = [self.bm.verts.new(game_to_blender(*c)) for c in reversed(corners)]
        self.bm.faces.new(vs2)
        self._tag(first, mat)
        self.sheets.update(range(first, first + 2))

    def build(self, parent=None, location=(0, 0, 0)):
        bm = self.bm
        bm.faces.ensure_lookup_table()
        bmesh.ops.recalc_face_normals(bm, faces=[f for i, f in enumerate(bm.faces) if i not in self.sheets])
        uv = bm.loops.layers.uv.new("UVMap")
        for face in bm.faces:
            n = face.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            for loop in face.loops:
                co = loop.vert.co
                if ax == 0:
                    p = (-co.y, co.z)      # sides: along the barrel, up
                elif ax == 2:
                    p = (-co.y, co.x)      # top and bottom: along the barrel, across
                else:
                    p = (co.x, co.z)       # front and back
                loop[uv].uv = (p[0] / self.texel, p[1] / self.texel)
        mesh = bpy.data.meshes.new(self.name)
        bm.to_mesh(mesh)
        bm.free()
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.location = game_to_blender(*location)
        if parent is not None:
            obj.parent = parent
        return obj


def empty(name, position, parent=None, size=0.05):
    """A named node at a game-axes position (relative to its parent when it has one)."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = size
    bpy.context.scene.collection.objects.link(obj)
    obj.location = game_to_blender(*position)
    if parent is not None:
        obj.parent = parent
    return obj


def triangle_count():
    total = 0
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            obj.data.calc_loop_triangles()
            total += len(obj.data.loop_triangles)
    return total


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True,
        export_texcoords=True, export_normals=True, export_materials="EXPORT",
        export_colors=False, export_cameras=False, export_lights=False, export_skins=True,
        export_animations=False, export_all_influences=False, export_extras=False)
    print("wrote %s: %d triangles, %d bytes" % (os.path.basename(path), triangle_count(), os.path.getsize(path)))


def studio(strength=1.0):
    """Transparent background, a soft sky for ambient light, a warm key sun and a cool rim sun."""
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 48
    scene.cycles.use_denoising = False
    scene.render.film_transparent = True
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("Studio")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.55, 0.58, 0.62, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6 * strength
    scene.world = world
    # Directions the light travels, in Blender axes: the key from above the viewer's side
    # (the gun's right, -X) and a little from the muzzle, the rim from above and behind.
    for name, energy, travel, colour in (("Key", 3.5, (0.55, 0.3, -0.8), (1.0, 0.96, 0.9)),
                                         ("Rim", 2.0, (-0.6, -0.2, -0.7), (0.8, 0.88, 1.0))):
        sun = bpy.data.lights.new(name, "SUN")
        sun.energy = energy * strength
        sun.color = colour
        sun.angle = math.radians(8)
        obj = bpy.data.objects.new(name, sun)
        obj.rotation_euler = Vector(travel).to_track_quat("-Z", "Y").to_euler()
        scene.collection.objects.link(obj)


def camera(location, target, ortho_scale=None, lens=35):
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("Camera")
    if ortho_scale:
        cam.type = "ORTHO"
        cam.ortho_scale = ortho_scale
    else:
        cam.lens = lens
    obj = bpy.data.objects.new("Camera", cam)
    scene.collection.objects.link(obj)
    obj.location = location
    obj.rotation_euler = (Vector(target) - Vector(location)).to_track_quat("-Z", "Y").to_euler()
    scene.camera = obj
    return obj


def render(path, width, height):
    scene = bpy.context.scene
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def mesh_bounds():
    """Min and max corners (Blender axes) over every mesh in the scene."""
    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            for v in obj.data.vertices:
                w = obj.matrix_world @ v.co
                lo = Vector(map(min, lo, w))
                hi = Vector(map(max, hi, w))
    return lo, hi


# ---------------------------------------------------------------------------------------------
# The guns. Each takes the shared materials and builds one mesh under a node named after it, with
# a `muzzle` node at the barrel's end. The grip (where the palm sits) is the origin and the bore
# runs at BORE above it, the height the game's guns have always fired from.

BORE = 0.045


GUN_TEXTURE = 64  # a gun is a few dozen pixels on a phone; finer grain would not show


def gun_materials(seed=1):
    t = GUN_TEXTURE
    return {
        "metal": material("Metal", paint("metal", "#4a4e55", seed, dark="#1d1f23", size=t), metallic=0.5, roughness=0.5),
        "steel": material("Steel", paint("metal", "#8c9198", seed + 1, dark="#4b4f55", size=t), metallic=0.6, roughness=0.4),
        "polymer": material("Polymer", paint("polymer", "#34363a", seed + 2, dark="#1b1c1e", size=t), roughness=0.8),
        "wood": material("Wood", paint("wood", "#8a5630", seed + 3, dark="#4e2c14", size=t), roughness=0.65),
        "olive": material("Olive", paint("paint", "#74834a", seed + 4, size=t), roughness=0.75),
        "tan": material("Tan", paint("polymer", "#9c8a66", seed + 5, dark="#6c5c40", size=t), roughness=0.8),
        "glass": material("Lens", paint("glass", "#6fb6e8", seed + 6, dark="#1d3a5a", size=t), metallic=0.2, roughness=0.1),
    }


def _grip(p, m, angle=16, height=0.11, depth=0.035, width=0.03, f=0.0):
    """A pistol grip hanging down and back from the origin."""
    t = math.tan(math.radians(angle))
    top, bot = 0.015, -height
    p.prism(m, [(f - depth / 2 + 0.01, top), (f + depth / 2 + 0.01, top),
                (f + depth / 2 + bot * t, bot), (f - depth / 2 + bot * t, bot)], width)


def _trigger_guard(p, m, f0, f1, u_top):
    p.box(m, (0, u_top - 0.028, (f0 + f1) / 2), (0.012, 0.006, f1 - f0))
    p.box(m, (0, u_top - 0.014, f1), (0.012, 0.028, 0.006))
    p.box(m, (0, u_top - 0.012, (f0 + f1) / 2 - 0.004), (0.006, 0.02, 0.006))  # trigger


def build_ranger(m):
    """The pistol: a squared slide with serrations, a polymer frame and grip."""
    p = Part("Ranger", texel=0.12)
    p.box(m["steel"], (0, BORE + 0.004, 0.085), (0.03, 0.034, 0.19))                     # slide
    for k in range(4):
        p.box(m["metal"], (0, BORE + 0.006, 0.0 + k * 0.012), (0.032, 0.026, 0.005))    # serrations
    p.box(m["metal"], (0, BORE + 0.023, 0.17), (0.008, 0.008, 0.008))                   # front sight
    p.box(m["metal"], (0, BORE + 0.023, 0.0), (0.02, 0.008, 0.008))                     # rear sight
    p.box(m["polymer"], (0, BORE - 0.028, 0.08), (0.028, 0.024, 0.16))                  # frame
    _grip(p, m["polymer"], angle=18, height=0.09, depth=0.038, width=0.032)
    _trigger_guard(p, m["polymer"], 0.03, 0.075, BORE - 0.04)
    p.tube(m["metal"], (0, BORE, 0.17), (0, BORE, 0.222), 0.008, segments=6)            # barrel tip
    obj = p.build()
    empty("muzzle", (0, BORE, 0.22), obj)
    return obj, p


def build_carbine(m):
    """The rifle: carry rail, curved magazine, ribbed handguard and a fixed stock."""
    p = Part("Carbine", texel=0.2)
    p.box(m["steel"], (0, BORE - 0.005, 0.06), (0.045, 0.06, 0.24))                     # receiver
    p.box(m["metal"], (0, BORE + 0.032, 0.06), (0.03, 0.014, 0.22))                     # rail
    p.box(m["polymer"], (0, BORE - 0.002, 0.28), (0.05, 0.05, 0.2), taper=(0.9, 0.9))   # handguard
    for k in range(3):
        p.box(m["metal"], (0, BORE - 0.002, 0.215 + k * 0.055), (0.052, 0.02, 0.012))   # vents
    p.tube(m["metal"], (0, BORE, 0.38), (0, BORE, 0.56), 0.009, segments=6)             # barrel
    p.tube(m["metal"], (0, BORE, 0.555), (0, BORE, 0.6), 0.014, segments=6)             # flash hider
    p.box(m["metal"], (0, BORE + 0.05, 0.36), (0.01, 0.05, 0.012))                      # front sight
    p.prism(m["polymer"], [(0.1, BORE - 0.03), (0.15, BORE - 0.03), (0.18, -0.1), (0.13, -0.11)], 0.03)  # magazine
    _grip(p, m["polymer"], height=0.1)
    _trigger_guard(p, m["metal"], 0.025, 0.09, BORE - 0.035)
    p.prism(m["polymer"], [(-0.07, BORE + 0.02), (-0.07, BORE - 0.035), (-0.3, BORE - 0.01),
                           (-0.3, -0.09), (-0.27, -0.09)], 0.036)                        # stock
    p.box(m["metal"], (0, -0.02, -0.303), (0.04, 0.14, 0.01))                           # butt pad
    obj = p.build()
    empty("muzzle", (0, BORE, 0.6), obj)
    return obj, p


def build_stinger(m):
    """The submachine gun: short boxy body, long straight magazine, suppressor, wire stock."""
    p = Part("Stinger", texel=0.15)
    p.box(m["steel"], (0, BORE - 0.005, 0.06), (0.042, 0.058, 0.2))                     # body
    p.box(m["metal"], (0, BORE + 0.03, 0.06), (0.026, 0.012, 0.18))                     # rail
    p.tube(m["polymer"], (0, BORE, 0.16), (0, BORE, 0.322), 0.02, segments=8)           # suppressor
    p.box(m["polymer"], (0, BORE - 0.03, 0.13), (0.03, 0.05, 0.03), taper=(0.9, 0.8))  # front grip stub
    p.box(m["metal"], (0, -0.09, 0.07), (0.026, 0.2, 0.032))                            # magazine
    _grip(p, m["polymer"], height=0.095)
    _trigger_guard(p, m["metal"], 0.015, 0.05, BORE - 0.034)
    for uu in (BORE + 0.01, -0.04):
        p.box(m["metal"], (0, uu, -0.13), (0.012, 0.01, 0.2))                           # wire stock
    p.box(m["metal"], (0, -0.015, -0.23), (0.03, 0.07, 0.01))
    obj = p.build()
    empty("muzzle", (0, BORE, 0.32), obj)
    return obj, p


def build_breacher(m):
    """The pump shotgun: long barrel over a tube magazine, wooden pump and stock."""
    p = Part("Breacher", texel=0.25)
    p.box(m["metal"], (0, BORE - 0.01, 0.05), (0.045, 0.065, 0.2))                      # receiver
    p.tube(m["steel"], (0, BORE + 0.008, 0.15), (0, BORE + 0.008, 0.77), 0.013, segments=8)  # barrel
    p.tube(m["metal"], (0, BORE - 0.022, 0.15), (0, BORE - 0.022, 0.68), 0.012, segments=8)  # tube magazine
    p.prism(m["wood"], [(0.3, BORE - 0.005), (0.5, BORE - 0.005), (0.5, BORE - 0.045), (0.3, BORE - 0.045)], 0.05)  # pump
    for k in range(4):
        p.box(m["metal"], (0, BORE - 0.025, 0.33 + k * 0.045), (0.052, 0.012, 0.008))   # pump grooves
    p.box(m["steel"], (0, BORE + 0.024, 0.765), (0.006, 0.008, 0.006))                  # bead
    _grip(p, m["wood"], height=0.085, width=0.036)
    _trigger_guard(p, m["metal"], 0.02, 0.08, BORE - 0.042)
    p.prism(m["wood"], [(-0.05, BORE + 0.015), (-0.05, -0.03), (-0.36, -0.1), (-0.36, BORE - 0.005)], 0.04)  # stock
    p.box(m["polymer"], (0, -0.02, -0.365), (0.042, 0.11, 0.012))                       # recoil pad
    obj = p.build()
    empty("muzzle", (0, BORE + 0.008, 0.77), obj)
    return obj, p


def build_longshot(m):
    """The sniper rifle: long fluted barrel, big scope with a blue lens, bolt, bipod, wood stock."""
    p = Part("Longshot", texel=0.3)
    p.box(m["metal"], (0, BORE - 0.008, 0.08), (0.044, 0.05, 0.26))                     # action
    p.tube(m["steel"], (0, BORE, 0.2), (0, BORE, 1.06), 0.012, radius_end=0.009, segments=8)  # barrel
    p.tube(m["metal"], (0, BORE, 1.05), (0, BORE, 1.12), 0.016, segments=6)             # muzzle brake
    p.prism(m["wood"], [(0.2, BORE - 0.03), (0.52, BORE - 0.018), (0.52, BORE - 0.04), (0.2, BORE - 0.06)], 0.05)  # fore-end
    # Scope: tube, bells, lens, turret, mounts.
    su = BORE + 0.072
    p.tube(m["polymer"], (0, su, 0.0), (0, su, 0.22), 0.017, segments=8)
    p.tube(m["polymer"], (0, su, -0.06), (0, su, 0.0), 0.022, radius_end=0.017, segments=8)
    p.tube(m["polymer"], (0, su, 0.22), (0, su, 0.3), 0.017, radius_end=0.028, segments=8)
    p.tube(m["glass"], (0, su, 0.3), (0, su, 0.306), 0.025, segments=8)
    p.tube(m["metal"], (0, su + 0.015, 0.11), (0, su + 0.035, 0.11), 0.01, segments=6)
    for f in (0.03, 0.19):
        p.box(m["metal"], (0, BORE + 0.035, f), (0.02, 0.045, 0.018))
    p.tube(m["steel"], (0, BORE, 0.05), (-0.05, BORE - 0.02, 0.04), 0.005, segments=5)  # bolt handle
    p.box(m["steel"], (-0.055, BORE - 0.023, 0.04), (0.018, 0.018, 0.018))
    p.box(m["metal"], (0, BORE - 0.05, 0.1), (0.03, 0.04, 0.05))                        # magazine
    _grip(p, m["wood"], height=0.085, width=0.036)
    _trigger_guard(p, m["metal"], 0.02, 0.07, BORE - 0.04)
    p.prism(m["wood"], [(-0.05, BORE + 0.02), (-0.05, -0.03), (-0.42, -0.11), (-0.42, BORE + 0.005)], 0.042)  # stock
    p.box(m["polymer"], (0, BORE + 0.03, -0.22), (0.03, 0.02, 0.12))                     # cheek rest
    p.box(m["polymer"], (0, -0.02, -0.425), (0.044, 0.13, 0.012))
    for side in (-0.012, 0.012):
        p.tube(m["metal"], (side, BORE - 0.02, 0.6), (side * 7, -0.16, 0.66), 0.005, segments=5)  # bipod
    obj = p.build()
    empty("muzzle", (0, BORE, 1.12), obj)
    return obj, p


def build_hammer(m):
    """The machine gun: heavy receiver, carry handle, olive ammunition box, vented shroud, bipod."""
    p = Part("Hammer", texel=0.25)
    p.box(m["metal"], (0, BORE - 0.008, 0.1), (0.06, 0.075, 0.32))                      # receiver
    p.box(m["steel"], (0, BORE + 0.035, 0.06), (0.05, 0.012, 0.2))                      # feed cover
    p.box(m["polymer"], (0, BORE + 0.085, 0.14), (0.016, 0.012, 0.12))                  # carry handle
    for f in (0.09, 0.19):
        p.box(m["polymer"], (0, BORE + 0.06, f), (0.014, 0.045, 0.014))
    p.tube(m["metal"], (0, BORE, 0.26), (0, BORE, 0.52), 0.024, segments=8)             # shroud
    for k in range(3):
        p.box(m["polymer"], (0, BORE, 0.3 + k * 0.07), (0.05, 0.012, 0.03))             # vents
    p.tube(m["steel"], (0, BORE, 0.52), (0, BORE, 0.7), 0.011, segments=6)              # barrel
    p.tube(m["metal"], (0, BORE, 0.69), (0, BORE, 0.74), 0.016, segments=6)             # flash hider
    p.box(m["olive"], (0, -0.045, 0.13), (0.08, 0.1, 0.12))                             # ammunition box
    p.box(m["metal"], (0, 0.006, 0.13), (0.082, 0.008, 0.122))
    _grip(p, m["polymer"], height=0.1, width=0.034)
    _trigger_guard(p, m["metal"], 0.02, 0.06, BORE - 0.045)
    p.prism(m["polymer"], [(-0.06, BORE + 0.025), (-0.06, -0.02), (-0.34, -0.09), (-0.34, BORE)], 0.044)  # stock
    for side in (-0.014, 0.014):
        p.tube(m["metal"], (side, BORE - 0.02, 0.5), (side * 8, -0.17, 0.56), 0.006, segments=5)  # bipod
    obj = p.build()
    empty("muzzle", (0, BORE, 0.74), obj)
    return obj, p


def build_enemy_rifle(m):
    """The soldiers' rifle: a tan furniture assault rifle, curved magazine, short and chunky."""
    p = Part("EnemyRifle", texel=0.2)
    p.box(m["metal"], (0, BORE - 0.005, 0.06), (0.048, 0.065, 0.26))                    # receiver
    p.box(m["tan"], (0, BORE - 0.004, 0.3), (0.052, 0.052, 0.2), taper=(0.9, 0.9))      # handguard
    p.tube(m["metal"], (0, BORE, 0.4), (0, BORE, 0.58), 0.01, segments=6)               # barrel
    p.tube(m["metal"], (0, BORE + 0.03, 0.26), (0, BORE + 0.03, 0.4), 0.006, segments=5)  # gas tube
    p.prism(m["metal"], [(0.09, BORE - 0.035), (0.15, BORE - 0.035), (0.2, -0.1), (0.14, -0.115)], 0.03)  # magazine
    _grip(p, m["tan"], height=0.1)
    _trigger_guard(p, m["metal"], 0.02, 0.085, BORE - 0.038)
    p.prism(m["tan"], [(-0.07, BORE + 0.02), (-0.07, BORE - 0.035), (-0.33, -0.08), (-0.33, BORE - 0.01)], 0.038)  # stock
    obj = p.build()
    empty("muzzle", (0, BORE, 0.58), obj)
    return obj, p


def build_enemy_sniper(m):
    """The snipers' rifle: long, dark, scoped; no bipod so it reads apart from the Longshot."""
    p = Part("EnemySniperRifle", texel=0.3)
    p.box(m["metal"], (0, BORE - 0.008, 0.08), (0.044, 0.05, 0.26))
    p.tube(m["metal"], (0, BORE, 0.2), (0, BORE, 0.92), 0.012, radius_end=0.009, segments=8)
    p.tube(m["metal"], (0, BORE, 0.9), (0, BORE, 0.96), 0.016, segments=6)
    su = BORE + 0.07
    p.tube(m["polymer"], (0, su, -0.04), (0, su, 0.26), 0.018, segments=8)
    p.tube(m["glass"], (0, su, 0.26), (0, su, 0.266), 0.02, segments=8)
    for f in (0.03, 0.19):
        p.box(m["metal"], (0, BORE + 0.035, f), (0.02, 0.045, 0.018))
    p.prism(m["polymer"], [(0.2, BORE - 0.03), (0.5, BORE - 0.018), (0.5, BORE - 0.04), (0.2, BORE - 0.06)], 0.05)
    _grip(p, m["polymer"], height=0.085, width=0.036)
    _trigger_guard(p, m["metal"], 0.02, 0.07, BORE - 0.04)
    p.prism(m["polymer"], [(-0.05, BORE + 0.02), (-0.05, -0.03), (-0.4, -0.1), (-0.4, BORE + 0.005)], 0.042)
    obj = p.build()
    empty("muzzle", (0, BORE, 0.96), obj)
    return obj, p


def build_rocket_tube(m):
    """The rocket soldiers' launcher: a long olive tube on the shoulder, flared ends, a sight and a grip."""
    p = Part("RocketTube", texel=0.3)
    tu = 0.09  # the tube rides above the hand, on the shoulder
    p.tube(m["olive"], (0, tu, -0.45), (0, tu, 0.5), 0.055, segments=10)
    p.tube(m["metal"], (0, tu, 0.44), (0, tu, 0.52), 0.065, radius_end=0.07, segments=10)  # muzzle ring
    p.tube(m["metal"], (0, tu, -0.52), (0, tu, -0.43), 0.075, radius_end=0.062, segments=10)  # rear flare
    p.tube(m["tan"], (0, tu, 0.5), (0, tu, 0.56), 0.045, radius_end=0.03, segments=8)    # warhead nose
    p.box(m["metal"], (-0.07, tu + 0.03, 0.05), (0.03, 0.06, 0.1))                      # sight box
    _grip(p, m["polymer"], height=0.09, width=0.03)
    p.box(m["polymer"], (0, 0.04, 0.02), (0.03, 0.04, 0.05))
    p.prism(m["polymer"], [(0.2, tu - 0.05), (0.24, tu - 0.05), (0.25, -0.04), (0.21, -0.04)], 0.03)  # front grip
    obj = p.build()
    empty("muzzle", (0, tu, 0.52), obj)
    return obj, p


GUNS = {
    "Ranger": build_ranger,
    "Carbine": build_carbine,
    "Stinger": build_stinger,
    "Breacher": build_breacher,
    "Longshot": build_longshot,
    "Hammer": build_hammer,
    "EnemyRifle": build_enemy_rifle,
    "EnemySniperRifle": build_enemy_sniper,
    "RocketTube": build_rocket_tube,
}
