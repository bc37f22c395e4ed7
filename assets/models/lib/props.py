"""Shared helpers of the props and sceneries: procedural textures, meshes built from parts with
UVs at a steady texture density, and the export every model script ends with.

A script builds one model (or a family) as:

    import props as P
    P.start()
    b = P.Builder("Crate")
    wood = b.material("Wood", P.texture("crate", P.planks(...)), metres=1.2)
    b.box((-0.6, -0.6, 0), (0.6, 0.6, 1.2), wood)
    b.finish()
    P.export("Crate")

Textures are painted here into arrays (rows from the bottom, as Blender's v runs) and written as
small PNG files of our own that are packed into the .glb as they are, so their size stays ours.
"""
import math
import os
import struct
import sys
import tempfile
import zlib

import bmesh
import bpy
import numpy as np
from mathutils import Matrix, Vector

MODELS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_TMP = tempfile.mkdtemp(prefix="ridgeline-tex-")


def start():
    bpy.ops.wm.read_factory_settings(use_empty=True)


# ---------------------------------------------------------------------------------------------
# Textures: float arrays (size, size, 3) in 0..1, row 0 at the bottom.

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def noise(size, cells, seed):
    """Smooth value noise that tiles: `cells` random values across (or (rows, columns)), eased between."""
    cy, cx = (cells, cells) if np.isscalar(cells) else cells
    g = np.random.default_rng(seed).random((cy, cx))

    def axis(c):
        t = np.arange(size) * c / size
        i0 = np.floor(t).astype(int) % c
        f = t - np.floor(t)
        return i0, (i0 + 1) % c, f * f * (3 - 2 * f)

    y0, y1, fy = axis(cy)
    x0, x1, fx = axis(cx)
    top = g[y0][:, x0] * (1 - fx) + g[y0][:, x1] * fx
    bottom = g[y1][:, x0] * (1 - fx) + g[y1][:, x1] * fx
    return top * (1 - fy)[:, None] + bottom * fy[:, None]


def fbm(size, seed, cells=4, octaves=4):
    """Noise of several scales summed, in 0..1; tiles like `noise`."""
    out, amp, total = np.zeros((size, size)), 1.0, 0.0
    for o in range(octaves):
        c = cells * 2 ** o
        if c > size:
            break
        out += noise(size, c, seed + o) * amp
        total += amp
        amp *= 0.5
    return out / total


def grain(size, seed):
    """Per-pixel speckle in 0..1."""
    return np.random.default_rng(seed + 7919).random((size, size))


def shade(base, amount):
    """A colour array from a base colour and a field of brightness offsets (about -1..1)."""
    return np.clip(rgb(base)[None, None, :] * (1 + amount[..., None]), 0, 1)


def mix(a, b, t):
    t = np.clip(t, 0, 1)[..., None] if np.ndim(t) == 2 else t
    return a * (1 - t) + b * t


def fill(size, colour):
    return np.ones((size, size, 3)) * rgb(colour)[None, None, :]


def bricks(size, seed, brick="#b0664a", mortar="#c9bfae", rows=8, per_row=4, gap=0.06):
    """Brick courses, each row offset by half a brick, with a few darker and lighter bricks."""
    y = (np.arange(size) + 0.5) / size * rows
    x = (np.arange(size) + 0.5) / size * per_row
    row = np.floor(y).astype(int)
    X = x[None, :] + (row[:, None] % 2) * 0.5
    col = np.floor(X).astype(int) % per_row
    fx, fy = X - np.floor(X), (y - np.floor(y))[:, None] * np.ones((1, size))
    is_mortar = (fx < gap) | (fy < gap * per_row / rows * 2)
    r = np.random.default_rng(seed).random((rows, per_row))
    tone = (r[row[:, None] % rows, col] - 0.5) * 0.3
    n = fbm(size, seed, 8, 3) - 0.5
    out = shade(brick, tone + n * 0.25 + (grain(size, seed) - 0.5) * 0.12)
    out[is_mortar] = shade(mortar, n * 0.2)[is_mortar]
    return out


def planks(size, seed, wood="#9c7448", boards=4, vertical=False, gap=0.035, dark=0.45):
    """Boards side by side with grain along them and dark joints; each board a shade of its own.
    Boards run across (rows) unless vertical."""
    a = (np.arange(size) + 0.5) / size * boards
    board = np.floor(a).astype(int)
    joint = (a - board) < gap
    tone = (np.random.default_rng(seed).random(boards) - 0.5) * 0.25
    field = (tone[board][:, None] + (noise(size, (48, 3), seed) - 0.5) * 0.35
             + (fbm(size, seed + 5, 4, 3) - 0.5) * 0.2 + (grain(size, seed) - 0.5) * 0.08)
    field[joint, :] -= dark
    if vertical:
        field = field.T
    return shade(wood, field)


def corrugated(size, seed, colour="#8a8f94", ribs=16, rust=0.0):
    """Corrugated sheet metal: ribs running up, a little dirt and, if asked, rust."""
    x = (np.arange(size) + 0.5) / size * ribs
    rib = np.sin(x * 2 * math.pi)[None, :] * np.ones((size, 1))
    n = fbm(size, seed, 4, 4)
    out = shade(colour, rib * 0.16 + (n - 0.5) * 0.25)
    if rust > 0:
        r = np.clip((fbm(size, seed + 11, 4, 4) - (1 - rust)) * 4, 0, 1)
        out = mix(out, shade("#8a4a28", (n - 0.5) * 0.4), r * 0.8)
    return out


def concrete(size, seed, colour="#a7a59f", slabs=0, stains=0.25):
    """Concrete: soft blotches, speckle and, if asked, slab joints `slabs` to a side."""
    n = fbm(size, seed, 4, 5)
    out = shade(colour, (n - 0.5) * stains * 2 + (grain(size, seed) - 0.5) * 0.12)
    if slabs:
        t = (np.arange(size) + 0.5) / size * slabs
        j = (t - np.floor(t)) < 0.02
        out[j, :] *= 0.72
        out[:, j] *= 0.72
    return out


def ground(size, seed, colour, blotch=0.18, speck=0.1, cells=4, second=None, patches=0.0):
    """A ground cover (sand, snow, grass, earth): large soft blotches of a second colour, fine speckle."""
    n = fbm(size, seed, cells, 5)
    out = shade(colour, (n - 0.5) * blotch * 2 + (grain(size, seed) - 0.5) * speck)
    if second is not None and patches > 0:
        p = np.clip((fbm(size, seed + 31, cells, 4) - (1 - patches)) * 5, 0, 1)
        out = mix(out, shade(second, (n - 0.5) * blotch), p)
    return out


def stripes(size, a="#f2c230", b="#1a1a1a", count=4, slant=1.0):
    """Diagonal hazard stripes."""
    y, x = np.mgrid[0:size, 0:size] / size
    s = ((x + y * slant) * count) % 1 < 0.5
    out = np.empty((size, size, 3))
    out[s] = rgb(a)
    out[~s] = rgb(b)
    return out


def dirty(img, seed, amount=0.15, colour="#3a3020"):
    """Grime towards the bottom rows and in blotches."""
    size = img.shape[0]
    n = fbm(size, seed + 101, 4, 4)
    low = np.linspace(1, 0, size)[:, None] ** 3
    t = np.clip(n * amount * 2 + low * amount * 2 - amount, 0, 1)
    return mix(img, np.ones_like(img) * rgb(colour), t)


def _png(pixels):
    """8-bit RGB PNG bytes, each row with the filter that packs it smallest."""
    a = np.ascontiguousarray(np.clip(np.round(pixels * 255), 0, 255).astype(np.uint8)[::-1])
    h, w, _ = a.shape
    prev = np.zeros((w * 3,), np.int16)
    raw = bytearray()
    for row in a.reshape(h, w * 3).astype(np.int16):
        left = np.concatenate([np.zeros(3, np.int16), row[:-3]])
        cands = [(0, row), (1, row - left), (2, row - prev), (3, row - ((left + prev) // 2))]
        best = min(cands, key=lambda c: int(np.abs(((c[1] + 128) % 256) - 128).sum()))
        raw.append(best[0])
        raw += (best[1] % 256).astype(np.uint8).tobytes()
        prev = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def texture(name, pixels, levels=32):
    """Packs a painted array into the file as a PNG image. `levels` steps per channel keep the
    PNG small where the eye cannot tell."""
    size = pixels.shape[0]
    if size not in (64, 128, 256) or pixels.shape[1] != size:
        raise ValueError("texture %s: %dx%d; textures are 64, 128 or 256 square" % (name, pixels.shape[1], size))
    if levels:
        pixels = np.round(pixels * (levels - 1)) / (levels - 1)
    path = os.path.join(_TMP, name + ".png")
    with open(path, "wb") as f:
        f.write(_png(pixels))
    img = bpy.data.images.load(path)
    img.name = name
    img.pack()
    return img


# ---------------------------------------------------------------------------------------------
# Meshes: a Builder gathers parts into one mesh object, each face in one material.

class Builder:
    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.materials = []     # bpy materials, in slot order
        self.metres = []        # metres of surface that one texture repeat covers, per slot

    def material(self, name, image=None, colour="#ffffff", metres=1.0, rough=0.85, metal=0.0):
        """A lit material; `image` is multiplied by `colour`; one repeat of the image covers
        `metres` of surface wherever a part asks for automatic UVs."""
        m = bpy.data.materials.new(name)
        m.use_nodes = True
        m.use_backface_culling = True
        bsdf = m.node_tree.nodes["Principled BSDF"]
        # Written to the file as the colour reads in the game's data, as a level's hex colours do.
        c = rgb(colour)
        bsdf.inputs["Base Color"].default_value = (c[0], c[1], c[2], 1)
        bsdf.inputs["Roughness"].default_value = rough
        bsdf.inputs["Metallic"].default_value = metal
        bsdf.inputs["Specular"].default_value = 0.2
        if image is not None:
            tex = m.node_tree.nodes.new("ShaderNodeTexImage")
            tex.image = image
            out = tex.outputs["Color"]
            if colour.lower() != "#ffffff":
                # Texture times colour: written to the file as the base colour factor.
                mul = m.node_tree.nodes.new("ShaderNodeMix")
                mul.data_type, mul.blend_type = "RGBA", "MULTIPLY"
                mul.inputs[0].default_value = 1.0
                m.node_tree.links.new(out, mul.inputs[6])
                mul.inputs[7].default_value = bsdf.inputs["Base Color"].default_value
                out = mul.outputs[2]
            m.node_tree.links.new(out, bsdf.inputs["Base Color"])
        self.materials.append(m)
        self.metres.append(metres)
        return len(self.materials) - 1

    # Every part returns its new faces, to be moved or given other UVs.
    def _faces(self, verts_list, mat):
        faces = []
        for vs in verts_list:
            f = self.bm.faces.new(vs)
            f.material_index = mat
            faces.append(f)
        return faces

    def project(self, faces, offset=(0, 0)):
        """Box-projected UVs in metres / the material's repeat: walls get v up, tops get x and y."""
        for f in faces:
            s = self.metres[f.material_index]
            f.normal_update()
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            for loop in f.loops:
                p = loop.vert.co
                if ax == 2:
                    u, v = p.x, p.y
                elif ax == 0:
                    u, v = (p.y if n.x > 0 else -p.y), p.z
                else:
                    u, v = (-p.x if n.y > 0 else p.x), p.z
                loop[self.uv].uv = (u / s + offset[0], v / s + offset[1])
        return faces

    def set_uv(self, faces, rect):
        """Maps each face's own corners onto rect (u0, v0, u1, v1) by its projected extent."""
        u0, v0, u1, v1 = rect
        for f in faces:
            f.normal_update()
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            pts = []
            for loop in f.loops:
                p = loop.vert.co
                if ax == 2:
                    pts.append((p.x, p.y))
                elif ax == 0:
                    pts.append(((p.y if n.x > 0 else -p.y), p.z))
                else:
                    pts.append(((-p.x if n.y > 0 else p.x), p.z))
            lo_u, hi_u = min(q[0] for q in pts), max(q[0] for q in pts)
            lo_v, hi_v = min(q[1] for q in pts), max(q[1] for q in pts)
            for loop, (a, b) in zip(f.loops, pts):
                loop[self.uv].uv = (u0 + (u1 - u0) * (a - lo_u) / max(hi_u - lo_u, 1e-6),
                                    v0 + (v1 - v0) * (b - lo_v) / max(hi_v - lo_v, 1e-6))
        return faces

    def box(self, lo, hi, mat, uv="auto", skip=()):
        """An axis-aligned box from corner lo to corner hi; skip names faces left out
        ('bottom', 'top', '-x', '+x', '-y', '+y')."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        v = [self.bm.verts.new(p) for p in ((x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
                                             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1))]
        sides = {"bottom": (v[0], v[3], v[2], v[1]), "top": (v[4], v[5], v[6], v[7]),
                 "-y": (v[0], v[1], v[5], v[4]), "+y": (v[2], v[3], v[7], v[6]),
                 "-x": (v[3], v[0], v[4], v[7]), "+x": (v[1], v[2], v[6], v[5])}
        faces = self._faces([q for k, q in sides.items() if k not in skip], mat)
        if uv == "auto":
            self.project(faces)
        elif uv is not None:
            self.set_uv(faces, uv)
        return faces

    def poly(self, points, mat, uv="auto"):
        """One flat face through the given points, in order (counter-clockwise seen from its front)."""
        faces = self._faces([[self.bm.verts.new(p) for p in points]], mat)
        if uv == "auto":
            self.project(faces)
        elif uv is not None:
            self.set_uv(faces, uv)
        return faces

    def prism(self, outline, z0, z1, mat, cap_mat=None, uv="auto", bottom=False):
        """An outline in the xy plane (counter-clockwise from above) extruded from z0 to z1."""
        lo = [self.bm.verts.new((x, y, z0)) for x, y in outline]
        hi = [self.bm.verts.new((x, y, z1)) for x, y in outline]
        n = len(outline)
        quads = [(lo[i], lo[(i + 1) % n], hi[(i + 1) % n], hi[i]) for i in range(n)]
        faces = self._faces(quads, mat)
        caps = self._faces([hi], mat if cap_mat is None else cap_mat)
        if bottom:
            caps += self._faces([list(reversed(lo))], mat if cap_mat is None else cap_mat)
        if uv == "auto":
            self.project(faces + caps)
        return faces + caps

    def lathe(self, profile, mat, segments=12, uv="wrap", centre=(0, 0), v_range=None, smooth=True, caps=True):
        """Turns a profile of (radius, height) about the z axis. uv 'wrap' runs u round once and
        v up the profile's length (or over v_range (v0, v1))."""
        rings = []
        for r, z in profile:
            ring = []
            for s in range(segments):
                a = 2 * math.pi * s / segments
                ring.append(self.bm.verts.new((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a), z)))
            rings.append(ring)
        lengths = [0.0]
        for (r0, z0), (r1, z1) in zip(profile, profile[1:]):
            lengths.append(lengths[-1] + math.hypot(r1 - r0, z1 - z0))
        total = lengths[-1] or 1.0
        faces = []
        for k in range(len(profile) - 1):
            a, b = rings[k], rings[k + 1]
            if profile[k][0] < 1e-6 and profile[k + 1][0] < 1e-6:
                continue
            for s in range(segments):
                t = (s + 1) % segments
                if profile[k][0] < 1e-6:
                    quad = [a[s], b[s], b[t]]
                elif profile[k + 1][0] < 1e-6:
                    quad = [a[s], a[t], b[s]]
                else:
                    quad = [a[s], a[t], b[t], b[s]]
                f = self.bm.faces.new(quad)
                f.material_index = mat
                f.smooth = smooth
                faces.append(f)
                for loop in f.loops:
                    vi = loop.vert
                    ki = k if vi in a else k + 1
                    si = (a if vi in a else b).index(vi)
                    u = (si if not (si == 0 and s == segments - 1) else segments) / segments
                    vv = lengths[ki] / total
                    if v_range:
                        vv = v_range[0] + (v_range[1] - v_range[0]) * vv
                    loop[self.uv].uv = (u, vv) if uv == "wrap" else (0, 0)
        # Close flat ends (radius > 0) with caps.
        for k in (0, len(profile) - 1) if caps else ():
            if profile[k][0] > 1e-6:
                ring = rings[k] if k else list(reversed(rings[k]))
                cap = self._faces([ring], mat)
                if uv != "wrap":
                    self.project(cap)
                else:
                    for loop in cap[0].loops:
                        p = loop.vert.co
                        loop[self.uv].uv = (0.5 + (p.x - centre[0]) * 0.02, 0.98)
                faces += cap
        if uv == "auto":
            self.project(faces)
        return faces

    def cylinder(self, base, radius, height, mat, segments=12, uv="wrap", smooth=True, axis="z"):
        faces = self.lathe([(radius, 0), (radius, height)], mat, segments, uv, smooth=smooth)
        m = Matrix.Identity(4)
        if axis == "x":
            m = Matrix.Rotation(math.pi / 2, 4, "Y")
        elif axis == "y":
            m = Matrix.Rotation(-math.pi / 2, 4, "X")
        self.transform(faces, Matrix.Translation(Vector(base)) @ m)
        return faces

    def rock(self, centre, size, mat, seed, detail=1):
        """A lumpy stone: an ico sphere pushed in and out by noise, flattened at its base."""
        rng = np.random.default_rng(seed)
        ret = bmesh.ops.create_icosphere(self.bm, subdivisions=detail, radius=1.0)
        verts = ret["verts"]
        for v in verts:
            d = 1 + (rng.random() - 0.5) * 0.45
            v.co = Vector((v.co.x * size[0] * d, v.co.y * size[1] * d, max(v.co.z, -0.35) * size[2] * d))
        faces = list({f for v in verts for f in v.link_faces})
        for f in faces:
            f.material_index = mat
        self.transform(faces, Matrix.Translation(Vector(centre)))
        self.project(faces)
        return faces

    def transform(self, faces, matrix):
        verts = list({v for f in faces for v in f.verts})
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)
        return faces

    def move(self, faces, offset):
        return self.transform(faces, Matrix.Translation(Vector(offset)))

    def turn(self, faces, degrees, pivot=(0, 0, 0), axis="Z"):
        p = Vector(pivot)
        return self.transform(faces, Matrix.Translation(p) @ Matrix.Rotation(math.radians(degrees), 4, axis)
                              @ Matrix.Translation(-p))

    def finish(self, parent=None):
        """Makes the mesh object (faceted unless a part asked for smooth shading)."""
        bmesh.ops.remove_doubles(self.bm, verts=self.bm.verts, dist=1e-5)
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if parent is not None:
            obj.parent = parent
        return obj


def empty(name, location=(0, 0, 0), parent=None):
    obj = bpy.data.objects.new(name, None)
    obj.location = location
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def triangles():
    return sum(sum(len(p.vertices) - 2 for p in o.data.polygons) for o in bpy.context.scene.objects if o.type == "MESH")


def export(out, budget=None):
    """Writes models/<out>.glb from everything in the scene and prints its triangles; a model
    over its triangle budget stops the build."""
    tris = triangles()
    if budget is not None and tris > budget:
        raise SystemExit("%s: %d triangles, over its budget of %d" % (out, tris, budget))
    path = os.path.join(MODELS, out + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_texcoords=True, export_normals=True, export_materials="EXPORT",
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_skins=False, export_animations=False)
    print("MODEL %s: %d triangles, %d bytes" % (out, tris, os.path.getsize(path)))
    if os.environ.get("RIDGELINE_PREVIEW"):
        preview(os.path.join(os.environ["RIDGELINE_PREVIEW"], out + ".png"))


def preview(path, size=320):
    """Renders the scene from the front right and above (Cycles on the CPU, few samples) to look
    at a model before the game draws it."""
    objs = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    pts = [o.matrix_world @ Vector(c) for o in objs for c in o.bound_box]
    lo = Vector((min(p.x for p in pts), min(p.y for p in pts), min(p.z for p in pts)))
    hi = Vector((max(p.x for p in pts), max(p.y for p in pts), max(p.z for p in pts)))
    centre, extent = (lo + hi) / 2, (hi - lo).length
    scene = bpy.context.scene
    cam = bpy.data.objects.new("PreviewCamera", bpy.data.cameras.new("PreviewCamera"))
    scene.collection.objects.link(cam)
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = extent * 1.05
    direction = Vector((0.75, -1.0, 0.65)).normalized()
    cam.location = centre + direction * extent * 2
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    cam.data.clip_end = extent * 10
    sun = bpy.data.objects.new("PreviewSun", bpy.data.lights.new("PreviewSun", "SUN"))
    sun.data.energy = 3.5
    sun.rotation_euler = (math.radians(40), math.radians(10), math.radians(30))
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("PreviewWorld")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.45, 0.5, 0.6, 1)
    scene.world = world
    scene.camera = cam
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 16
    scene.cycles.use_denoising = False
    scene.render.resolution_x = scene.render.resolution_y = size
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    for o in (cam, sun):
        bpy.data.objects.remove(o)


def clear():
    """Empties the scene for the next model of a family, keeping nothing of the last one."""
    start()
