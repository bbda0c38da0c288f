# Builds every model of the game and writes it to assets/models/NAME.glb.
#   blender -b -P tools/art/make_models.py                 (all models)
#   blender -b -P tools/art/make_models.py -- truck_titan  (only the named ones)
# See tools/art/README.md. Game space: y up, z forward, origin on the ground.
import json

import bmesh
import math
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style  # noqa: E402
from style import Part, material as M, paint as P  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "models")

# ---- trucks -------------------------------------------------------------------------------------
# All trucks drive on the same six physics wheels (radius 0.5 at z = 2.6, -1.3, -2.6, x = +-1.05) and
# carry their load on a bed at y = 1.4 around z = -1.8; the models differ in cab, bed, wheel count
# and colours. Wheels are separate nodes named Wheel0.. with their origin at the hub: the game turns
# each with the physics wheel nearest to it.

WHEEL_R = 0.5


def wheel(index, at, width=0.42, hub="chrome", dual=False):
    w = Part("Wheel%d" % index, origin=at)
    x, y, z = at
    w.cylinder((x, y, z), WHEEL_R, width * (1.5 if dual else 1.0), M("tyre"), axis="x", segments=10)
    side = 1 if x > 0 else -1
    w.cylinder((x + side * width * (0.78 if dual else 0.52), y, z), WHEEL_R * 0.55, 0.05, M(hub), axis="x", segments=6)
    # A tread block so the turning of the wheel shows.
    w.box((x, y + WHEEL_R * 0.92, z), (width * (1.5 if dual else 1.0) + 0.02, 0.12, 0.22), M("dark"))
    w.finish()


def wheels(axles, x=1.05, dual_from=1, hub="chrome"):
    i = 0
    for n, z in enumerate(axles):
        for side in (-1, 1):
            wheel(i, (side * x, WHEEL_R, z), hub=hub, dual=n >= dual_from)
            i += 1


def chassis(b, front, back, color="dark"):
    b.box((0, 0.75, (front + back) / 2), (1.3, 0.35, front - back), M(color))
    # Bumper and tail lights.
    b.box((0, 0.78, front + 0.05), (2.4, 0.3, 0.2), M("chrome"))
    for side in (-1, 1):
        b.box((side * 0.95, 0.95, back - 0.04), (0.35, 0.16, 0.08), M("taillight"))


def fenders(b, axles, color):
    for z in axles:
        for side in (-1, 1):
            b.box((side * 1.05, 1.08, z), (0.55, 0.08, 1.25), M(color))


def headlights(b, z, y=1.0, x=0.85):
    for side in (-1, 1):
        b.box((side * x, y, z), (0.32, 0.22, 0.06), M("lamp"))


def flatbed(b, z0, z1, deck=1.35, boards="Paint", height=0.55):
    """A wooden deck from z0 to z1 with side boards and a tailboard."""
    mid, length = (z0 + z1) / 2, z1 - z0
    b.box((0, deck - 0.05, mid), (2.4, 0.1, length), M("wood"))
    b.box((0, deck - 0.25, mid), (2.2, 0.3, length), M("dark"))
    bm = P(None) if boards == "Paint" else M(boards)
    for side in (-1, 1):
        b.box((side * 1.17, deck + height / 2, mid), (0.08, height, length), bm)
        for k in range(4):
            b.box((side * 1.2, deck + height / 2, z0 + 0.1 + k * (length - 0.2) / 3), (0.1, height + 0.05, 0.12), M("dark"))
    b.box((0, deck + height / 2, z0 + 0.04), (2.4, height, 0.08), bm)
    b.box((0, deck + height / 2 + 0.2, z1 - 0.05), (2.4, height + 0.5, 0.1), M("dark"))


def truck_hauler():
    """The starter: a conventional cab with a short bonnet, a wooden flatbed, six wheels; orange."""
    style.reset()
    P(style.PALETTE["orange"])
    b = Part("Body")
    chassis(b, 3.9, -3.9)
    # Bonnet and cab.
    b.box((0, 1.35, 3.35), (2.2, 0.9, 1.2), P(None), taper=(0.92, 0.9))
    b.box((0, 1.22, 3.97), (1.6, 0.55, 0.06), M("chrome"))
    b.box((0, 2.0, 1.95), (2.4, 2.0, 1.7), P(None))
    b.box((0, 3.06, 1.9), (2.3, 0.14, 1.55), M("cream"))
    b.box((0, 2.35, 2.81), (2.1, 0.75, 0.06), M("glass"), rot=(-8, 0, 0))
    for side in (-1, 1):
        b.box((side * 1.21, 2.35, 2.05), (0.04, 0.65, 1.0), M("glass"))
        b.box((side * 1.3, 2.4, 2.75), (0.06, 0.45, 0.2), M("dark"))  # mirrors
    b.box((0, 1.55, 1.95), (2.45, 0.18, 1.72), M("cream"))  # stripe
    headlights(b, 3.96, y=1.15)
    flatbed(b, -3.9, 1.0)
    fenders(b, [2.6], "dark")
    b.finish()
    wheels([2.6, -1.3, -2.6], dual_from=9)
    style.export(os.path.join(OUT, "truck_hauler.glb"))


def truck_ridgeback():
    """A cab-over tipper: flat-fronted tall cab, a steel dump body, four wheels; red and grey."""
    style.reset()
    P(style.PALETTE["red"])
    b = Part("Body")
    chassis(b, 3.6, -3.8, "grey")
    b.box((0, 2.05, 2.75), (2.5, 2.3, 1.8), P(None), taper=(0.96, 0.9))
    b.box((0, 2.55, 3.62), (2.2, 0.9, 0.06), M("glass"))
    b.box((0, 1.45, 3.66), (1.9, 0.5, 0.04), M("dark"))  # grille
    b.box((0, 3.3, 2.6), (1.6, 0.15, 0.3), M("dark"))
    for k in range(4):
        b.box((-0.6 + k * 0.4, 3.42, 2.6), (0.22, 0.1, 0.14), M("yellow"))  # roof lamps
    for side in (-1, 1):
        b.box((side * 1.26, 2.55, 2.9), (0.04, 0.7, 1.1), M("glass"))
        b.box((side * 1.4, 2.5, 3.5), (0.06, 0.5, 0.22), M("dark"))
    headlights(b, 3.66, y=1.05)
    # Dump body: sloped sides, a raised front guard over the cab's back.
    b.box((0, 1.45, -1.35), (2.3, 0.2, 4.6), M("grey"))
    for side in (-1, 1):
        b.box((side * 1.13, 2.0, -1.35), (0.12, 0.95, 4.6), M("grey"), taper=(1.0, 1.0))
        for k in range(3):
            b.box((side * 1.2, 2.0, -3.0 + k * 1.6), (0.06, 0.95, 0.12), M("dark"))
    b.box((0, 2.0, -3.6), (2.3, 0.95, 0.1), M("grey"))
    b.box((0, 2.35, 0.92), (2.3, 1.7, 0.12), M("grey"))
    b.box((0, 3.25, 0.6), (2.3, 0.1, 0.7), M("grey"))
    fenders(b, [2.6], "grey")
    fenders(b, [-2.0], "grey")
    b.finish()
    wheels([2.6, -2.0], dual_from=1, hub="light")
    style.export(os.path.join(OUT, "truck_ridgeback.glb"))


def truck_titan():
    """The heavy one: a tall sleeper cab-over with twin steered axles, a box-sided bed, eight wheels;
    blue and white with chrome stacks."""
    style.reset()
    P(style.PALETTE["blue"])
    b = Part("Body")
    chassis(b, 4.0, -4.0)
    b.box((0, 2.15, 2.9), (2.55, 2.5, 2.1), P(None))
    b.box((0, 3.55, 2.7), (2.45, 0.3, 1.7), M("white"), taper=(0.9, 0.8))  # sleeper roof
    b.box((0, 2.75, 3.96), (2.3, 0.95, 0.06), M("glass"))
    b.box((0, 1.55, 3.98), (2.0, 0.75, 0.05), M("chrome"))
    b.box((0, 2.05, 3.96), (2.56, 0.16, 0.1), M("white"))
    for side in (-1, 1):
        b.box((side * 1.28, 2.75, 3.3), (0.04, 0.75, 1.0), M("glass"))
        b.box((side * 1.28, 1.6, 2.4), (0.05, 0.3, 1.9), M("white"))
        b.cylinder((side * 1.1, 3.1, 1.7), 0.12, 2.6, M("chrome"), segments=6)
        b.box((side * 1.45, 2.7, 3.8), (0.06, 0.55, 0.22), M("dark"))
    headlights(b, 3.99, y=1.15, x=0.95)
    # Box-sided bed with white rails.
    b.box((0, 1.35, -1.8), (2.5, 0.12, 4.2), M("darkwood"))
    b.box((0, 1.1, -1.8), (2.3, 0.35, 4.2), M("dark"))
    for side in (-1, 1):
        b.box((side * 1.22, 1.85, -1.8), (0.08, 0.9, 4.2), P(None))
        b.box((side * 1.24, 2.32, -1.8), (0.1, 0.08, 4.25), M("white"))
    b.box((0, 1.85, -3.88), (2.5, 0.9, 0.08), P(None))
    b.box((0, 2.0, 0.2), (2.5, 1.2, 0.12), M("dark"))
    fenders(b, [2.9, 1.55], "white")
    b.finish()
    wheels([2.9, 1.55, -1.3, -2.6], dual_from=2)
    style.export(os.path.join(OUT, "truck_titan.glb"))


def truck_longhorn():
    """The top truck: an American long-nose with a sleeper, twin exhaust stacks, chrome tank and a
    long flatbed; green with cream, six wheels."""
    style.reset()
    P(style.PALETTE["green"])
    b = Part("Body")
    chassis(b, 4.3, -4.0)
    b.box((0, 1.45, 3.35), (2.0, 1.1, 1.9), P(None), taper=(0.85, 0.95))  # long bonnet
    b.box((0, 1.4, 4.31), (1.5, 0.95, 0.06), M("chrome"))
    b.box((0, 2.15, 1.65), (2.4, 2.1, 1.5), P(None))
    b.box((0, 2.45, 0.6), (2.4, 1.5, 0.8), P(None), taper=(1.0, 0.8))  # sleeper
    b.box((0, 3.28, 1.6), (2.2, 0.18, 1.3), M("cream"), taper=(0.8, 0.7))
    b.box((0, 2.55, 2.42), (2.1, 0.75, 0.06), M("glass"), rot=(-12, 0, 0))
    b.box((0, 1.55, 3.35), (2.05, 0.12, 1.92), M("cream"))
    for side in (-1, 1):
        b.box((side * 1.21, 2.55, 1.75), (0.04, 0.6, 0.9), M("glass"))
        b.cylinder((side * 1.15, 2.9, 0.95), 0.11, 2.6, M("chrome"), segments=6)
        b.cylinder((side * 1.1, 0.95, 1.6), 0.3, 1.0, M("chrome"), axis="z", segments=8)  # tanks
        b.box((side * 1.3, 2.5, 2.35), (0.06, 0.5, 0.22), M("chrome"))
    headlights(b, 4.29, y=1.1, x=0.7)
    flatbed(b, -4.0, -0.2, boards="cream", height=0.45)
    fenders(b, [2.6], "chrome")
    b.finish()
    wheels([2.6, -1.3, -2.6], dual_from=1)
    style.export(os.path.join(OUT, "truck_longhorn.glb"))


# ---- cargo: each fits the load box the truck's bed carries (origin on the bed, centred) ----------


def cargo_logs():
    style.reset()
    b = Part("Logs")
    r = 0.22
    rows = [(4, 0), (3, 1), (2, 2)]
    for n, row in rows:
        for i in range(n):
            x = (i - (n - 1) / 2) * 2 * r * 1.02
            y = r + row * r * 1.75
            b.cylinder((x, y, 0), r, 4.2, M("wood"), axis="z", segments=7)
            b.cylinder((x, y, 2.105), r * 0.8, 0.02, M("sand"), axis="z", segments=7)
    for z in (-1.2, 1.2):
        b.box((0, 0.5, z), (2.0, 1.0, 0.08), M("dark"))  # straps
    b.finish()
    style.export(os.path.join(OUT, "cargo_logs.glb"))


def cargo_pipes():
    style.reset()
    b = Part("Pipes")
    r = 0.17
    for row, n in enumerate([5, 4]):
        for i in range(n):
            x = (i - (n - 1) / 2) * 2 * r * 1.05
            y = r + row * r * 1.8
            b.cylinder((x, y, 0), r, 4.6, M("light"), axis="z", segments=8)
            b.cylinder((x, y, 2.3), r * 0.7, 0.03, M("dark"), axis="z", segments=8)
            b.cylinder((x, y, -2.3), r * 0.7, 0.03, M("dark"), axis="z", segments=8)
    b.box((0, 0.05, 0), (1.9, 0.1, 0.3), M("wood"))
    b.finish()
    style.export(os.path.join(OUT, "cargo_pipes.glb"))


def cargo_barrels():
    style.reset()
    b = Part("Barrels")
    colors = ["blue", "red", "blue", "yellow"]
    k = 0
    for i in range(3):
        for j in range(5):
            x, z = (i - 1) * 0.65, (j - 2) * 0.7
            c = M(colors[k % len(colors)])
            k += 1
            b.cylinder((x, 0.55, z), 0.3, 1.1, c, segments=8)
            b.cylinder((x, 0.3, z), 0.31, 0.05, M("dark"), segments=8)
            b.cylinder((x, 0.8, z), 0.31, 0.05, M("dark"), segments=8)
    b.finish()
    style.export(os.path.join(OUT, "cargo_barrels.glb"))


def cargo_rocks():
    style.reset()
    b = Part("Rocks")
    spots = [(-0.5, 0.3, -1.1), (0.45, 0.3, -0.9), (0, 0.35, 0.1), (-0.5, 0.3, 1.0), (0.5, 0.3, 1.1), (0.0, 0.6, -0.4), (0.05, 0.55, 0.8)]
    for n, (x, y, z) in enumerate(spots):
        s = 0.85 + 0.1 * (n % 3)
        b.blob((x, y, z), (s, s * 0.75, s * 1.1), M("rock" if n % 2 else "grey"), seed=n, rot=(0, n * 40, 0))
    b.finish()
    style.export(os.path.join(OUT, "cargo_rocks.glb"))


def hay_bale(b, at, r=0.6, length=1.0, rot=(0, 0, 0)):
    b.cylinder(at, r, length, M("hay"), axis="x", segments=8, rot=rot)
    b.cylinder(at, r * 0.6, length + 0.02, M("sand"), axis="x", segments=8, rot=rot)


def cargo_hay():
    style.reset()
    b = Part("Hay")
    for z in (-1.4, 0, 1.4):
        hay_bale(b, (0, 0.62, z), r=0.62, length=2.0)
    b.finish()
    style.export(os.path.join(OUT, "cargo_hay.glb"))


def cow_parts(b, at=(0, 0, 0), yaw=0, scale=1.0):
    """A cow of about 2.2 m, facing +z, standing on the ground at `at`."""
    ca, sa = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def p(x, y, z):
        return (at[0] + (x * ca + z * sa) * scale, at[1] + y * scale, at[2] + (-x * sa + z * ca) * scale)

    r = (0, yaw, 0)
    s = scale
    b.box(p(0, 1.05, 0), (0.75 * s, 0.7 * s, 1.6 * s), M("white"), rot=r)
    b.box(p(0.38, 1.15, 0.2), (0.02 * s, 0.45 * s, 0.6 * s), M("black"), rot=r)
    b.box(p(-0.38, 1.0, -0.35), (0.02 * s, 0.4 * s, 0.5 * s), M("black"), rot=r)
    b.box(p(0, 1.4, -0.3), (0.77 * s, 0.02 * s, 0.5 * s), M("black"), rot=r)
    b.box(p(0, 1.25, 0.95), (0.45 * s, 0.45 * s, 0.5 * s), M("white"), rot=r)
    b.box(p(0, 1.12, 1.24), (0.36 * s, 0.25 * s, 0.12 * s), M("pink"), rot=r)
    for side in (-1, 1):
        b.box(p(side * 0.3, 1.45, 0.95), (0.18 * s, 0.08 * s, 0.1 * s), M("black"), rot=r)
        b.box(p(side * 0.15, 1.55, 0.9), (0.05 * s, 0.14 * s, 0.05 * s), M("cream"), rot=r)
        for z in (-0.6, 0.6):
            b.box(p(side * 0.25, 0.36, z), (0.16 * s, 0.72 * s, 0.16 * s), M("white"), rot=r)
            b.box(p(side * 0.25, 0.05, z), (0.17 * s, 0.1 * s, 0.17 * s), M("black"), rot=r)
    b.box(p(0, 0.95, -0.85), (0.06 * s, 0.6 * s, 0.06 * s), M("black"), rot=r)


def cargo_cows():
    style.reset()
    b = Part("Cows")
    cow_parts(b, (-0.4, 0, -0.6), yaw=8, scale=0.85)
    cow_parts(b, (0.4, 0, 0.6), yaw=-6, scale=0.85)
    b.finish()
    style.export(os.path.join(OUT, "cargo_cows.glb"))


def cow():
    style.reset()
    b = Part("Cow")
    cow_parts(b)
    b.finish()
    style.export(os.path.join(OUT, "cow.glb"))


def sheep():
    """A woolly sheep of about 1.2 m, facing +z, within 0.9 x 1.0 x 1.3 m."""
    style.reset()
    b = Part("Sheep")
    b.blob((0, 0.66, -0.05), (0.88, 0.72, 1.15), M("white"), seed=4)
    b.blob((0, 0.8, 0.32), (0.66, 0.5, 0.5), M("cream"), seed=9)
    b.box((0, 0.8, 0.66), (0.3, 0.34, 0.36), M("black"), rot=(20, 0, 0))
    b.blob((0, 0.98, 0.58), (0.32, 0.18, 0.26), M("white"), seed=2)
    for side in (-1, 1):
        b.box((side * 0.2, 0.88, 0.56), (0.16, 0.06, 0.1), M("black"), rot=(0, 0, side * 20))
        for z in (-0.36, 0.3):
            b.box((side * 0.2, 0.18, z), (0.11, 0.36, 0.11), M("black"))
    b.finish()
    style.export(os.path.join(OUT, "sheep.glb"))


def goat():
    """A brown goat with horns and a beard, facing +z, within 0.6 x 1.3 x 1.3 m."""
    style.reset()
    coat, dark = M("goat", (0.55, 0.42, 0.30)), M("darkwood")
    b = Part("Goat")
    b.box((0, 0.78, -0.05), (0.44, 0.42, 0.95), coat, taper=(0.9, 0.95))
    b.box((0, 1.0, 0.42), (0.2, 0.36, 0.2), coat, rot=(-30, 0, 0))
    b.box((0, 1.18, 0.6), (0.22, 0.24, 0.36), coat, rot=(25, 0, 0))
    b.box((0, 1.02, 0.74), (0.05, 0.14, 0.06), M("cream"))
    b.box((0, 1.0, -0.55), (0.08, 0.2, 0.08), dark, rot=(-40, 0, 0))
    for side in (-1, 1):
        b.box((side * 0.07, 1.36, 0.5), (0.05, 0.22, 0.05), M("grey"), rot=(-35, 0, 0))
        b.box((side * 0.15, 1.22, 0.52), (0.14, 0.05, 0.08), dark, rot=(0, 0, side * 25))
        for z in (-0.38, 0.3):
            b.box((side * 0.14, 0.28, z), (0.09, 0.56, 0.09), coat)
            b.box((side * 0.14, 0.03, z), (0.1, 0.06, 0.1), dark)
    b.finish()
    style.export(os.path.join(OUT, "goat.glb"))


def farmer():
    """The farmer: boots, denim overalls over a red shirt, a straw hat and a pitchfork; 1.9 m tall,
    facing +z, within the 0.8 m round of his walking capsule."""
    style.reset()
    b = Part("Farmer")
    for side in (-1, 1):
        b.box((side * 0.12, 0.07, 0.04), (0.16, 0.14, 0.3), M("darkwood"))
        b.box((side * 0.12, 0.5, 0), (0.17, 0.74, 0.2), M("denim"))
        b.box((side * 0.31, 1.22, 0), (0.13, 0.5, 0.15), M("red"), rot=(0, 0, side * 6))
        b.box((side * 0.33, 0.93, 0.02), (0.11, 0.13, 0.12), M("skin"))
        b.box((side * 0.13, 1.33, 0.13), (0.06, 0.3, 0.02), M("denim"))
    b.box((0, 1.02, 0), (0.46, 0.32, 0.26), M("denim"))
    b.box((0, 1.34, 0), (0.48, 0.36, 0.27), M("red"))
    b.box((0, 1.2, 0.135), (0.3, 0.2, 0.02), M("denim"))
    b.box((0, 1.56, 0), (0.12, 0.08, 0.12), M("skin"))
    b.box((0, 1.7, 0), (0.28, 0.28, 0.28), M("skin"))
    b.box((0, 1.68, 0.15), (0.06, 0.07, 0.05), M("skin"))
    for side in (-1, 1):
        b.box((side * 0.07, 1.74, 0.141), (0.04, 0.04, 0.01), M("black"))
    b.cylinder((0, 1.85, 0), 0.34, 0.04, M("hay"), segments=10)
    b.cylinder((0, 1.93, 0), 0.17, 0.16, M("hay"), segments=10, radius2=0.15)
    b.cylinder((0, 1.88, 0), 0.175, 0.05, M("red"), segments=10)
    # The pitchfork in his right hand, its tines up.
    b.cylinder((-0.36, 1.0, 0.1), 0.025, 1.7, M("wood"), segments=5)
    b.box((-0.36, 1.86, 0.1), (0.2, 0.03, 0.03), M("grey"))
    for k in (-1, 0, 1):
        b.box((-0.36 + k * 0.09, 1.98, 0.1), (0.02, 0.22, 0.02), M("grey"))
    b.finish()
    style.export(os.path.join(OUT, "farmer.glb"))


# ---- roadside props: each fits the obstacle box the level file gives it ----------------------------


def tree_pine():
    style.reset()
    b = Part("Tree")
    b.cylinder((0, 1.0, 0), 0.25, 2.0, M("darkwood"), segments=6)
    for k, (y, r, h) in enumerate([(2.6, 2.0, 2.4), (4.2, 1.6, 2.2), (5.8, 1.1, 2.2)]):
        b.cylinder((0, y, 0), r, h, M("darkleaf" if k % 2 == 0 else "leaf"), segments=7, radius2=0.05, rot=(0, k * 20, 0))
    b.finish()
    style.export(os.path.join(OUT, "tree_pine.glb"))


def tree_round():
    style.reset()
    b = Part("Tree")
    b.cylinder((0, 1.4, 0), 0.28, 2.8, M("wood"), segments=6)
    b.blob((0, 4.6, 0), (4.2, 3.8, 4.2), M("leaf"), seed=3)
    b.blob((0.9, 3.8, 0.6), (2.4, 2.2, 2.4), M("darkleaf"), seed=5)
    b.finish()
    style.export(os.path.join(OUT, "tree_round.glb"))


def rock():
    style.reset()
    b = Part("Rock")
    b.blob((0, 1.2, 0), (4.0, 2.6, 3.6), M("rock"), seed=2)
    b.blob((1.2, 0.7, 0.9), (1.8, 1.4, 1.6), M("grey"), seed=7)
    b.finish()
    style.export(os.path.join(OUT, "rock.glb"))


def fence():
    style.reset()
    b = Part("Fence")
    for i in range(6):
        b.box((-5 + i * 2, 0.75, 0), (0.16, 1.5, 0.16), M("darkwood"))
    for y in (0.55, 1.2):
        b.box((0, y, 0), (10.0, 0.14, 0.08), M("wood"))
    b.finish()
    style.export(os.path.join(OUT, "fence.glb"))


def barn_parts(b, at=(0, 0, 0), w=9.0, h=4.6, length=12.0, color="red"):
    x, y, z = at
    # Ridge along the barn's length (game x here, as the level file's barns are 12 wide along x).
    b.box((x, y + h / 2, z), (length, h, w), M(color))
    b.prism((x, y + h + 1.2, z), (w + 0.6, 2.4, length + 0.4), M("slate"), rot=(0, 90, 0))
    b.box((x, y + 1.6, z + w / 2 + 0.01), (3.2, 3.2, 0.06), M("white"))
    b.box((x, y + 1.6, z + w / 2 + 0.03), (2.8, 2.8, 0.06), M("darkwood"))
    for side in (-1, 1):
        b.box((x + side * 3.8, y + 3.2, z + w / 2 + 0.02), (1.0, 0.9, 0.06), M("cream"))


def barn():
    style.reset()
    b = Part("Barn")
    barn_parts(b)
    b.finish()
    style.export(os.path.join(OUT, "barn.glb"))


def hay_bales():
    style.reset()
    b = Part("HayBales")
    hay_bale(b, (-0.7, 0.6, 0.6), length=1.2)
    hay_bale(b, (0.7, 0.6, -0.6), length=1.2, rot=(0, 40, 0))
    hay_bale(b, (0, 1.45, 0), r=0.5, length=1.1, rot=(0, 90, 0))
    b.finish()
    style.export(os.path.join(OUT, "hay_bales.glb"))


def lamp_post():
    style.reset()
    b = Part("Lamp")
    b.cylinder((0, 2.5, 0), 0.1, 5.0, M("dark"), segments=6)
    b.box((0, 5.0, 0.5), (0.12, 0.12, 1.1), M("dark"))
    b.box((0, 4.9, 1.0), (0.4, 0.15, 0.5), M("lamp"))
    b.finish()
    style.export(os.path.join(OUT, "lamp_post.glb"))


# ---- the cow level's farmyard: each fits the collider the yard gives it ---------------------------


def windmill():
    """A white tower mill of 12 m on a 3 m base, its cap facing -z; the sails are a model of their own
    (windmill_sails), turned by the game on a hub 11 m up and 1.7 m in front of the tower."""
    style.reset()
    b = Part("Windmill")
    b.cylinder((0, 0.3, 0), 1.5, 0.6, M("rock"), segments=8)
    b.cylinder((0, 5.0, 0), 1.42, 8.8, M("white"), segments=8, radius2=1.0)
    b.cylinder((0, 7.2, 0), 1.22, 0.18, M("darkwood"), segments=8)
    b.cylinder((0, 10.55, 0), 1.12, 2.3, M("roof"), segments=8, radius2=0.25)
    b.cylinder((0, 9.45, 0), 1.14, 0.12, M("darkwood"), segments=8)
    # The sails' shaft, out of the cap towards -z.
    b.cylinder((0, 11.0, -1.15), 0.2, 1.1, M("darkwood"), axis="z", segments=6)
    b.box((0, 1.0, -1.36), (0.9, 1.7, 0.1), M("darkwood"), rot=(-3, 0, 0))
    b.box((0, 1.9, -1.34), (1.1, 0.12, 0.14), M("white"))
    for y, s in ((4.2, 0.55), (7.9, 0.45)):
        b.box((0, y, -1.28 + (y - 4.2) * 0.05), (s, s * 1.2, 0.08), M("glass"), rot=(-3, 0, 0))
    b.finish()
    style.export(os.path.join(OUT, "windmill.glb"))


def windmill_sails():
    """Four lattice sails of 4.5 m round a hub, in the x-z plane, turning about y; the game stands it
    up in front of the windmill's cap (its +y towards the tower)."""
    style.reset()
    b = Part("Sails")
    b.cylinder((0, 0.15, 0), 0.32, 0.5, M("darkwood"), segments=8)
    b.cylinder((0, -0.15, 0), 0.2, 0.2, M("dark"), segments=8)
    for n in range(4):
        r = (0, n * 90, 0)

        def turn(x, y, z, a=math.radians(n * 90)):
            return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))

        b.box(turn(0, -0.05, 2.3), (0.16, 0.14, 4.5), M("darkwood"), rot=r)
        b.box(turn(0.42, -0.1, 2.75), (0.66, 0.04, 3.4), M("cream"), rot=r)
        for k in range(5):
            b.box(turn(0.42, -0.14, 1.15 + k * 0.8), (0.78, 0.05, 0.06), M("wood"), rot=r)
        b.box(turn(0.77, -0.14, 2.75), (0.06, 0.05, 3.4), M("wood"), rot=r)
    b.finish()
    style.export(os.path.join(OUT, "windmill_sails.glb"))


def turnstile():
    """The turnstile's post on its base plate; the arms are turnstile_arm models."""
    style.reset()
    b = Part("Turnstile")
    b.cylinder((0, 0.05, 0), 0.55, 0.1, M("grey"), segments=8)
    b.cylinder((0, 0.8, 0), 0.16, 1.5, M("dark"), segments=8)
    b.cylinder((0, 1.6, 0), 0.22, 0.14, M("yellow"), segments=8)
    b.finish()
    style.export(os.path.join(OUT, "turnstile.glb"))


def turnstile_arm():
    """One arm of the turnstile: a 4 m barred gate along x through the post, 0.3 to 1.3 m up, red and
    white on the top rail."""
    style.reset()
    b = Part("Arm")
    for k in range(8):
        b.box((-1.75 + k * 0.5, 1.2, 0), (0.5, 0.14, 0.14), M("red" if k % 2 else "white"))
    b.box((0, 0.42, 0), (4.0, 0.1, 0.1), M("grey"))
    for x in (-1.95, -1.2, -0.55, 0.55, 1.2, 1.95):
        b.box((x, 0.8, 0), (0.08, 0.8, 0.08), M("grey"))
    b.finish()
    style.export(os.path.join(OUT, "turnstile_arm.glb"))


# ---- buildings: landmarks beside the roads, visual only -----------------------------------------


def house(b, at, w, d, h, wall, roof, yaw=0):
    x, y, z = at
    b.box((x, h / 2, z), (w, h, d), M(wall), rot=(0, yaw, 0))
    b.prism((x, h + 1.1, z), (w + 0.5, 2.2, d + 0.5), M(roof), rot=(0, yaw, 0))
    ca, sa = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    fz = d / 2 + 0.02
    for ox, oy, sw, sh, m in [(-w / 4, 1.1, 0.9, 2.0, "darkwood"), (w / 4, h * 0.55, 1.1, 0.9, "glass")]:
        px, pz = x + ox * ca + fz * sa, z - ox * sa + fz * ca
        b.box((px, oy, pz), (sw, sh, 0.06), M(m), rot=(0, yaw, 0))
    if h > 5:
        px, pz = x + (-w / 4) * ca + fz * sa, z - (-w / 4) * sa + fz * ca
        b.box((px, h * 0.75, pz), (1.1, 0.9, 0.06), M("glass"), rot=(0, yaw, 0))


def town_house_a():
    style.reset()
    b = Part("House")
    house(b, (0, 0, 0), 8, 7, 6.5, "cream", "roof")
    b.box((3.0, 8.0, -1.5), (0.7, 2.0, 0.7), M("roof"))
    b.finish()
    style.export(os.path.join(OUT, "town_house_a.glb"))


def town_house_b():
    style.reset()
    b = Part("House")
    house(b, (0, 0, 0), 10, 8, 4.0, "sand", "slate")
    b.box((0, 0.1, 5.5), (10.5, 0.2, 3), M("grey"))
    b.finish()
    style.export(os.path.join(OUT, "town_house_b.glb"))


def farm():
    """A farmyard: a house, a red barn, a silo, a paddock fence and bales."""
    style.reset()
    b = Part("Farm")
    house(b, (-12, 0, 4), 8, 7, 5.5, "white", "roof")
    barn_parts(b, (6, 0, 0), w=10, h=5.5, length=14)
    b.cylinder((16, 6, -5), 2.2, 12, M("light"), segments=10)
    b.cylinder((16, 12.8, -5), 2.3, 1.6, M("red"), segments=10, radius2=0.3)
    for i in range(8):
        b.box((-18 + i * 4, 0.7, 12), (0.16, 1.4, 0.16), M("darkwood"))
    b.box((-4, 1.0, 12), (28, 0.12, 0.08), M("wood"))
    hay_bale(b, (-2, 0.6, -7), length=1.2)
    hay_bale(b, (0.5, 0.6, -8), length=1.2, rot=(0, 30, 0))
    b.finish()
    style.export(os.path.join(OUT, "farm.glb"))


def sawmill():
    """An open-sided mill shed with a saw, piles of logs and sawn planks."""
    style.reset()
    b = Part("Sawmill")
    for x in (-8, 0, 8):
        for z in (-5, 5):
            b.box((x, 3, z), (0.5, 6, 0.5), M("darkwood"))
    b.prism((0, 7.2, 0), (12, 2.4, 17), M("slate"), rot=(0, 90, 0))
    b.box((0, 0.8, 0), (12, 1.6, 2.0), M("grey"))
    b.cylinder((0, 2.2, 0), 1.1, 0.08, M("chrome"), axis="x", segments=12)
    b.box((-13, 3.5, 2), (6, 7, 8), M("wood"))
    b.prism((-13, 8.0, 2), (8.4, 2.0, 6.4), M("roof"))
    for row in range(3):
        for i in range(5 - row):
            b.cylinder((12, 0.35 + row * 0.62, -4 + i * 0.72 + row * 0.36), 0.35, 6, M("wood"), axis="x", segments=7)
    for k in range(4):
        b.box((12, 0.15 + k * 0.2, 5), (5, 0.18, 2.4), M("sand"))
    b.finish()
    style.export(os.path.join(OUT, "sawmill.glb"))


def quarry():
    """Stone heaps, a crusher on legs and a sloping conveyor."""
    style.reset()
    b = Part("Quarry")
    for n, (x, z, s) in enumerate([(-10, -6, 9), (-4, 8, 7), (10, -8, 8), (-16, 6, 5)]):
        b.blob((x, s * 0.25, z), (s, s * 0.6, s * 0.9), M("rock" if n % 2 else "sand"), seed=n)
    b.box((8, 5, 6), (5, 4, 5), M("yellow"))
    for dx in (-2, 2):
        for dz in (-2, 2):
            b.box((8 + dx, 1.5, 6 + dz), (0.3, 3, 0.3), M("dark"))
    b.box((2, 4.5, 6), (9, 0.4, 1.2), M("dark"), rot=(0, 0, -25))
    b.box((8, 7.4, 6), (3, 1.8, 3), M("grey"), taper=(1.4, 1.4))
    b.finish()
    style.export(os.path.join(OUT, "quarry.glb"))


def port_crane():
    """A gantry crane over a row of shipping containers."""
    style.reset()
    b = Part("Crane")
    for x in (-6, 6):
        for z in (-4, 4):
            b.box((x, 9, z), (0.8, 18, 0.8), M("yellow"))
        b.box((x, 0.5, 0), (1.2, 1.0, 9), M("dark"))
    b.box((0, 18.5, 0), (14, 1.2, 1.2), M("yellow"))
    b.box((0, 18.5, -4), (14, 1.0, 1.0), M("yellow"))
    b.box((0, 18.5, 4), (14, 1.0, 1.0), M("yellow"))
    b.box((0, 18.6, -14), (1.4, 1.0, 30), M("yellow"))
    b.box((0, 20.0, 6), (3, 2.4, 3), M("white"))
    b.box((0, 16.5, -10), (0.1, 3.0, 0.1), M("dark"))
    colors = ["red", "blue", "green", "orange", "grey"]
    for i in range(5):
        for k in range(2 if i % 2 else 1):
            b.box((-4 + i * 2, 1.3 + k * 2.6, 0), (1.9, 2.55, 6), M(colors[(i + k) % len(colors)]))
    b.finish()
    style.export(os.path.join(OUT, "port_crane.glb"))


def refinery():
    """Fuel tanks with a pipe rack and a flare stack."""
    style.reset()
    b = Part("Refinery")
    for n, (x, z, r, h) in enumerate([(-8, -4, 4.5, 7), (3, -5, 4, 6), (-6, 8, 3.5, 5)]):
        b.cylinder((x, h / 2, z), r, h, M("white" if n != 1 else "light"), segments=12)
        b.cylinder((x, h + 0.4, z), r, 0.8, M("grey"), segments=12, radius2=r * 0.6)
    b.box((4, 2.5, 6), (12, 0.5, 0.5), M("dark"))
    b.cylinder((12, 9, 6), 0.5, 18, M("red"), segments=6)
    b.finish()
    style.export(os.path.join(OUT, "refinery.glb"))


def fuel_station():
    """A canopy on four posts over two pumps, and a kiosk."""
    style.reset()
    b = Part("Station")
    for x in (-5, 5):
        for z in (-3, 3):
            b.box((x, 2.5, z), (0.4, 5, 0.4), M("white"))
    b.box((0, 5.3, 0), (12, 0.7, 8), P(style.PALETTE["red"]))
    b.box((0, 5.72, 0), (12.1, 0.14, 8.1), M("white"))
    for x in (-2.5, 2.5):
        b.box((x, 0.15, 0), (1.6, 0.3, 3.0), M("light"))
        b.box((x, 1.1, 0), (0.8, 1.8, 0.6), M("red"))
        b.box((x, 1.5, 0.31), (0.6, 0.5, 0.04), M("glass"))
    # The kiosk stands beside the canopy, off the lane the trucks drive through (along z).
    b.box((-11, 1.8, 0), (4, 3.6, 8), M("cream"))
    b.box((-11, 3.8, 0), (4.4, 0.4, 8.4), M("red"))
    b.box((-8.98, 1.6, 0), (0.05, 1.6, 5), M("glass"))
    b.finish()
    style.export(os.path.join(OUT, "fuel_station.glb"))


def traffic_car():
    """A small hatchback; its body is paint, so each car of a loop has its own colour."""
    style.reset()
    P(style.PALETTE["yellow"])
    b = Part("Car")
    b.box((0, 0.65, 0), (1.8, 0.6, 4.0), P(None))
    b.box((0, 1.2, -0.3), (1.6, 0.55, 2.2), P(None), taper=(0.9, 0.8))
    b.box((0, 1.2, 0.78), (1.45, 0.45, 0.04), M("glass"), rot=(-30, 0, 0))
    b.box((0, 1.2, -1.4), (1.45, 0.4, 0.04), M("glass"))
    for side in (-1, 1):
        b.box((side * 0.8, 1.2, -0.3), (0.02, 0.4, 1.8), M("glass"))
        b.box((side * 0.6, 0.7, 2.0), (0.35, 0.15, 0.04), M("lamp"))
        b.box((side * 0.6, 0.75, -2.0), (0.35, 0.15, 0.04), M("taillight"))
        for z in (1.3, -1.3):
            b.cylinder((side * 0.82, 0.33, z), 0.33, 0.26, M("tyre"), axis="x", segments=8)
    b.box((0, 0.4, 0), (1.82, 0.12, 4.02), M("dark"))
    b.finish()
    style.export(os.path.join(OUT, "traffic_car.glb"))


def garage():
    """The showroom: a turntable on a concrete yard in front of a workshop with roll-up doors, a
    tyre stack and drums; the truck stands on the turntable at the origin."""
    style.reset()
    b = Part("Garage")
    b.box((0, -0.02, 8), (60, 0.04, 44), M("grey"))
    b.cylinder((0, 0.08, 0), 6.2, 0.16, M("light"), segments=20)
    b.cylinder((0, 0.17, 0), 5.4, 0.04, M("slate"), segments=20)
    # Workshop well behind the truck (the camera looks along +z at first), low enough for the sky.
    b.box((0, 3.5, 30), (36, 7, 8), M("cream"))
    b.box((0, 7.2, 30), (37, 0.5, 8.6), M("red"))
    for x in (-11, 0, 11):
        b.box((x, 2.5, 25.98), (7, 5, 0.06), M("light"))
        for k in range(5):
            b.box((x, 0.6 + k * 1.0, 25.94), (7, 0.06, 0.04), M("grey"))
    b.box((0, 6.0, 25.95), (12, 1.0, 0.05), M("orange"))
    for n, (x, z) in enumerate([(14, 16), (15, 14.5), (-14, 16)]):
        for k in range(4 if n != 1 else 3):
            b.cylinder((x, 0.2 + k * 0.4, z), 0.55, 0.38, M("tyre"), segments=10)
    for n, (x, z) in enumerate([(-15, 13.5), (-14, 12.5), (-15.5, 12.2)]):
        b.cylinder((x, 0.55, z), 0.32, 1.1, M("blue" if n % 2 else "red"), segments=8)
    # Lamp posts at the yard's front corners.
    for x in (-16, 16):
        b.cylinder((x, 3, -8), 0.12, 6, M("dark"), segments=6)
        b.box((x, 6, -7.6), (0.5, 0.2, 0.9), M("lamp"))
    b.finish()
    style.export(os.path.join(OUT, "garage.glb"))


# ---- terrain -------------------------------------------------------------------------------------
# Rolling hills round the career map, flat (height 0) within 30 m of every road and place, so the
# physics' flat ground at y = 0 stays true wherever a truck drives. The game samples the ground's
# faces into a heightfield collider, so the hills are solid where they are drawn.

CELL = 25.0
TILE = 12  # cells a side
EXTENT = ((-900.0, 900.0), (-700.0, 1000.0))


def segment_distance(px, pz, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / ll))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def smoothstep(a, b, x):
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def hill_noise(x, z):
    h = 0.0
    for amp, freq, ox, oz in [(22, 1 / 260, 1.3, 4.1), (11, 1 / 130, 7.7, 2.2), (5, 1 / 55, 3.1, 9.4)]:
        h += amp * (0.5 + 0.5 * math.sin(x * freq + ox) * math.cos(z * freq * 1.17 + oz))
    return h


def terrain():
    style.reset()
    career = json.load(open(os.path.join(ROOT, "assets", "levels", "career.json")))
    nodes = career["roads"]["nodes"]
    edges = [(nodes[a], nodes[b]) for a, b in career["roads"]["edges"]]
    # The traffic loops drive these blocks too.
    loops = [[(0, -200), (200, -200), (200, 0), (0, 0)], [(0, 0), (200, 0), (300, 200), (0, 200)],
             [(200, 0), (450, 0), (450, -250), (200, -200)]]
    for loop in loops:
        edges += [(loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop))]
    places = [tuple(v) for v in nodes.values()] + [tuple(s["at"]) for s in career["stations"]]

    (x0, x1), (z0, z1) = EXTENT
    nx, nz = int((x1 - x0) / CELL), int((z1 - z0) / CELL)

    def height(x, z):
        d = min(segment_distance(x, z, a, b) for a, b in edges)
        d = min([d] + [math.hypot(x - px, z - pz) - 30 for px, pz in places])
        # Hills grow from 30 m off the road; far from the map they rise higher as a backdrop.
        edge = max(0.0, max(x0 + 250 - x, x - (x1 - 250), z0 + 250 - z, z - (z1 - 250)))
        return hill_noise(x, z) * smoothstep(30.0, 110.0, d) * (1.0 + edge / 90.0)

    hgt = [[height(x0 + i * CELL, z0 + j * CELL) for j in range(nz + 1)] for i in range(nx + 1)]

    # The map in square tiles of TILE cells, each a node of its own (named Tile...), so the game draws
    # only the tiles in view; each tile holds its ground and its trees.
    tiles = {}

    def tile(i, j):
        key = (min(i // TILE, (nx - 1) // TILE), min(j // TILE, (nz - 1) // TILE))
        if key not in tiles:
            tiles[key] = (Part("Tile%d_%d" % key), {})
        return tiles[key]

    grass, meadow, leaf, stone = M("grass"), M("meadow", (0.40, 0.60, 0.26)), M("leaf"), M("rock")
    for i in range(nx):
        for j in range(nz):
            hs = (hgt[i][j], hgt[i + 1][j], hgt[i + 1][j + 1], hgt[i][j + 1])
            if max(hs) < 0.01:
                continue  # the game's own ground shows there
            part, shared = tile(i, j)

            def vert(a, b):
                if (a, b) not in shared:
                    shared[(a, b)] = part.bm.verts.new(style.to_blender((x0 + a * CELL, hgt[a][b], z0 + b * CELL)))
                return shared[(a, b)]

            va, vb, vc, vd = vert(i, j), vert(i + 1, j), vert(i + 1, j + 1), vert(i, j + 1)
            for tri in ((va, vb, vc), (va, vc, vd)) if (i + j) % 2 == 0 else ((va, vb, vd), (vb, vc, vd)):
                f = part.bm.faces.new(tri)
                f.normal_update()
                if f.normal.z < 0:  # every face upward
                    f.normal_flip()
                hh = sum(v.co.z for v in tri) / 3
                k = int((hh * 7.3 + i * 3 + j * 5) % 5)
                mat = stone if hh > 40 else (leaf if k == 4 and hh > 8 else (grass, meadow)[k % 2])
                f.material_index = part._mat_index(mat)

    # Woods on the hills, thicker round the sawmill and the logging camp, never near a road.
    rnd = 0
    placed = 0
    step = 40.0
    for gx in range(int((x1 - x0) / step)):
        for gz in range(int((z1 - z0) / step)):
            rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
            jx = ((rnd >> 8) % 1000) / 1000.0
            jz = ((rnd >> 18) % 1000) / 1000.0
            x, z = x0 + (gx + jx) * step, z0 + (gz + jz) * step
            d = min(segment_distance(x, z, a, b) for a, b in edges)
            if d < 45:
                continue
            woods = math.hypot(x + 550, z - 580) < 260
            chance = 0.55 if woods else 0.16
            if ((rnd >> 4) % 1000) / 1000.0 > chance:
                continue
            ii, jj = min(int((x - x0) / CELL), nx - 1), min(int((z - z0) / CELL), nz - 1)
            y = min(hgt[ii][jj], hgt[ii + 1][jj], hgt[ii][jj + 1], hgt[ii + 1][jj + 1]) - 0.3
            forest = tile(ii, jj)[0]
            s2 = 0.8 + ((rnd >> 12) % 100) / 120.0
            if woods or (rnd >> 3) % 4:
                forest.cylinder((x, y + 1.0 * s2, z), 0.3 * s2, 2.0 * s2, M("darkwood"), segments=4)
                forest.cylinder((x, y + 3.6 * s2, z), 2.1 * s2, 4.6 * s2, M("darkleaf" if rnd % 2 else "leaf"),
                                segments=5, radius2=0.05)
            else:
                forest.cylinder((x, y + 1.2 * s2, z), 0.3 * s2, 2.4 * s2, M("wood"), segments=4)
                forest.blob((x, y + 3.8 * s2, z), (3.8 * s2, 3.4 * s2, 3.8 * s2), M("leaf"), subdivisions=1, seed=placed)
            placed += 1
    for part, _ in tiles.values():
        part.finish(recalc=False)
    print("trees", placed)
    style.export(os.path.join(OUT, "terrain.glb"))


MODELS = {f.__name__: f for f in [
    truck_hauler, truck_ridgeback, truck_titan, truck_longhorn,
    cargo_logs, cargo_pipes, cargo_barrels, cargo_rocks, cargo_hay, cargo_cows, cow, sheep, goat, farmer,
    tree_pine, tree_round, rock, fence, barn, hay_bales, lamp_post,
    windmill, windmill_sails, turnstile, turnstile_arm,
    town_house_a, town_house_b, farm, sawmill, quarry, port_crane, refinery, fuel_station,
    traffic_car, garage, terrain,
]}


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    os.makedirs(OUT, exist_ok=True)
    for name in argv or MODELS:
        if name not in MODELS:
            raise SystemExit("unknown model %s (models: %s)" % (name, ", ".join(MODELS)))
        MODELS[name]()
        print("wrote", os.path.join(OUT, name + ".glb"))


main()
