#!/usr/bin/env python3
"""Writes the court content: the "Court Base" scene, the court dressing "Court-<team>", the basket,
ball, rack and prop templates and their materials. Run from the repository root:

    tools/make_court.py            # every file
    tools/make_court.py --team 1001 --floor "#C89A5E" --paint "#2255AA"   # one more dressing

Proportions (court units) are in content/README.md; keep the two in step.
"""
import argparse
import json
import math
import os
import struct
import zlib

# The layer of the flying texts, which the main camera leaves to its "Flying Text Camera".
from make_hud import LAYER_FLYING_TEXT, THINNED

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# ---------------------------------------------------------------- proportions
COURT_W, COURT_D = 100.0, 50.0          # x: basket to basket, z: across
RIM_HEIGHT = 10.0
BOARD_X = 46.0                          # backboard plane, from the centre line
RIM_OFFSET = 1.6                        # rim centre in front of the board
RIM_X = BOARD_X - RIM_OFFSET            # 44.4
RIM_RADIUS = 1.2
THREE_RADIUS = 22.0                     # two-point region: floor within this of the rim centre
KEY_HALF = 8.0
FREE_THROW_X = 30.0
CIRCLE_RADIUS = 6.0
LINE = 0.3
BALL_RADIUS = 0.55
GRAVITY = -20.0

LAYER_BALL, LAYER_FLOOR, LAYER_BASKET, LAYER_TWO_POINT, LAYER_PLAYER = 9, 10, 12, 22, 8
LAYER_BLOCKER = 13  # the half-court blocker: stops players, lets balls through
LAYER_BALL_FENCE = 14  # along the court lines: keeps loose balls within the players' reach


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(x, 4) for x in v]


def mesh(primitive, material, **extra):
    renderer = {"type": "MeshRenderer", "materials": [material]}
    renderer.update(extra)
    return [{"type": "MeshFilter", "mesh": primitive}, renderer]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **keys):
    o = {"name": name}
    o.update(keys)
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def material(name, shader, color=None, queue=None, **props):
    m = {"shader": shader, "properties": {}}
    if color:
        m["properties"]["_Color"] = color
    m["properties"].update(props)
    if queue:
        m["renderQueue"] = queue
    write("materials/court/%s.json" % name, m)
    return "materials/court/%s.json" % name


# ---------------------------------------------------------------- materials
SOFT_GLOW = "textures/court/SoftGlow.png"


def soft_glow(size=64, power=2.0):
    """White light whose alpha falls off from the centre to nothing at the rim, so no edge shows: the
    lamps, flames and flares draw through it."""
    half = (size - 1) / 2
    def pixel(x, y):
        d = min(1.0, math.hypot(x - half, y - half) / half)
        return (255, 255, 255, int(round(255 * (1.0 - d) ** power)))
    return png(SOFT_GLOW, size, pixel)


def materials(floor="#C8955A", paint="#B0382E"):
    soft_glow()
    return {
        "lines": material("Lines", "Unlit/Color", "#F4F1E8"),
        "apron": material("Apron", "Toon/Basic", "#3A3F4A"),
        "rim": material("Rim", "Toon/Basic", "#E8541C"),
        "board": material("Backboard", "Unlit/Transparent", "#E6F0FFA0"),
        "frame": material("Frame", "Toon/Basic", "#F4F1E8"),
        "pole": material("Pole", "Toon/Basic", "#2B2F38"),
        "net": material("Net", "Unlit/Transparent", "#FFFFFFB0"),
        "glass": material("Glass", "Unlit/Transparent", "#CFE4FF90"),
        "glow": material("Glow", "Unlit/Color", "#000000"),
        "flames": material("Flames", "Particles/Additive", None, _TintColor=[1, 0.55, 0.1, 1], _MainTex=SOFT_GLOW),
    }


# ---------------------------------------------------------------- basket template
def basket_template(m):
    """A hoop facing -x (the right basket); the left basket is the same turned half a turn."""
    rim_local = -0.3  # the rim body sits just in front of the board (its front face is at x = -0.1)
    rim_centre = [-RIM_OFFSET - rim_local, 0, 0]  # rim centre in the rim body's space
    rim_colliders = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        p = [rim_centre[0] + RIM_RADIUS * math.cos(a), 0, RIM_RADIUS * math.sin(a)]
        rim_colliders.append(obj("Rim Colliders %d" % i, p, layer=LAYER_BASKET,
                                 components=[{"type": "SphereCollider", "radius": 0.16,
                                              "material": {"bounciness": 0.45}}]))
    rim = obj("Rim", [rim_local, RIM_HEIGHT, 0], layer=LAYER_BASKET, components=[
        {"type": "Rigidbody", "mass": 4, "useGravity": False, "angularDrag": 2},
        {"type": "HingeJoint", "anchor": [-0.1 - rim_local, 0, 0], "axis": [0, 0, 1],
         "useSpring": True, "spring": {"spring": 400, "damper": 12, "targetPosition": 0},
         "useLimits": True, "limits": {"min": -20, "max": 20}},
    ], children=[
        obj("Rim Mesh", rim_centre, scale=[RIM_RADIUS * 2, 0.8, RIM_RADIUS * 2],
            components=mesh("Torus", m["rim"])),
        obj("Rim Center", rim_centre),
        obj("Rim Edge", [rim_centre[0] - RIM_RADIUS, 0, 0]),
        obj("Net", rim_centre, scale=[RIM_RADIUS * 1.95, 2.0, RIM_RADIUS * 1.95],
            components=mesh("Net", m["net"]) + [
                {"type": "Cloth", "stretchingStiffness": 0.9, "bendingStiffness": 0.3, "damping": 0.2}]),
        obj("Glow", rim_centre, scale=[RIM_RADIUS * 2.3, 1.0, RIM_RADIUS * 2.3], active=False,
            components=mesh("Torus", m["glow"])),
        obj("Flames", rim_centre, rotation=[-90, 0, 0], components=[
            {"type": "ParticleSystem", "materials": [m["flames"]], "emissionRate": 60, "startLifetime": 0.6,
             "startSpeed": 3, "startSize": 0.9, "spread": 25, "maxParticles": 80, "playOnAwake": False,
             "loop": True}, THINNED]),
        obj("Flames 2", rim_centre, rotation=[-90, 0, 0], components=[
            {"type": "ParticleSystem", "materials": [m["flames"]], "emissionRate": 30, "startLifetime": 0.4,
             "startSpeed": 5, "startSize": 0.5, "spread": 10, "maxParticles": 40, "playOnAwake": False,
             "loop": True}, THINNED]),
    ] + rim_colliders)

    board_centre_y = RIM_HEIGHT + 1.3
    fragments, names = [], []
    cols, rows = 4, 3
    for r in range(rows):
        for c in range(cols):
            edge = r in (0, rows - 1) or c in (0, cols - 1)
            name = ("Glass Edge %d" if edge else "Glass Piece %d") % (r * cols + c)
            z = -3.5 + (c + 0.5) * 7.0 / cols
            y = -2.0 + (r + 0.5) * 4.0 / rows
            fragments.append(obj(name, [0, y, z], scale=[0.12, 4.0 / rows - 0.02, 7.0 / cols - 0.02],
                                 active=False, components=mesh("Cube", m["glass"]) + [
                                     {"type": "BoxCollider", "size": [1, 1, 1]},
                                     {"type": "Rigidbody", "mass": 0.3, "useGravity": True}]))
            names.append("Backboard/Glass/Fragments/" + name)
    backboard = obj("Backboard", [0, board_centre_y, 0], layer=LAYER_BASKET, components=[
        {"type": "BoxCollider", "size": [0.2, 4.0, 7.0], "material": {"bounciness": 0.55}},
    ], children=[
        obj("Simple Backboard", components=[], children=[
            obj("Board", scale=[0.15, 4.0, 7.0], components=mesh("Cube", m["board"])),
            obj("Frame Top", [0, 2.0, 0], scale=[0.22, 0.18, 7.2], components=mesh("Cube", m["frame"])),
            obj("Frame Bottom", [0, -2.0, 0], scale=[0.22, 0.18, 7.2], components=mesh("Cube", m["frame"])),
            obj("Frame Left", [0, 0, 3.55], scale=[0.22, 4.1, 0.18], components=mesh("Cube", m["frame"])),
            obj("Frame Right", [0, 0, -3.55], scale=[0.22, 4.1, 0.18], components=mesh("Cube", m["frame"])),
            obj("Target Box", [-0.09, -0.9, 0], scale=[0.02, 1.6, 2.2], components=mesh("Cube", m["frame"])),
        ]),
        obj("Glass", components=[
            {"type": "BackboardGlass", "parentTransform": "Backboard/Glass/Fragments", "fragments": names,
             "simpleBackboard": "Backboard/Simple Backboard", "waitForDestroy": 2, "explosiveForce": 350,
             "breakCrumb": {"clip": "sounds/glass.wav", "volume": 1.0, "pitch": 1.0}}
        ], children=[obj("Fragments", children=fragments)]),
    ])
    root = obj("Basket", layer=LAYER_BASKET, components=[
        {"type": "Basket", "scoreCollider": {"object": "Ball Trigger", "component": "BoxCollider"},
         "rimColliders": [{"object": "Rim/Rim Colliders %d" % i, "component": "SphereCollider"} for i in range(12)],
         "bendRigidbody": {"object": "Rim", "component": "Rigidbody"},
         "netCloth": {"object": "Rim/Net", "component": "Cloth"},
         "basketGlow": "Rim/Glow", "flamesEmitter": "Rim/Flames", "flamesEmitter2": "Rim/Flames 2",
         "flamesLight": {"object": "Flames Light", "component": "Light"},
         "flamingClip": "sounds/flames.wav",
         "dunkCrumbs": {"crumbs": [{"clip": "sounds/rim.wav", "volume": 1, "pitch": 0.8},
                                   {"clip": "sounds/rim.wav", "volume": 1, "pitch": 0.7}]},
         "dunkTargetTransform": "Dunk Target", "dunkOffset": -2.2,
         "leftHandDunkTargetTransform": "Dunk Target/Left Hand Target",
         "rightHandDunkTargetTransform": "Dunk Target/Right Hand Target"},
        {"type": "AudioSource", "playOnAwake": False, "loop": True, "spatialBlend": 1, "minDistance": 50,
         "maxDistance": 100},
    ], children=[
        obj("Pole", [2.6, 6.0, 0], scale=[0.8, 12.0, 0.8], components=mesh("Cube", m["pole"])),
        obj("Arm", [1.3, board_centre_y - 0.5, 0], scale=[2.6, 0.5, 0.5], components=mesh("Cube", m["pole"])),
        obj("Pad", [3.4, 1.5, 0], scale=[2.2, 3.0, 2.2], components=mesh("Cube", m["pole"]) + [
            {"type": "BoxCollider", "size": [1, 1, 1]}]),
        backboard,
        obj("Backboard Center", [-0.1, board_centre_y, 0]),
        rim,
        obj("Ball Trigger", [-RIM_OFFSET, RIM_HEIGHT - 0.6, 0], layer=LAYER_BASKET, components=[
            {"type": "BoxCollider", "size": [1.6, 0.8, 1.6], "isTrigger": True}]),
        obj("Ball Trigger 2", [-RIM_OFFSET, RIM_HEIGHT - 1.6, 0], layer=LAYER_BASKET, components=[
            {"type": "BoxCollider", "size": [1.4, 0.6, 1.4], "isTrigger": True}]),
        obj("Dunk Target", [-RIM_OFFSET, RIM_HEIGHT, 0], children=[
            obj("Left Hand Target", [0, 0.4, 0.55]),
            obj("Right Hand Target", [0, 0.4, -0.55]),
        ]),
        obj("Flames Light", [-RIM_OFFSET, RIM_HEIGHT + 0.5, 0], components=[
            {"type": "Light", "lightType": "Point", "color": "#FF8A2A", "intensity": 2, "range": 12,
             "enabled": False}]),
    ])
    write("templates/Basket.json", root)


# ---------------------------------------------------------------- balls
BALL_COLOURS = ["#E8761E", "#D8452B", "#2E6FD8", "#F2C12E", "#3DAA5C", "#8E44AD", "#1ABC9C", "#F0F0F0",
                "#2C2C2C", "#E84393", "#00A8FF", "#B8E994", "#C0392B", "#FFD700", "#6D214F", "#38ADA9",
                "#FF6B00", "#9B59B6"]


SEAM_SIZE = 256
SEAM_HALF_WIDTH = 0.05  # on the unit sphere: wide enough to read at the game camera's distance


def seam_texture():
    """White panels with dark seams (the material's colour tints the panels), laid out for the sphere
    mesh's mapping: u turns about y, v runs from the bottom pole to the top. Two great circles (x = 0,
    y = 0) and two curved seams (|z| = 0.7)."""
    def pixel(x, y):
        a = (x + 0.5) / SEAM_SIZE * 2 * math.pi
        lat = ((y + 0.5) / SEAM_SIZE - 0.5) * math.pi
        px, py, pz = math.cos(lat) * math.cos(a), math.sin(lat), math.cos(lat) * math.sin(a)
        d = min(abs(px), abs(py), abs(abs(pz) - 0.7))
        # A soft edge one texel wide keeps the lines from flickering as the ball spins.
        t = min(1.0, max(0.0, (d - SEAM_HALF_WIDTH) / 0.02))
        v = int(30 + (255 - 30) * t)
        return (v, v, v, 255)
    return png("textures/court/BallSeams.png", SEAM_SIZE, pixel)


def ball_templates():
    shadow = material("BallShadow", "Unlit/Transparent", "#00000026")
    flames = material("BallFlames", "Particles/Additive", None, _TintColor=[1, 0.5, 0.1, 1], _MainTex=SOFT_GLOW)
    seams = seam_texture()
    for i, colour in enumerate(BALL_COLOURS):
        ball_id = 1000 + i
        mat = material("Ball-%d" % ball_id, "Toon/Basic", colour, _MainTex=seams)
        root = obj("Ball-%d" % ball_id, scale=[BALL_RADIUS * 2] * 3, layer=LAYER_BALL, tag="Ball", components=[
            {"type": "MeshFilter", "mesh": "Sphere"},
            {"type": "MeshRenderer", "materials": [mat]},
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0, "angularDrag": 0.5},
            {"type": "SphereCollider", "radius": 0.5,
             "material": {"bounciness": 0.7, "dynamicFriction": 0.5, "staticFriction": 0.5, "bounceCombine": "Maximum"}},
            {"type": "ShootoutBall", "enabled": False},
            {"type": "TimedTrailRenderer", "material": "materials/BallTrail.json", "lifeTime": 0.5,
             "sizes": [0.9, 0.1]},
            {"type": "Ball", "id": ball_id, "shadowTransform": "Shadow",
             "particleEmitters": [{"object": "Flames", "component": "ParticleSystem"}],
             "trailRenderer": {"object": ".", "component": "TimedTrailRenderer"},
             "mainRenderer": {"object": ".", "component": "MeshRenderer"}},
        ], children=[
            obj("Trigger", layer=LAYER_BALL, components=[{"type": "SphereCollider", "radius": 0.6, "isTrigger": True}]),
            obj("Shadow", layer=0, components=mesh("Plane", shadow)),
            obj("Flames", components=[
                {"type": "ParticleSystem", "materials": [flames], "emissionRate": 40, "startLifetime": 0.35,
                 "startSpeed": 1, "startSize": 1.2, "spread": 180, "maxParticles": 30, "playOnAwake": False,
                 "loop": True}, THINNED]),
        ])
        write("templates/Ball-%d.json" % ball_id, root)


def ball_manager():
    return {"type": "BallManager", "poolSize": 30,
            "ballPrefabs": [{"template": "Ball-%d" % (1000 + i), "component": "Ball"} for i in range(len(BALL_COLOURS))],
            "bounceClips": ["sounds/bounce.wav"], "rimClips": ["sounds/rim.wav"],
            "netScoreClips": ["sounds/swish.wav"], "backboardScoreClips": ["sounds/backboard.wav"],
            "changeHandsClip": "sounds/bounce.wav"}


# ---------------------------------------------------------------- court props
def png(rel, size, pixel):
    """A small RGBA PNG whose pixel (x, y) -> (r, g, b, a) in 0..255."""
    rows = b"".join(b"\x00" + bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    return rel


def shadow_material(name):
    """A soft round shadow: black, its alpha falling off from the centre. The props tint it white
    (fading its alpha as they rise), so the darkness lives in the texture, not in the colour."""
    def blob(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16.0
        return (0, 0, 0, int(round(110 * max(0.0, 1.0 - d * d))))
    tex = png("textures/court/Shadow.png", 32, blob)
    return material(name, "Unlit/Transparent", "#FFFFFFFF", _MainTex=tex)


def ring_textures():
    plain = png("textures/court/Ring.png", 16, lambda x, y: (255, 255, 255, 255))
    dotted = png("textures/court/RingDotted.png", 16, lambda x, y: (255, 255, 255, 255 if (x + y) % 4 else 120))
    def star(x, y):
        cx, cy = x - 7.5, y - 7.5
        bright = abs(cx) < 1.5 or abs(cy) < 1.5 or abs(abs(cx) - abs(cy)) < 1.2
        return (255, 230, 80, 255) if bright else (255, 160, 0, 255)
    power = png("textures/court/RingPowerup.png", 16, star)
    return [plain, dotted, power]


LAYER_VIGNETTE = 29  # seen only by the overlay camera
VIGNETTE_SIZE = 64


def vignette_textures():
    """Black with alpha growing towards the edges: round for dunks, side bands framing the title menus."""
    half = (VIGNETTE_SIZE - 1) / 2
    def edge(t):
        return int(255 * min(1.0, max(0.0, (t - 0.55) / 0.45)) ** 1.5)
    def round_edges(x, y):
        return (0, 0, 0, edge(math.hypot(x - half, y - half) / half / math.sqrt(2) * 1.25))
    def side_bands(x, y):
        return (0, 0, 0, edge(abs(x - half) / half))
    return [png("textures/court/VignetteDunk.png", VIGNETTE_SIZE, round_edges),
            png("textures/court/VignetteMenus.png", VIGNETTE_SIZE, side_bands)]


def vignette():
    """The edge overlay: its own camera (off until shown) drawing one quad, far below the court."""
    mat = material("Vignette", "Unlit/Transparent", "#FFFFFFFF")
    return obj("Vignette Camera", [0, -1000, 0], layer=LAYER_VIGNETTE, components=[
        {"type": "Camera", "enabled": False, "orthographic": True, "orthographicSize": 0.5, "depth": 4,
         "clearFlags": "Depth", "cullingMask": 1 << LAYER_VIGNETTE, "nearClipPlane": 0.1, "farClipPlane": 5}],
        children=[obj("Vignette", [0, 0, 1], layer=LAYER_VIGNETTE, components=mesh("Quad", mat, enabled=False) + [
            {"type": "Vignette", "textures": vignette_textures(), "vignetteMat": mat}])])


def flying_text_camera():
    """The main camera's view of the flying texts alone, drawn after the court and the interface (depth
    5) and under the controls (depth 10): no post or panel covers a text. A child of the main camera,
    it moves and shakes with it, and it keeps the main camera's field of view; it draws nothing while
    the game is paused (the pause screen is part of the interface)."""
    return obj("Flying Text Camera", components=[
        {"type": "Camera", "fieldOfView": 28, "depth": 6, "clearFlags": "Depth", "cullingMask": 1 << LAYER_FLYING_TEXT,
         "farClipPlane": 400},
        {"type": "MirrorFieldOfView"}, {"type": "FlyingTextCamera"}])


def curve(name, keys):
    write("curves/%s.json" % name, {"keys": keys})
    return "curves/%s.json" % name


def dunk_camera_curves():
    """The dunk camera's pose against the dunker's hips over the dunk (0 to the time of impact).
    A player stands 6 units tall with the hips at half height and the rim at 10: the camera stays a
    little above the hips, 30 to 38 units in front, looking down a few degrees, so the dunker, the
    rim and the timing bar under the feet are all in view and the floor never fills the picture."""
    flat = lambda keys: [[t, v, 0, 0] for t, v in keys]
    poses = {"xDunkCurvePos": [(0, 0), (0.5, 0), (1, -2)],
             "yDunkCurvePos": [(0, 3), (0.5, 1.5), (1, 3)],
             "zDunkCurvePos": [(0, -34), (0.5, -30), (1, -38)],
             "xDunkCurveRot": [(0, 4), (0.5, 2), (1, 8)]}
    return {field: curve("camera/%s" % field, flat(keys)) for field, keys in poses.items()}


def prop_templates():
    textures = ring_textures()
    ring = material("Hotspot", "Unlit/Texture And Color", "#FFFFFF", _MainTex=textures[0])
    dunk_ring = material("DunkSpot", "Unlit/Texture And Color", "#FF8A2A", _MainTex=textures[0])
    shadow = shadow_material("PropShadow")
    cone_mat = material("Cone", "Toon/Basic", "#FF6A00")
    stripe = material("ConeStripe", "Toon/Basic", "#F4F1E8")
    silver = material("Coin-1", "Toon/Basic", "#C8CDD2")
    gold = material("Coin-5", "Toon/Basic", "#F2C12E")
    sounds = {"appearClip": "sounds/click.wav", "activeClip": "sounds/coin.wav"}

    def ring_object(name, mat, component):
        return obj(name, layer=0, components=[component, {"type": "Spinner", "speed": 90, "enabled": False},
                                              {"type": "CapsuleCollider", "radius": 2.2, "height": 10,
                                               "center": [0, 4, 0], "isTrigger": True}],
                   children=[obj("Ring", scale=[4.6, 0.3, 4.6], components=mesh("Torus", mat))])
    hotspot = dict(type="Hotspot", mesh={"object": "Ring", "component": "MeshRenderer"},
                   spinner={"object": ".", "component": "Spinner"}, outsideColor="#FFFFFF", insideColor="#FFD23A",
                   textures=textures, bonusAppearClip="sounds/coin.wav", **sounds)
    write("templates/Hotspot.json", ring_object("Hotspot", ring, hotspot))
    dunk = dict(type="DunkSpot", mesh={"object": "Ring", "component": "MeshRenderer"},
                spinner={"object": ".", "component": "Spinner"}, outsideColor="#FF8A2A", **sounds)
    write("templates/DunkSpot.json", ring_object("Dunk Spot", dunk_ring, dunk))

    fall = curve("ConeFall", [[0, 0, 0, 0], [0.7, 1.08, 0, 0], [0.85, 0.97, 0, 0], [1, 1, 0, 0]])
    def cone(name, **keys):
        return obj(name, components=[
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "SphereCollider", "radius": 1.3, "center": [0, 1, 0], "isTrigger": True},
            {"type": "Cone", "shadowTransform": "Shadow", "appearClip": "sounds/click.wav", "fallCurve": fall, **keys},
        ], children=[
            obj("Body", [0, 1.1, 0], scale=[1.6, 1.1, 1.6], components=mesh("Cylinder", cone_mat)),
            obj("Tip", [0, 2.35, 0], scale=[0.9, 0.35, 0.9], components=mesh("Cylinder", stripe)),
            obj("Shadow", components=mesh("Plane", shadow)),
        ])
    write("templates/Cone.json", cone("Cone"))
    # The Hotspots rounds from 11 on draw their cones from both; this one slides back and forth.
    write("templates/Cone-Moving.json", cone("Cone-Moving", moves=True))

    write("templates/Coin.json", obj("Coin", components=[
        {"type": "Rigidbody", "mass": 0.2, "useGravity": True},
        {"type": "SphereCollider", "radius": 1.0},
        {"type": "Spinner", "speed": 180},
        {"type": "Coin", "worth": 5, "coinObject": "Coin Mesh", "shadowTransform": "Shadow",
         "collectCrumb": {"clip": "sounds/coin.wav", "volume": 1}, "impactClips": ["sounds/bounce.wav"],
         "valueMaterials": [silver, gold]},
    ], children=[
        obj("Coin Mesh", rotation=[90, 0, 0], scale=[1.4, 0.08, 1.4], components=mesh("Cylinder", silver)),
        obj("Shadow", components=mesh("Plane", shadow)),
    ]))


def rack_template():
    frame = material("Rack", "Toon/Basic", "#3A3F4A")
    shadow = shadow_material("RackShadow")
    slots = []
    for i in range(8):
        row, col = divmod(i, 4)
        slots.append(obj("Slot %d" % (i + 1), [row * -0.6, 2.0 + row * 1.1, -1.8 + col * 1.2]))
    write("templates/Rack.json", obj("Rack", components=[
        {"type": "BallRack", "balls": "Balls", "shadowTransform": "Shadow", "fillClips": ["sounds/bounce.wav"]},
        {"type": "BoxCollider", "size": [5, 8, 7], "center": [0, 4, 0], "isTrigger": True},
    ], children=[
        obj("Stand", [0, 0.7, 0], scale=[1.4, 1.4, 5.2], components=mesh("Cube", frame)),
        obj("Rail", [-0.3, 1.5, 0], scale=[1.8, 0.2, 5.2], components=mesh("Cube", frame)),
        obj("Balls", children=slots),
        obj("Shadow", [0, 0.01, 0], scale=[0.6, 1, 0.7], components=mesh("Plane", shadow)),
    ]))


def machine_template():
    body = material("Machine", "Toon/Basic", "#2E6FD8")
    barrel = material("Barrel", "Toon/Basic", "#2B2F38")
    write("templates/BallMachine.json", obj("Ball Machine", components=[
        {"type": "BallMachine", "fireTransform": "Barrel", "shootTransform": "Barrel/Muzzle", "topTransform": "Top",
         "bottomTransform": "Bottom", "ballsTransform": "Balls", "fireClips": ["sounds/machine.wav"]},
    ], children=[
        obj("Base", [0, 1.2, 0], scale=[3, 2.4, 3], components=mesh("Cube", body)),
        obj("Barrel", [0, 3.0, 0], rotation=[-35, 0, 0], children=[
            obj("Tube", [0, 0, 1.2], rotation=[90, 0, 0], scale=[0.9, 1.2, 0.9], components=mesh("Cylinder", barrel)),
            obj("Muzzle", [0, 0, 2.6]),
        ]),
        obj("Top", [0, 3.0, 0], rotation=[-50, 0, 0]),
        obj("Bottom", [0, 3.0, 0], rotation=[-25, 0, 0]),
        obj("Balls", children=[obj("Ball %d" % i, [-0.6 + 0.6 * i, 2.6, -0.9], scale=[0.9] * 3,
                                   components=mesh("Sphere", "materials/court/Ball-1000.json")) for i in range(3)]),
    ]))


def runway():
    # The lamps add their light to the floor: the chase's fade to black leaves the floor as it is.
    light_mat = material("RunwayLight", "Unlit/Additive", "#000000",
                         _MainTex=SOFT_GLOW)
    left, right, lights = [], [], []
    for i in range(8):
        x = 14 + i * 3.2
        for side, z, names in (("Left", 5.5, left), ("Right", -5.5, right)):
            name = "%s Light %d" % (side, i + 1)
            lights.append(obj(name, [x, 0.03, z], scale=[1, 1, 1], children=[
                obj("Lamp", rotation=[90, 0, 0], scale=[2.4, 2.4, 1], components=mesh("Quad", light_mat))]))
            names.append("Dunk Runway/%s/Lamp" % name)
    # The runway animates the light objects; their lamps carry the renderers.
    return obj("Dunk Runway", components=[
        {"type": "DunkRunway", "leftLights": [n.rsplit("/", 1)[0] for n in left],
         "rightLights": [n.rsplit("/", 1)[0] for n in right]}], children=lights)


def arena_lights():
    """The lamps high on the far wall: each glows toward the court (its flare shrinks away as a camera
    comes round behind it) and casts shafts of light down onto the floor, dropped by the middle and low
    quality levels."""
    flare = material("LampFlare", "Unlit/Additive", "#FFF1DC", _MainTex=SOFT_GLOW)
    shaft = material("LightShaft", "Unlit/Additive", "#3A362E", _MainTex=SOFT_GLOW)
    z = COURT_D / 2 + 14
    lamps = []
    for i, x in enumerate((-45, -15, 15, 45)):
        lamps.append(obj("Lamp %d" % (i + 1), [x, 28, z], children=[
            # A quad's face looks down its -z: the flare's forward points into the wall.
            obj("Flare", scale=[5, 5, 1], components=mesh("Quad", flare) + [{"type": "LightBurst"}]),
            obj("Light Rays", components=[{"type": "GodRays"}], children=[
                obj("Ray %d" % (k + 1), [dx, -13, -7], rotation=[-30, 0, tilt], scale=[3, 30, 1],
                    components=mesh("Quad", shaft)) for k, (dx, tilt) in enumerate(((-2, -8), (2, 8)))]),
        ]))
    return obj("Arena Lights", children=lamps)


# ---------------------------------------------------------------- court dressing
def line_box(name, a, b, width=LINE):
    """A flat white strip from a to b on the floor."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return obj(name, [(a[0] + b[0]) / 2, 0.01, (a[1] + b[1]) / 2], rotation=[0, yaw, 0],
               scale=[width, 0.02, length + width * 0.5], components=mesh("Cube", "materials/court/Lines.json"))


def arc(name, cx, cz, radius, a0, a1, segments):
    parts = []
    for i in range(segments):
        t0 = a0 + (a1 - a0) * i / segments
        t1 = a0 + (a1 - a0) * (i + 1) / segments
        p0 = (cx + radius * math.cos(t0), cz + radius * math.sin(t0))
        p1 = (cx + radius * math.cos(t1), cz + radius * math.sin(t1))
        parts.append(line_box("%s %d" % (name, i), p0, p1))
    return parts


def apron_strips(material):
    """The apron around the court as four strips, one mesh once combined: under the surface it would
    only be drawn and hidden again. Each strip reaches a metre under the surface's edge."""
    hw, hd = COURT_W / 2, COURT_D / 2
    ow, od = hw + 20, hd + 15  # the apron's outer edge
    inner_w, inner_d = hw - 1, hd - 1
    def strip(name, x0, x1, z0, z1):
        return obj(name, [(x0 + x1) / 2, 0, (z0 + z1) / 2], scale=[x1 - x0, 0.1, z1 - z0], layer=LAYER_FLOOR,
                   components=mesh("Cube", material))
    return [strip("Near", -ow, ow, -od, -inner_d), strip("Far", -ow, ow, inner_d, od),
            strip("Left", -ow, -inner_w, -inner_d, inner_d), strip("Right", inner_w, ow, -inner_d, inner_d)]


def court_lines():
    hw, hd = COURT_W / 2, COURT_D / 2
    lines = [line_box("Sideline Near", (-hw, -hd), (hw, -hd)), line_box("Sideline Far", (-hw, hd), (hw, hd)),
             line_box("Baseline Left", (-hw, -hd), (-hw, hd)), line_box("Baseline Right", (hw, -hd), (hw, hd)),
             line_box("Centre Line", (0, -hd), (0, hd))]
    lines += arc("Centre Circle", 0, 0, CIRCLE_RADIUS, 0, 2 * math.pi, 20)
    for side, sign in (("Right", 1), ("Left", -1)):
        rim_x = sign * RIM_X
        # The three-point arc meets the baseline where the region's circle crosses it.
        reach = math.acos((hw - RIM_X) / THREE_RADIUS)
        a0, a1 = (math.pi - reach, math.pi + reach) if sign > 0 else (-reach, reach)
        lines += arc("Three Point %s" % side, rim_x, 0, THREE_RADIUS, a0, a1, 28)
        ft = sign * FREE_THROW_X
        base = sign * hw
        lines += [line_box("Key %s Near" % side, (base, -KEY_HALF), (ft, -KEY_HALF)),
                  line_box("Key %s Far" % side, (base, KEY_HALF), (ft, KEY_HALF)),
                  line_box("Free Throw %s" % side, (ft, -KEY_HALF), (ft, KEY_HALF))]
        half = (math.pi / 2, 3 * math.pi / 2) if sign > 0 else (-math.pi / 2, math.pi / 2)
        lines += arc("Free Throw Circle %s" % side, ft, 0, CIRCLE_RADIUS, half[0], half[1], 10)
    return lines


def look(from_pos, at):
    """Euler angles (pitch, yaw) of a view at from_pos looking at the point at."""
    dx, dy, dz = at[0] - from_pos[0], at[1] - from_pos[1], at[2] - from_pos[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


def view(name, pos, at):
    return obj(name, pos, rotation=look(pos, at))


def spot_ring(prefix, distances, angles_deg):
    spots = []
    for d in distances:
        for a in angles_deg:
            t = math.radians(a)
            spots.append((RIM_X - d * math.cos(t), d * math.sin(t)))
    return [obj("%s %d" % (prefix, i + 1), [x, 0, z]) for i, (x, z) in enumerate(spots)]


# Each team's court stands in a place; the court's name picks its ambience (AmbientAudio: arena, city,
# desert or harbour sounds).
COURT_PLACES = {1000: "Sydney", 1001: "Roswell", 1002: "Oslo", 1003: "Miami", 1004: "Toronto",
                1005: "Buenos Aires", 1006: "Madrid", 1007: "San Diego", 1100: "Blades", 1101: "Brooklyn",
                1102: "San Francisco", 1103: "San Jose"}


def dressing(team, floor, paint):
    """One court dressing; its floor reflects the scene (plainly lit at the quality levels without
    reflections, where CourtReflection swaps its shader)."""
    m = materials()
    surface = material("Floor-%d" % team, "FX/Mirror Reflection", floor)
    paint_mat = material("Paint-%d" % team, "Toon/Basic", paint)
    decal_mat = material("Decal-%d" % team, "Unlit/Transparent", paint + "60", _MainTex=SOFT_GLOW)
    hw = COURT_W / 2
    views = [
        # The follow camera keeps this height at z = -50, pitched 8 to 16 degrees down: at rim height
        # (with the game's 38 degree view) a player anywhere on the floor stands above the controls.
        view("Main", [0, 10, -50], [0, 0, 0]),
        view("Main Alt", [0, 60, -80], [0, 0, 0]),
        view("Replay View", [30, 18, -40], [RIM_X, RIM_HEIGHT * 0.6, 0]),
        view("Title View", [22, 9, -30], [30, 6, 0]),
        view("Arcade View", [14, 12, -36], [26, 6, 0]),
        view("Missions View", [-10, 14, -40], [10, 5, 0]),
        # The store looks across its stand at right angles to the teammate's place beside the viewed
        # character (1.2, 0, 2 from it), so the pair stand apart, with the title's character behind
        # the camera's right shoulder.
        view("Customize View", [28.5, 7, -18.7], [14, 5, -10]),
        view("Start Title View", [-40, 30, -70], [0, 0, 0]),
        view("Start Title 2 View", [40, 30, -70], [0, 0, 0]),
        view("Start Title 3 View", [0, 70, -40], [0, 0, 0]),
        view("Hotspots", [10, 30, -50], [RIM_X - 10, 0, 0]),
    ]
    hotspots = spot_ring("Spot", [11, 16, 20], [-70, -50, -30, -10, 10, 30, 50, 70])
    hard = spot_ring("Hard Spot", [24, 27], [-60, -40, -20, 0, 20, 40, 60, 80])
    world = [obj("Spot %d" % (i + 1), [x, 0, z]) for i, (x, z, _) in enumerate(world_spots(18))]
    locations = [
        obj("Hotspots", children=hotspots),
        obj("Hotspots (Hard)", children=hard),
        obj("Free Throw Transform", [FREE_THROW_X, 0, 0], rotation=[0, 90, 0]),
        obj("Title Character Transform", [30, 0, -6], rotation=[0, 200, 0]),
        obj("Customize Transform", [14, 0, -10], rotation=[0, 120, 0]),
        obj("Around The World Hotspots", children=world),
        obj("Around The World", children=[obj("1", [RIM_X - 24, 0, -14])]),
        # Where the online Shootout's players walk in: the server's in the right half, the other's in the left.
        obj("Shootout", children=[obj("1", [RIM_X - 22, 0, -12]), obj("2", [-(RIM_X - 22), 0, 12])]),
    ]
    keys = []
    for side, sign in (("Right", 1), ("Left", -1)):
        keys.append(obj("Key Paint %s" % side, [sign * (hw + FREE_THROW_X) / 2, 0.005, 0],
                        scale=[hw - FREE_THROW_X, 0.01, 2 * KEY_HALF], components=mesh("Cube", paint_mat)))
    regions = [obj("Two Point %s" % side, [sign * RIM_X, 0, 0], layer=LAYER_TWO_POINT, components=[
        {"type": "SphereCollider", "radius": THREE_RADIUS, "isTrigger": True}])
        for side, sign in (("Right", 1), ("Left", -1))]
    court = obj("Court", components=[
        {"type": "Court", "courtName": COURT_PLACES.get(team, "Court-%d" % team), "width": COURT_W, "depth": COURT_D,
         "cameraViewsTransform": "Court/Camera Views", "courtLocationsTransform": "Court/Locations",
         "surfaceRenderer": {"object": "Court/Surface", "component": "MeshRenderer"}},
    ], children=[
        obj("Surface", [0, -0.05, 0], scale=[COURT_W, 0.1, COURT_D], layer=LAYER_FLOOR,
            components=mesh("Cube", surface) + [{"type": "CourtReflection"}]),
        obj("Apron", [0, -0.07, 0], layer=LAYER_FLOOR, components=[{"type": "CombineChildrenMesh"}],
            children=apron_strips(m["apron"])),
        obj("Lines", components=[{"type": "CombineChildrenMesh"}], children=court_lines() + keys),
        # The team's colour worn into the centre circle: a decal the low quality levels drop.
        obj("Centre Decal", [0, 0.004, 0], rotation=[90, 0, 0], scale=[2 * CIRCLE_RADIUS, 2 * CIRCLE_RADIUS, 1],
            components=mesh("Quad", decal_mat) + [{"type": "DecalReducer"}]),
        obj("Two Point Regions", children=regions),
        obj("Camera Views", children=views),
        obj("Locations", children=locations),
    ])
    write("scenes/Court-%d.json" % team, {"objects": [court]})


# ---------------------------------------------------------------- court base
def racks():
    def rack(name, pos, yaw):
        return obj(name, pos, rotation=[0, yaw, 0], template="Rack")
    out = [rack("Title Rack", [30, 0, -18], 20), rack("Hotspot Rack", [28, 0, -21], 0),
           rack("Tutorial Rack", [32, 0, -17], 10), rack("Practice Rack 1", [30, 0, -16], 0),
           rack("Practice Rack 2", [30, 0, 16], 180)]
    for i, (x, z, yaw) in enumerate(world_spots(21)):
        out.append(rack("Around The World Rack %d" % (i + 1), [x, 0, z], yaw))
    return out


def world_spots(distance):
    """The six shooting spots (x, z, rack yaw): three around the right basket, then three around the
    left one, so each half of the court has three (the online Shootout gives one half to each player)."""
    spots = []
    for side in (1, -1):
        for a in (-45, 0, 45):
            t = math.radians(a)
            spots.append((side * (RIM_X - distance * math.cos(t)), distance * math.sin(t), side * (90 - a)))
    return spots


NAV_RADIUS = 1.25  # the players' navigation agents


def ball_fence():
    """Tall walls just outside the lines that only balls meet: players are held inside the lines, so
    a loose ball must stay where they can reach it."""
    hw, hd, h = COURT_W / 2, COURT_D / 2, 60
    sides = (("Near", [0, h / 2, -(hd + 0.5)], [COURT_W + 2, h, 1]),
             ("Far", [0, h / 2, hd + 0.5], [COURT_W + 2, h, 1]),
             ("Left", [-(hw + 0.5), h / 2, 0], [1, h, COURT_D + 2]),
             ("Right", [hw + 0.5, h / 2, 0], [1, h, COURT_D + 2]))
    return obj("Ball Fence", layer=LAYER_BALL_FENCE, children=[
        obj("Fence " + name, pos, layer=LAYER_BALL_FENCE, components=[
            {"type": "BoxCollider", "size": size, "material": {"bounciness": 0.5}}]) for name, pos, size in sides])


LAYER_WORLD_BUTTONS = 30  # buttons on the court, picked through the main camera


def practice_court_template():
    """What a practice game adds to the court: two signs on the far sideline, facing the camera, that
    add or take away a teammate bot and an opposing bot (the game manager's practice buttons)."""
    plate = material("PracticeButton", "Unlit/Color", "#F2A007")
    def sign(name, x, message, caption):
        return obj(name, [x, 3.2, 27], scale=[9, 2.4, 1], layer=LAYER_WORLD_BUTTONS, components=mesh("Quad", plate) + [
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "UIButton", "messageName": message, "colors": ["#FFFFFF", "#9A9A9A", "#808080"]}], children=[
            obj("Label", [0, 0, -0.05], scale=[0.11, 0.42, 1], layer=LAYER_WORLD_BUTTONS, components=[
                {"type": "MeshFilter"}, {"type": "MeshRenderer"},
                {"type": "TextMesh", "characterSize": 1.2, "anchor": "MiddleCenter", "alignment": "Center",
                 "text": caption, "color": "#1B2230"}])])
    write("templates/PracticeCourt.json", obj("Practice Court", children=[
        sign("Add Teammate", 12, "AddPracticeBot", "TEAMMATE"),
        sign("Add Opponent", 24, "AddPracticeBotEnemy", "OPPONENT")]))


def court_base():
    floor = obj("Floor", [0, -0.5, 0], layer=LAYER_FLOOR, components=[
        {"type": "BoxCollider", "size": [COURT_W + 40, 1, COURT_D + 30],
         "material": {"bounciness": 0.6, "dynamicFriction": 0.4, "staticFriction": 0.4}}])
    walls = []
    for name, pos, size in (("Wall Near", [0, 15, -(COURT_D / 2 + 15.5)], [COURT_W + 40, 30, 1]),
                            ("Wall Far", [0, 15, COURT_D / 2 + 15.5], [COURT_W + 40, 30, 1]),
                            ("Wall Left", [-(COURT_W / 2 + 20.5), 15, 0], [1, 30, COURT_D + 30]),
                            ("Wall Right", [COURT_W / 2 + 20.5, 15, 0], [1, 30, COURT_D + 30])):
        walls.append(obj(name, pos, components=[{"type": "BoxCollider", "size": size,
                                                  "material": {"bounciness": 0.5}}]))
    objects = [
        obj("Settings", components=[{"type": "PhysicsSettings", "gravity": [0, GRAVITY, 0], "solverIterations": 6,
                                     "ignoredLayerPairs": [{"a": LAYER_BLOCKER, "b": LAYER_BALL},
                                                           {"a": LAYER_BALL_FENCE, "b": LAYER_PLAYER},
                                                           {"a": LAYER_BALL_FENCE, "b": 0}]}]),
        # The camera rig: the game camera moves it, the main camera inside shakes and sways.
        obj("Camera Rig", [0, 50, -118], rotation=look([0, 50, -118], [0, 0, 0]), components=[
            dict({"type": "GameCamera", "defaultFOV": 28,
                  "inputBlocker": {"object": "Camera Rig/Input Blocker", "component": "BoxCollider"}},
                 **dunk_camera_curves())], children=[
            obj("Main Camera", tag="MainCamera", components=[
                {"type": "Camera", "fieldOfView": 28, "clearFlags": "SolidColor", "backgroundColor": "#1B2230",
                 "farClipPlane": 400, "cullingMask": ~(1 << LAYER_FLYING_TEXT)},
                {"type": "AudioListener"}, {"type": "CameraUtilities", "cameraTransform": "Camera Rig"},
                {"type": "CameraShake"}, {"type": "CameraSway"}], children=[flying_text_camera()]),
            # Covers the view just in front of the lens; dialogs and the reward screen switch it on
            # while they are open, and the joystick starts no steering meanwhile.
            obj("Input Blocker", [0, 0, 1], layer=2, components=[
                {"type": "BoxCollider", "size": [2, 2, 0.01], "isTrigger": True, "enabled": False}])]),
        # The arena lights over the fixed ambient light (0.76 grey, the light manager's): a sun at full
        # strength on top of it would wash the floor and the jerseys out to pale yellow.
        obj("Sun", rotation=[55, 35, 0], components=[{"type": "Light", "lightType": "Directional",
                                                      "color": "#FFF1DC", "intensity": 0.4}]),
        # The application's managers when this is the first scene (a later copy of the root removes itself).
        obj("Global Managers", components=[{"type": "GlobalManagers", "general": [
            {"template": t} for t in ("DeviceManager", "QualityManager", "LightManager", "AudioManager", "MusicManager", "CharacterManager", "AnimationManager",
                                      "PlayerManager", "KeyboardFocus", "UIManager", "FlyingTextManager",
                                      "QZVAnalytics", "MultiplayerManager")],
            # This build's platform list: the game-service and advert managers.
            "android": [{"template": t} for t in PLATFORM_MANAGERS]}]),
        obj("Managers", components=[
            {"type": "GameManager", "arcadeGameLength": 150, "autoLaunch": True,
             "vsScreenPrefab": {"template": "VSScreen", "component": "VSScreen"},
             "practicePrefabs": [{"template": "PracticeCourt"}],
             "mainFOV": 38, "aroundTheWorldFOV": 32},
            {"type": "TeamMatchManager", "debugForceTeam": -1},
            {"type": "DunkManager"},
            {"type": "PowerupManager", "powerUpActivate": {"clip": "sounds/flames.wav", "volume": 1}},
            {"type": "ReplayManager"},
            {"type": "BonusManager"},
            {"type": "StatsManager"},
            {"type": "PushRewardManager", "notifications": [
                {"identifier": "GIVE_REWARD", "title": "Courtside", "subTitle": "Free reward",
                 "pushMessage": "Your free reward is waiting!", "minutes": 1440}]},
            {"type": "PostGameScreen", "startGameViewTransform": "Start Game View"},
            {"type": "MultiplayerGameManager"},
            {"type": "HotspotsGameManager", "coinPrefab": {"template": "Coin", "component": "Coin"},
             "hotspotPrefabs": [{"template": "Hotspot", "component": "Hotspot"}],
             "powerupHotspot": {"template": "Hotspot", "component": "Hotspot"},
             "obstaclePrefabs": [{"template": "Cone"}, {"template": "Cone-Moving"}],
             "newRoundCrumb": {"clip": "sounds/coin.wav", "volume": 1},
             "hotspotsGameTime": 30, "hotspotsMPGameTime": 30},
            {"type": "AroundTheWorldGameManager", "ballsPerRack": 6,
             "hotspotPrefabs": [{"template": "Hotspot", "component": "Hotspot"}],
             "newRoundCrumb": {"clip": "sounds/coin.wav", "volume": 1}},
            {"type": "HORSEGameManager", "hotspotPrefab": {"template": "Hotspot", "component": "Hotspot"},
             "newRoundCrumb": {"clip": "sounds/coin.wav", "volume": 1}},
            {"type": "LocalHighScoreManager", "defaultName": "Player", "leaderboardNames": ["HOTSPOTS_SCORE"]},
            {"type": "TutorialManager"},
            {"type": "MissionManager"},
            {"type": "DailyChallengeManager"},
            {"type": "ShootoutGameManager", "ballsPerRack": 3,
             "hotspotPrefabs": [{"template": "Hotspot", "component": "Hotspot"}]},
            {"type": "BallRacks", "titleRack": {"object": "Racks/Title Rack", "component": "BallRack"},
             "hotspotRack": {"object": "Racks/Hotspot Rack", "component": "BallRack"},
             "tutorialRack": {"object": "Racks/Tutorial Rack", "component": "BallRack"},
             "practiceRacks": [{"object": "Racks/Practice Rack %d" % i, "component": "BallRack"} for i in (1, 2)],
             "aroundTheWorldRacks": [{"object": "Racks/Around The World Rack %d" % i, "component": "BallRack"}
                                     for i in range(1, 7)]},
            {"type": "CourtManager", "shotClockLength": 18, "aroundTheWorldGameTime": 90,
             "dunkSpotPrefab": {"template": "DunkSpot", "component": "DunkSpot"},
             "buzzerCrumb": {"clip": "sounds/buzzer.wav", "volume": 1},
             "clockTickCrumb": {"clip": "sounds/tick.wav", "volume": 1},
             "giveCoinsCrumb": {"clip": "sounds/coin.wav", "volume": 1}},
            ball_manager(),
        ]),
        floor,
        obj("Walls", children=walls),
        obj("Racks", children=racks()),
        runway(),
        arena_lights(),
        audio(),
        obj("Half Court Blocker", [0, 15, 0], layer=LAYER_BLOCKER, components=[
            {"type": "BoxCollider", "size": [1, 30, COURT_D + 30], "enabled": False}, {"type": "HalfCourtBlocker"}]),
        obj("Dunk Emitters", [RIM_X, RIM_HEIGHT, 0], components=[
            {"type": "DunkEmitters", "systems": [{"object": "Dunk Emitters/Sparks %d" % i, "component": "ParticleSystem"}
                                                 for i in (1, 2)]}],
            children=[obj("Sparks %d" % i, [0, 0, (i - 1.5) * 3], rotation=[-90, 0, 0], components=[
                {"type": "ParticleSystem", "materials": ["materials/court/Flames.json"], "emissionRate": 80,
                 "startLifetime": 0.8, "startSpeed": 8, "startSize": 0.6, "spread": 40, "maxParticles": 120,
                 "playOnAwake": False, "loop": True}, THINNED]) for i in (1, 2)]),
        # The walkable floor: the playing surface, which players never leave unless the game walks them
        # (the mesh is built one agent radius in from the surface's edge, hence the margin).
        obj("Court Navigation", components=[{"type": "NavMeshSurface", "size": [COURT_W + 2 * NAV_RADIUS, 0,
                                                                                COURT_D + 2 * NAV_RADIUS],
                                             "agentRadius": NAV_RADIUS, "useColliders": False}]),
        ball_fence(),
        obj("Right Basket", [BOARD_X, 0, 0], tag="Right Basket", template="Basket"),
        obj("Left Basket", [-BOARD_X, 0, 0], rotation=[0, 180, 0], tag="Left Basket", template="Basket"),
        # The camera pose while the team-match start banner shows.
        view("Start Game View", [0, 45, -105], [0, 0, 0]),
        obj("HUD", template="HUD"),
        # The black fade and wipe of scene changes, game starts and quits (tools/make_hud.py).
        obj("Transitions", template="Transitions"),
        obj("Controls", template="Controls"),
        obj("Dunk Bars", template="DunkBars"),
        obj("Team Match UI", template="TeamMatchUI"),
        obj("Tutorial", template="TutorialDialog"),
        # The screens of a game (tools/make_menus.py writes them) and the coin balance it pays into.
        obj("Pause", template="PauseScreen"),
        obj("Stats", template="StatsScreen"),
        obj("End Game", template="EndGameScreen"),
        obj("Missions", template="MissionsScreen"),
        obj("Level Completed", template="MissionLevelCompletedUI"),
        obj("Scoreboard", template="Scoreboard"),
        obj("Progression", components=[{"type": "CurrencyManager"}]),
        # The named time stamps (the last rewarded video's, the title reward's), read in games too.
        obj("Timestamps", components=[{"type": "TimestampManager"}]),
        # After a single-player game: the level bar, and the scratch-off window of a level-up.
        obj("LevelingScreen", template="LevelingScreen"),
        obj("RewardScreen", template="RewardScreen"),
        vignette(),
    ]
    write("scenes/Court Base.json", {"objects": objects})
    write("templates/QZVAnalytics.json", {"name": "QZVAnalytics", "components": [{"type": "QZVAnalytics"}]})
    platform_managers()
    write("templates/DeviceManager.json", {"name": "DeviceManager", "components": [{"type": "DeviceManager"}]})
    # The online match manager and the shared clock live together and outlive every scene.
    write("templates/MultiplayerManager.json", {"name": "MultiplayerManager", "components": [
        {"type": "MultiplayerManager"}, {"type": "NetworkTime", "clockSyncIterations": 9,
                                         "waitTimePerIteration": 0.3}]})


PLATFORM_MANAGERS = ("AdManager", "LeaderboardManager", "PlayServicesHighScoreManager", "AchievementManager")


def platform_managers():
    """The managers of the platform list: adverts, leaderboards, friends' scores and achievements."""
    def record(name, android_id):
        return {"name": name, "androidID": android_id, "macName": name, "OKName": 0}
    write("templates/AdManager.json", {"name": "AdManager", "components": [{"type": "AdManager"}]})
    write("templates/LeaderboardManager.json", {"name": "LeaderboardManager", "components": [{
        "type": "LeaderboardManager", "leaderboards": [record("HOTSPOTS_SCORE", "CgkIcourtside0001")]}]})
    write("templates/PlayServicesHighScoreManager.json", {"name": "PlayServicesHighScoreManager",
                                                           "components": [{"type": "PlayServicesHighScoreManager"}]})
    write("templates/AchievementManager.json", {"name": "AchievementManager", "components": [{
        "type": "AchievementManager", "achievements": [
            record(name, "CgkIcourtside%04d" % (k + 2)) for k, name in enumerate(
                ("50_BASKET_STREAK", "100_BASKET_STREAK", "250_IN_HOTSPOTS", "500_IN_HOTSPOTS", "WIN_TEAM_MATCH"))]}]})


def audio():
    """The music source the music manager takes in every scene, and the court's ambience."""
    loop = {"type": "AudioSource", "loop": True, "playOnAwake": False}
    ambience = ["sounds/ambient-%s.wav" % name for name in ("arena", "city", "desert", "harbour")]
    return obj("Audio", children=[
        obj("Music", components=[dict(loop)]),
        obj("Ambience", components=[dict(loop, volume=0.5), {"type": "AmbientAudio", "ambientClips": ambience}]),
    ])


def workshop():
    """The court test scene: "Court Base" objects plus the ball machine, loading a dressing itself."""
    base = json.load(open(os.path.join(ROOT, "scenes/Court Base.json")))["objects"]
    # The workshop plays no game of its own and keeps the managers of the scene it is opened from.
    base = [o for o in base if o["name"] not in ("Global Managers", "HUD", "Controls", "Dunk Bars", "Team Match UI",
                                                "Tutorial", "Pause", "Stats", "End Game", "Missions",
                                                "Level Completed", "Scoreboard", "Progression", "LevelingScreen",
                                                "RewardScreen")]
    managers = next(o for o in base if o["name"] == "Managers")
    # The workshop object below carries the end-of-game screen.
    for c in managers["components"]:
        if c["type"] == "GameManager":
            c["autoLaunch"] = False
    extra = [obj("Workshop", components=[{"type": "Workshop", "loadCourtNum": 1000}, {"type": "EndGameScreen"}]),
             obj("Ball Machine", [22, 0, -16], rotation=[0, 70, 0], template="BallMachine")]
    # The device manager first: the game manager asks for it when it wakes.
    device = {"name": "DeviceManager", "template": "DeviceManager"}
    write("scenes/Workshop.json", {"objects": [device] + base + extra})


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--team", type=int, help="write only the dressing Court-TEAM")
    p.add_argument("--floor", default="#C8955A", help="floor colour of the dressing")
    p.add_argument("--paint", default="#B0382E", help="key colour of the dressing")
    a = p.parse_args()
    if a.team is not None:
        materials()
        dressing(a.team, a.floor, a.paint)
        return
    m = materials()
    basket_template(m)
    ball_templates()
    prop_templates()
    rack_template()
    machine_template()
    practice_court_template()
    court_base()
    workshop()
    dressing(1000, a.floor, a.paint)


if __name__ == "__main__":
    main()
