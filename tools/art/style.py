# The house style of Haulroad's models: low-poly, flat-shaded, one small palette, no textures.
# Every model is built from a few primitives in game space (x right-to-left, y up, z forward, metres,
# origin on the ground) and written as a binary glTF. Materials carry only a base colour; the game
# bakes them into vertex colours and shades every face flat. A material named "Paint" is the
# model's paint: the game may replace its colour per object (a garage model, a traffic car).
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

PALETTE = {
    "orange": (0.91, 0.45, 0.10),
    "red": (0.78, 0.20, 0.17),
    "blue": (0.18, 0.42, 0.72),
    "green": (0.24, 0.56, 0.29),
    "yellow": (0.95, 0.76, 0.19),
    "cream": (0.94, 0.90, 0.82),
    "white": (0.95, 0.95, 0.95),
    "dark": (0.22, 0.22, 0.25),
    "grey": (0.54, 0.55, 0.57),
    "light": (0.79, 0.80, 0.82),
    "chrome": (0.86, 0.88, 0.90),
    "tyre": (0.12, 0.12, 0.13),
    "glass": (0.16, 0.24, 0.31),
    "wood": (0.55, 0.35, 0.17),
    "darkwood": (0.37, 0.23, 0.12),
    "leaf": (0.30, 0.54, 0.23),
    "darkleaf": (0.18, 0.42, 0.20),
    "grass": (0.44, 0.65, 0.28),
    "sand": (0.85, 0.75, 0.54),
    "rock": (0.56, 0.54, 0.52),
    "hay": (0.88, 0.75, 0.38),
    "roof": (0.65, 0.24, 0.18),
    "slate": (0.36, 0.40, 0.47),
    "lamp": (1.00, 0.93, 0.60),
    "taillight": (0.85, 0.08, 0.05),
    "black": (0.10, 0.10, 0.10),
    "pink": (0.90, 0.62, 0.62),
    "skin": (0.93, 0.72, 0.56),
    "denim": (0.20, 0.33, 0.62),
}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


_materials = {}


def material(name, rgb=None):
    """A base-colour material; the palette entry of `name` unless `rgb` is given."""
    key = name
    m = bpy.data.materials.get(key)
    if m is None:
        m = bpy.data.materials.new(key)
        m.use_nodes = True
        color = rgb if rgb is not None else PALETTE[name]
        bsdf = m.node_tree.nodes.get("Principled BSDF")
        bsdf.inputs["Base Color"].default_value = (*color, 1.0)
        bsdf.inputs["Roughness"].default_value = 1.0
        m.diffuse_color = (*color, 1.0)
    return m


def paint(rgb):
    """The model's paint material, in its default colour."""
    m = bpy.data.materials.get("Paint")
    if m is None:
        m = material("Paint", rgb)
    return m


def to_blender(p):
    """Game space (x, y up, z forward) to Blender's (x, -z, y); the glTF exporter turns it back."""
    return Vector((p[0], -p[2], p[1]))


class Part:
    """A mesh under construction: primitives appended with their material, joined at the end."""

    def __init__(self, name, origin=(0, 0, 0)):
        self.name = name
        self.origin = origin
        self.bm = bmesh.new()
        self.mats = []

    def _mat_index(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _tag(self, verts, mat):
        idx = self._mat_index(mat)
        for f in {f for v in verts for f in v.link_faces}:
            f.material_index = idx

    def _transform(self, verts, matrix):
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)

    def _place(self, build, mat, center, rotation_deg=(0, 0, 0), scale=(1, 1, 1)):
        verts = build()
        # Scale and turn in game space, then move, then swap into Blender's axes.
        rx, ry, rz = (math.radians(a) for a in rotation_deg)
        game = (
            Matrix.Translation(Vector(center) - Vector(self.origin))
            @ Matrix.Rotation(ry, 4, "Y")
            @ Matrix.Rotation(rx, 4, "X")
            @ Matrix.Rotation(rz, 4, "Z")
            @ Matrix.Diagonal((*scale, 1))
        )
        swap = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
        self._transform(verts, swap @ game)
        self._tag(verts, mat)

    def box(self, center, size, mat, rot=(0, 0, 0), taper=None):
        """A box of full extents `size` around `center`; `taper` scales its top face (x, z)."""

        def build():
            res = bmesh.ops.create_cube(self.bm, size=1.0)
            if taper is not None:
                for v in res["verts"]:
                    if v.co.y > 0:
                        v.co.x *= taper[0]
                        v.co.z *= taper[1]
            return res["verts"]

        self._place(build, mat, center, rot, size)

    def cylinder(self, center, radius, length, mat, axis="y", segments=8, radius2=None, rot=(0, 0, 0)):
        """A prism of `segments` sides along a game axis; `radius2` makes it a cone frustum."""

        def build():
            res = bmesh.ops.create_cone(
                self.bm,
                cap_ends=True,
                cap_tris=False,
                segments=segments,
                radius1=radius,
                radius2=radius if radius2 is None else radius2,
                depth=length,
            )
            # create_cone runs along its z; point it along the game axis asked for (in game space, before
            # the swap: game y is the cone's z turned by -90 about x).
            turn = {
                "y": Matrix.Rotation(math.radians(-90), 3, "X"),
                "x": Matrix.Rotation(math.radians(90), 3, "Y"),
                "z": Matrix.Identity(3),
            }[axis]
            bmesh.ops.rotate(self.bm, verts=res["verts"], matrix=turn)
            return res["verts"]

        self._place(build, mat, center, rot)

    def blob(self, center, size, mat, subdivisions=1, seed=0, rot=(0, 0, 0)):
        """A faceted ball (icosphere) of full extents `size`, its vertices nudged for a rough look."""

        def build():
            res = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=0.5)
            k = seed * 12.9898
            for i, v in enumerate(res["verts"]):
                n = math.sin(k + i * 78.233) * 43758.5453
                v.co *= 1.0 + 0.16 * ((n - math.floor(n)) - 0.5)
            return res["verts"]

        self._place(build, mat, center, rot, size)

    def prism(self, center, size, mat, rot=(0, 0, 0)):
        """A gable roof: a triangular prism of full extents `size`, ridge along game z."""

        def build():
            verts = [
                self.bm.verts.new(p)
                for p in [
                    (-0.5, -0.5, -0.5),
                    (0.5, -0.5, -0.5),
                    (0.0, 0.5, -0.5),
                    (-0.5, -0.5, 0.5),
                    (0.5, -0.5, 0.5),
                    (0.0, 0.5, 0.5),
                ]
            ]
            a0, a1, a2, b0, b1, b2 = verts
            for f in [(a0, a2, a1), (b0, b1, b2), (a0, a1, b1, b0), (a1, a2, b2, b1), (a2, a0, b0, b2)]:
                self.bm.faces.new(f)
            return verts

        self._place(build, mat, center, rot, size)

    def finish(self, parent=None, recalc=True):
        """The mesh as an object; `recalc` turns every face outwards (off for open ground)."""
        if recalc:
            bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces[:])
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.mats:
            mesh.materials.append(m)
        for poly in mesh.polygons:
            poly.use_smooth = False
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.location = to_blender(self.origin)
        if parent is not None:
            obj.parent = parent
        return obj


def empty(name, at=(0, 0, 0)):
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = to_blender(at)
    return obj


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_normals=False,
        export_texcoords=False,
        export_colors=False,
        export_materials="EXPORT",
        export_apply=True,
        export_yup=True,
        export_cameras=False,
        export_lights=False,
        export_animations=False,
        export_skins=False,
        export_morph=False,
    )
