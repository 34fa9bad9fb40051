#!/usr/bin/env python3
"""Writes the player content: character templates on the primitive humanoid rig, jersey and shoe
materials, shoe textures, the item catalogue and animation-timing templates and their curves.

Run from the repository root: python3 tools/make_players.py
"""
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
HEIGHT = 6.0  # standing height of a player in court units (the court is 100 x 50)

# Teams: id, name, jersey colour, location, the two character names (main first).
TEAMS = [
    (1000, "Harbor Hawks", "#D8392B", "Harbor", ("Ace", "Blaze")),
    (1001, "Canyon Coyotes", "#E8912D", "Canyon", ("Cody", "Dusty")),
    (1002, "Glacier Wolves", "#7FC6E8", "Glacier", ("Frost", "Glen")),
    (1003, "Delta Gators", "#3B8F3E", "Delta", ("Hank", "Isaac")),
    (1004, "Summit Rams", "#8E5AC8", "Summit", ("Jett", "Knox")),
    (1005, "Bayou Herons", "#2F6FD0", "Bayou", ("Lou", "Milo")),
    (1006, "Prairie Bison", "#8A5A33", "Prairie", ("Nash", "Otis")),
    (1007, "Mesa Scorpions", "#D8C03A", "Mesa", ("Pax", "Quinn")),
    (1100, "Volcano Kings", "#B0102A", "Volcano", ("Rex", "Slade")),
    (1101, "Storm Titans", "#4A4F5A", "Storm Peak", ("Thor", "Ulric")),
    (1102, "Neon Phantoms", "#E23FD0", "Neon City", ("Vex", "Wade")),
    (1103, "Golden Giants", "#E6B422", "Golden Isle", ("Xander", "Zed")),
]
SKINS = ["#F1C7A0", "#C68A5A", "#8D5A3B", "#5C3A25"]
DUNKS = ["Two Hand", "Windmill", "Tomahawk", "Reverse", "Between The Legs"]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def png(rel, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hex_rgb(text):
    return [int(text[i:i + 2], 16) for i in (1, 3, 5)]


# Bones of the rig (name, parent, local position as a fraction of the height) and the primitive
# drawn on each: (mesh, local position, scale) in court units.
BONES = [
    ("Hips", None, (0, 0.50, 0), ("Capsule", (0, 0, 0), (1.5, 0.6, 1.0))),
    ("Spine", "Hips", (0, 0.06, 0), None),
    ("Chest", "Spine", (0, 0.14, 0), ("Cube", (0, 0.1, 0), (1.7, 1.5, 0.9))),
    ("Neck", "Chest", (0, 0.16, 0), None),
    ("Head", "Neck", (0, 0.05, 0), ("Sphere", (0, 0.45, 0.05), (0.95, 1.05, 0.95))),
    ("LeftUpperArm", "Chest", (-0.12, 0.13, 0), ("Capsule", (0, -0.6, 0), (0.38, 0.6, 0.38))),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.17, 0), ("Capsule", (0, -0.55, 0), (0.32, 0.55, 0.32))),
    ("LeftHand", "LeftLowerArm", (0, -0.16, 0), ("Sphere", (0, -0.1, 0), (0.35, 0.35, 0.35))),
    ("RightUpperArm", "Chest", (0.12, 0.13, 0), ("Capsule", (0, -0.6, 0), (0.38, 0.6, 0.38))),
    ("RightLowerArm", "RightUpperArm", (0, -0.17, 0), ("Capsule", (0, -0.55, 0), (0.32, 0.55, 0.32))),
    ("RightHand", "RightLowerArm", (0, -0.16, 0), ("Sphere", (0, -0.1, 0), (0.35, 0.35, 0.35))),
    ("LeftUpperLeg", "Hips", (-0.06, -0.02, 0), ("Capsule", (0, -0.8, 0), (0.5, 0.8, 0.5))),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.23, 0), ("Capsule", (0, -0.8, 0), (0.42, 0.8, 0.42))),
    ("LeftFoot", "LeftLowerLeg", (0, -0.23, 0), ("Cube", (0, -0.1, 0.2), (0.5, 0.3, 0.9))),
    ("RightUpperLeg", "Hips", (0.06, -0.02, 0), ("Capsule", (0, -0.8, 0), (0.5, 0.8, 0.5))),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.23, 0), ("Capsule", (0, -0.8, 0), (0.42, 0.8, 0.42))),
    ("RightFoot", "RightLowerLeg", (0, -0.23, 0), ("Cube", (0, -0.1, 0.2), (0.5, 0.3, 0.9))),
    # The eyes sit on the face's surface, so a figure reads as facing whoever looks at it; the blink
    # clip squashes their bones.
    ("LeftEye", "Head", (-0.03, 0.07, 0.06), ("Sphere", (0, 0.03, 0.12), (0.13, 0.17, 0.08))),
    ("RightEye", "Head", (0.03, 0.07, 0.06), ("Sphere", (0, 0.03, 0.12), (0.13, 0.17, 0.08))),
]
JERSEY_BONES = {"Hips", "Chest"}
SHOE_BONES = {"LeftFoot", "RightFoot"}
EYE_BONES = {"LeftEye", "RightEye"}


def rig(team_id, skin):
    nodes = {}
    for name, parent, frac, part in BONES:
        node = {"name": name, "position": [round(v * HEIGHT, 4) for v in frac], "children": []}
        if part:
            mesh, pos, scale = part
            mat = ("materials/players/Jersey-%d.json" % team_id if name in JERSEY_BONES else
                   "materials/players/Shoes.json" if name in SHOE_BONES else
                   "materials/players/Eye.json" if name in EYE_BONES else "materials/players/Skin-%d.json" % skin)
            mats = [mat]
            if name == "Chest":
                mats = [mat, "materials/players/Shoes.json"]  # body, shoes: the player's main renderer
            node["children"].append({"name": name + " Mesh", "layer": 8, "position": list(pos), "scale": list(scale),
                                     "components": [{"type": "MeshFilter", "mesh": mesh},
                                                    {"type": "MeshRenderer", "materials": mats}]})
        if name == "RightHand":
            node["children"].append({"name": "Player_Ball", "position": [0, -0.6, 0.6]})
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    return nodes["Hips"]


def player_template(char_id, name, team_id, index):
    skin = (char_id * 7 + index) % len(SKINS)
    # Abilities vary by character but stay within the catalogue's 0..1 scale.
    seed = (char_id * 2654435761) & 0xFFFFFFFF
    def ability(shift):
        return round(0.35 + ((seed >> shift) & 0xFF) / 255.0 * 0.4, 2)
    return {
        "name": "Player-%d" % char_id, "tag": "Player", "layer": 8,
        "components": [
            {"type": "Player", "id": char_id, "playerName": name,
             "characterController": {"object": ".", "component": "CharacterController"},
             "mainRenderer": {"object": "Player/Hips/Spine/Chest/Chest Mesh", "component": "MeshRenderer"},
             "dunkAbility": ability(0), "stealAbility": ability(4), "aggressionAbility": ability(8),
             "shooting2PtAbility": ability(12), "shooting3PtAbility": ability(16), "speedAbility": ability(20),
             "shadowTransform": "Shadow"},
            {"type": "CharacterController", "center": [0, HEIGHT / 2, 0], "radius": 1.0, "height": HEIGHT},
            {"type": "PlayerAgent"},
            {"type": "PlayerFace", "player": {"object": ".", "component": "Player"}},
        ],
        "children": [
            {"name": "Player", "layer": 8,
             "components": [
                 {"type": "HumanoidRig", "height": HEIGHT},
                 {"type": "Animator", "controller": "controllers/Player.json"},
                 {"type": "PlayerAnimator", "animator": {"object": "Player", "component": "Animator"}},
             ],
             "children": [rig(team_id, skin)]},
            {"name": "Shadow", "rotation": [90, 0, 0],
             "components": [{"type": "MeshFilter", "mesh": "Quad"},
                            {"type": "MeshRenderer", "materials": ["materials/players/Shadow.json"]}]},
        ],
    }


def rgba_png(rel, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Button faces: a disc in the action's colour with a light ring; the knob and the joystick ring.
FACES = {"shoot": (240, 120, 40), "dunk": (230, 40, 40), "block": (60, 120, 230), "pass": (60, 190, 90),
         "steal": (150, 80, 210), "taunt": (230, 190, 40)}


def arrow(u, v):
    """An arrow pointing up (+v), in the face's -1..1 square."""
    return (abs(u) < 0.13 and -0.5 < v < 0.12) or (0.05 <= v < 0.55 and abs(u) < (0.55 - v) * 1.1)


# What each face says, white on its colour: shoot up, pass across, dunk down onto the rim, block a
# raised bar, steal back toward the player, taunt an exclamation mark (u to the right, v up).
SYMBOLS = {
    "shoot": lambda u, v: arrow(u, v),
    "pass": lambda u, v: arrow(-v, u),
    "dunk": lambda u, v: arrow(u, 0.2 - v) or (abs(v + 0.56) < 0.07 and abs(u) < 0.5),
    "block": lambda u, v: (abs(v - 0.3) < 0.13 and abs(u) < 0.5) or (abs(u) < 0.12 and -0.45 < v < 0.3),
    "steal": lambda u, v: arrow(v, -u),
    "taunt": lambda u, v: (abs(u) < 0.12 and -0.1 < v < 0.55) or (u * u + (v + 0.38) ** 2 < 0.022),
}


def disc(colour, inner=0.0, size=64, symbol=None):
    def pixel(x, y):
        dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = (dx * dx + dy * dy) ** 0.5
        if r > 1.0 or r < inner:
            return [0, 0, 0, 0]
        if r > 0.86:
            return [255, 255, 255, 230]
        # Image rows run top down: v is up.
        if symbol and symbol(dx, -dy):
            return [255, 255, 255, 240]
        return list(colour) + [220]
    return pixel


# The controller camera sees as much as the interface camera (half height UNITS, tools/make_hud.py's
# ORTHO, both at x = 0), so the interface's layout anchors place the controls on the screen's sides
# as the window's shape changes. `at` turns a fraction of a 16:9 screen (from the lower left) into the
# controller's coordinates; `side` anchors a control at the same fraction of any screen's width.
UNITS = 5.0
ASPECT = 16.0 / 9.0
JOYSTICK = (0.15, 0.22)
# The left button stands far enough from the right one that the two stay apart on screens down to
# 5:4, the right one swelled for a dunk; src/platform/input/Input.h's keyboard fingers touch here too.
LEFT_BUTTON = (0.69, 0.16)
RIGHT_BUTTON = (0.89, 0.2)
BUTTON_SIZE = 0.42 * UNITS


def at(fx, fy):
    return [round((fx * 2 - 1) * ASPECT * UNITS, 3), round((fy * 2 - 1) * UNITS, 3), 0]


def side(fx):
    if fx < 0.5:
        return {"type": "UIAnchor", "anchorSide": "ScreenLeft", "offset": round(fx * 100, 3)}
    return {"type": "UIAnchor", "anchorSide": "ScreenRight", "offset": round((1 - fx) * 100, 3)}


# The dunk meter sits just above the right button.
CONTROLLER_METER_AT = [at(*RIGHT_BUTTON)[0], round(at(*RIGHT_BUTTON)[1] + BUTTON_SIZE / 2 + 0.07 * UNITS, 3), 0]


def controls():
    for name, colour in FACES.items():
        rgba_png("textures/controls/%s.png" % name, 64, 64, disc(colour, symbol=SYMBOLS[name]))
    rgba_png("textures/controls/knob.png", 64, 64, disc((235, 235, 235)))
    rgba_png("textures/controls/ring.png", 64, 64, disc((120, 120, 120), inner=0.8))
    for name, tex in (("LeftButton", "pass"), ("RightButton", "shoot"), ("Knob", "knob"), ("Ring", "ring")):
        write("materials/controls/%s.json" % name, {"shader": "Unlit/Transparent", "renderQueue": 3100,
              "properties": {"_Color": "#FFFFFF", "_MainTex": "textures/controls/%s.png" % tex}})
    def button(name, fx, fy, down, up):
        return {"name": name, "layer": 28, "position": at(fx, fy), "scale": [BUTTON_SIZE] * 3,
                "components": [side(fx), {"type": "MeshFilter", "mesh": "Quad"},
                               {"type": "MeshRenderer", "materials": ["materials/controls/%s.json" % name.replace(" ", "")]},
                               {"type": "BoxCollider", "size": [1, 1, 0.2]},
                               {"type": "UIControllerButton",
                                "downEvent": {"target": "Controller", "message": down, "color": "#D0D0D0"},
                                "upEvent": {"target": "Controller", "message": up, "color": "#FFFFFF"}}]}

    write("templates/Controls.json", {
        "name": "Controller Camera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographic": True, "orthographicSize": UNITS, "depth": 10,
                        "clearFlags": "Depth", "cullingMask": 1 << 28, "nearClipPlane": 0.1, "farClipPlane": 50}],
        "children": [{
            "name": "Controller", "position": [0, 0, 10],
            "components": [{"type": "Controller", "joystick": {"object": "Controller/Joystick", "component": "Joystick"},
                            "leftButton": {"object": "Controller/Left Button", "component": "UIControllerButton"},
                            "rightButton": {"object": "Controller/Right Button", "component": "UIControllerButton"},
                            "shootTexture": "textures/controls/shoot.png", "dunkTexture": "textures/controls/dunk.png",
                            "blockTexture": "textures/controls/block.png", "passTexture": "textures/controls/pass.png",
                            "stealTexture": "textures/controls/steal.png", "tauntTexture": "textures/controls/taunt.png",
                            "yOffset": round(1.12 * UNITS, 3)}],
            "children": [
                {"name": "Joystick", "layer": 28, "position": at(*JOYSTICK),
                 "components": [side(JOYSTICK[0]),
                                {"type": "Joystick", "maxRadius": 0.15 * UNITS, "stick": "Controller/Joystick/Stick",
                                 "background": "Controller/Joystick/Background"}],
                 "children": [
                     {"name": "Stick", "layer": 28, "scale": [0.16 * UNITS] * 3,
                      "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                     {"type": "MeshRenderer", "materials": ["materials/controls/Knob.json"]},
                                     {"type": "SphereCollider", "radius": 0.5}]},
                     {"name": "Background", "layer": 28, "position": [0, 0, 0.2], "scale": [BUTTON_SIZE] * 3,
                      "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                     {"type": "MeshRenderer", "materials": ["materials/controls/Ring.json"]}]}]},
                button("Left Button", *LEFT_BUTTON, "OnPlayerPass", ""),
                button("Right Button", *RIGHT_BUTTON, "OnPlayerShootJump", "OnPlayerShootRelease"),
            ]}],
    })


def hud():
    """The dunk meter beside the right button, on the controller camera's layer, and the floating dunk
    bar and the dunk-name label in the world. (The goal-tending banner is the HUD's: tools/make_hud.py.)"""
    # The meter's fill: a bar whose coverage is the left half of the mask, read at half scale, so the mask's
    # offset runs from 0.5 (empty) to 0 (full) without wrapping into the covered half.
    rgba_png("textures/controls/meter-fill.png", 32, 4, lambda x, y: [255, 196, 64, 255])
    rgba_png("textures/controls/meter-mask.png", 64, 4, lambda x, y: [255, 255, 255, 255 if 0 < x < 32 else 0])
    write("materials/controls/DunkMeter.json", {"shader": "Unlit/Alpha Mask", "renderQueue": 3101,
          "properties": {"_MainColor": "#FFFFFF", "_MainTex": "textures/controls/meter-fill.png",
                         "_AlphaTex": "textures/controls/meter-mask.png"},
          "scales": {"_AlphaTex": [0.5, 1]}})
    write("materials/controls/DunkMeterTrack.json", {"shader": "Unlit/Transparent", "renderQueue": 3100,
          "properties": {"_Color": "#202020B0"}})
    write("materials/players/DunkBar.json", {"shader": "Unlit/Color", "properties": {"_Color": "#202020"}})
    write("materials/players/DunkMarker.json", {"shader": "Unlit/Color", "properties": {"_Color": "#FFD23A"}})
    write("materials/players/DunkTarget.json", {"shader": "Unlit/Color", "properties": {"_Color": "#3AD25A"}})

    def quad(name, pos, scale, mat, layer=0):
        return {"name": name, "layer": layer, "position": pos, "scale": scale,
                "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "materials": [mat]}]}

    write("templates/DunkBars.json", {
        "name": "Dunk Bars",
        "children": [
            {"name": "Dunk Meter",
             "components": [{"type": "DunkBarUI", "controllerTransform": "Dunk Meter/Controller Meter",
                             "controllerBar": {"object": "Dunk Meter/Controller Meter/Fill", "component": "MeshRenderer"},
                             "controllerBarRange": {"min": 0.5, "max": 0}},
                            {"type": "AudioSource", "clip": "sounds/player-taunt.wav"}],
             # Just above the right button of templates/Controls.json, on the controller camera's layer.
             "children": [{"name": "Controller Meter", "position": CONTROLLER_METER_AT,
                           "components": [side(RIGHT_BUTTON[0])], "children": [
                 quad("Track", [0, 0, 0.01], [0.38 * UNITS, 0.07 * UNITS, 1], "materials/controls/DunkMeterTrack.json", 28),
                 quad("Fill", [0, 0, 0], [0.36 * UNITS, 0.05 * UNITS, 1], "materials/controls/DunkMeter.json", 28)]}]},
            {"name": "Floating Dunk Bar",
             # The marker sweeps the track between its ends; the target mark is as wide as the window
             # in which a tap scores (the marker within 1 unit of its centre).
             "components": [{"type": "FloatingDunkBar", "barTransform": "Floating Dunk Bar/Marker",
                             "bottomTransform": "Floating Dunk Bar/Bottom", "topTransform": "Floating Dunk Bar/Top",
                             "targetBarTransform": "Floating Dunk Bar/Target",
                             "stopClips": ["sounds/player-slap.wav"]}],
             "children": [quad("Track", [0, 0, 0], [8.6, 0.7, 1], "materials/players/DunkBar.json"),
                          {"name": "Bottom", "position": [-4, 0, 0]}, {"name": "Top", "position": [4, 0, 0]},
                          quad("Target", [0, 0, -0.05], [2, 0.7, 1], "materials/players/DunkTarget.json"),
                          quad("Marker", [-4, 0, -0.1], [0.3, 1.1, 1], "materials/players/DunkMarker.json")]},
            {"name": "Floating Dunk Name",
             "components": [{"type": "FloatingDunkName", "text": {"object": "Floating Dunk Name/Text", "component": "TextMesh"}}],
             "children": [{"name": "Text", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                                          {"type": "TextMesh", "characterSize": 0.6,
                                                           "anchor": "LowerCenter", "alignment": "Center"}]}]},
        ],
    })


WORKSHOP_LEAVES_OUT = ("Global Managers", "HUD", "Controls", "Dunk Bars", "Team Match UI", "Tutorial", "Pause",
                       "Stats", "End Game", "Missions", "Level Completed", "Scoreboard", "Progression",
                       "LevelingScreen", "RewardScreen", "Transitions")


LAYER_WORLD_BUTTONS = 30  # buttons on the court, picked through the main camera


def add_bot_sign():
    """"Add Bot": a sign that sends "AddBot" to the workshop, which shows it once the player stands."""
    return {"name": "Add Bot", "layer": LAYER_WORLD_BUTTONS, "position": [12, 3.2, 27], "scale": [9, 2.4, 1],
            "components": [{"type": "MeshFilter", "mesh": "Quad"},
                           {"type": "MeshRenderer", "materials": ["materials/court/PracticeButton.json"]},
                           {"type": "BoxCollider", "size": [1, 1, 0.2]},
                           {"type": "UIButton", "target": "Workshop", "messageName": "AddBot",
                            "colors": ["#FFFFFF", "#9A9A9A", "#808080"]}],
            "children": [{"name": "Label", "layer": LAYER_WORLD_BUTTONS, "position": [0, 0, -0.05],
                          "scale": [0.11, 0.42, 1],
                          "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                         {"type": "TextMesh", "characterSize": 1.2, "anchor": "MiddleCenter",
                                          "alignment": "Center", "text": "ADD BOT", "color": "#1B2230"}]}]}


def workshop():
    """"Player Workshop": the objects of "Court Base" (its managers, floor, walls and baskets), the
    player managers, the controls, the dunk bars and the workshop itself, which loads "Court-1000"."""
    with open(os.path.join(ROOT, "scenes", "Court Base.json")) as f:
        base = json.load(f)["objects"]
    # No game, screens or application managers of its own: the workshop places the player managers,
    # controls and dunk bars itself below, and tests add the interface they need.
    base = [o for o in base if o.get("name") not in WORKSHOP_LEAVES_OUT]
    for o in base:
        if o.get("name") == "Camera Rig":
            o["position"] = [0, 55, -70]
            o["rotation"] = [38, 0, 0]
            # No game starts here to clear the alternate view: the follow keeps the main view.
            for c in o["components"]:
                if c["type"] == "GameCamera":
                    c["useAltView"] = False
        for c in o.get("components", []):
            if c["type"] == "GameManager":
                c["autoLaunch"] = False
    extra = [
        {"name": "CharacterManager", "template": "CharacterManager"},
        {"name": "AnimationManager", "template": "AnimationManager"},
        {"name": "PlayerManager", "template": "PlayerManager"},
        {"name": "Controls", "template": "Controls"},
        {"name": "Dunk Bars", "template": "DunkBars"},
        # The header score and the flying score texts.
        {"name": "HUD", "template": "HUD"},
        {"name": "FlyingTextManager", "template": "FlyingTextManager"},
        # The workshop's own rack beside the right basket's key, filled when the player stands.
        {"name": "Workshop Rack", "template": "Rack", "position": [26, 0, -21]},
        {"name": "Workshop", "components": [{"type": "PlayerWorkshop", "loadCourtNum": 1000,
                                             "ballRack": {"object": "Workshop Rack", "component": "BallRack"}}],
         # The add-bot sign on the far sideline, facing the camera like the practice court's signs.
         "children": [add_bot_sign()]},
        # A loose ball to run into besides the rack's.
        {"name": "Loose Ball", "template": "Ball-1000", "position": [12, 1, 0]},
    ]
    # The device manager first: the game manager asks for it when it wakes.
    device = {"name": "DeviceManager", "template": "DeviceManager"}
    write("scenes/Player Workshop.json", {"objects": [device] + base + extra})
    # "UI Workshop": the coin counter and one reward window after another, with what they draw on.
    write("scenes/UI Workshop.json", {"objects": [
        {"name": "AudioManager", "template": "AudioManager"},
        {"name": "CharacterManager", "template": "CharacterManager"},
        {"name": "UIManager", "template": "UIManager"},
        {"name": "DialogManager", "template": "DialogManager"},
        {"name": "Progression", "components": [{"type": "CurrencyManager"}]},
        # The header's dunk meter: the HUD's header shows and hides it with itself.
        {"name": "HUD", "template": "HUD"},
        {"name": "Dunk Bars", "template": "DunkBars"},
        {"name": "RewardScreen", "template": "RewardScreen"},
        {"name": "UI Workshop", "components": [{"type": "UIWorkshop"}]},
    ]})


def curve(rel, keys):
    write("curves/%s.json" % rel, {"keys": keys})


def main():
    chars = []
    for ti, (team_id, tname, colour, location, names) in enumerate(TEAMS):
        for k, name in enumerate(names):
            chars.append((1000 + ti * 2 + k, name, team_id, k))
        # The team's colour is the jersey's picture, under a white tint: the store dims a shown player by
        # tinting it grey, which keeps the colour (a locked team's almost black).
        rgb = [int(colour.lstrip("#")[k:k + 2], 16) for k in (0, 2, 4)]
        jersey = "textures/players/Jersey-%d.png" % team_id
        rgba_png(jersey, 4, 4, lambda x, y, rgb=rgb: rgb + [255])
        write("materials/players/Jersey-%d.json" % team_id,
              {"shader": "Toon/Basic", "properties": {"_Color": "#FFFFFF", "_MainTex": jersey}})
        # The team's flag on the versus screen: its logo.
        write("materials/players/Flag-%d.json" % team_id,
              {"shader": "Unlit/Transparent", "properties": {"_Color": "#FFFFFF", "_MainTex": "textures/store/Teams/%d.png" % team_id}})
    for i, skin in enumerate(SKINS):
        write("materials/players/Skin-%d.json" % i, {"shader": "Toon/Basic", "properties": {"_Color": skin}})
    write("materials/players/Shoes.json", {"shader": "Toon/Basic", "properties": {"_Color": "#FFFFFF"}})
    write("materials/players/Eye.json", {"shader": "Toon/Basic", "properties": {"_Color": "#1E2230"}})
    # The blob shadow: a dark disc fading out to its rim; the player tints it white with its alpha.
    def blob(x, y, size=64):
        dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = min(1.0, (dx * dx + dy * dy) ** 0.5)
        return [0, 0, 0, int(200 * (1.0 - r) ** 0.7)]
    rgba_png("textures/players/Shadow.png", 64, 64, blob)
    write("materials/players/Shadow.json", {"shader": "Unlit/Transparent", "renderQueue": 3000,
          "properties": {"_Color": "#FFFFFFBF", "_MainTex": "textures/players/Shadow.png"}})
    for char_id, name, team_id, k in chars:
        write("templates/Player-%d.json" % char_id, player_template(char_id, name, team_id, k))

    # Shoe textures "Shoes/" + id: a stripe in the shoe's colour.
    shoe_ids = [1000, 1001, 2000, 2001, 2002] + [c[0] for c in chars]
    for sid in sorted(set(shoe_ids)):
        team = next((t for t in TEAMS if t[0] == 1000 + ((sid - 1000) // 2) * 1 and sid < 1100), None)
        base = hex_rgb(TEAMS[((sid - 1000) // 2) % len(TEAMS)][2]) if 1000 <= sid < 1024 else [40 + (sid % 7) * 30, 60, 200]
        png("textures/Shoes/%d.png" % sid, 8, 8, lambda x, y, b=base: b if y < 5 else [250, 250, 250])
        del team

    teams = [{"id": t[0], "displayID": i + 1, "name": t[1], "players": [1000 + i * 2, 1001 + i * 2],
              "cost": 1000 if t[0] < 1100 else 3000, "level": 0 if t[0] < 1100 else 5,
              "rareItem": t[0] >= 1100, "color": t[2], "locationName": t[3],
              # Drawn from "color" by tools/make_store_art.py.
              "logoTex": "textures/store/Teams/%d.png" % t[0], "flagMat": "materials/players/Flag-%d.json" % t[0]}
             for i, t in enumerate(TEAMS)]
    shoes = [
        {"id": 1000, "displayID": 1, "name": "Court Classics", "cost": 200, "speedAbility": 0.0},
        {"id": 1001, "displayID": 2, "name": "Street Runners", "cost": 200, "speedAbility": 0.05},
        {"id": 2000, "displayID": 3, "name": "Rookie Kicks", "cost": 300, "dunkAbility": 0.05, "speedAbility": 0.05},
        {"id": 2001, "displayID": 4, "name": "Sky Walkers", "cost": 400, "dunkAbility": 0.15},
        {"id": 2002, "displayID": 5, "name": "Quick Hands", "cost": 400, "stealAbility": 0.15},
    ]
    for char_id, name, team_id, k in chars:
        if char_id in (1000, 1001):
            continue  # the two always-owned pairs above are also characters 1000 and 1001's own
        shoes.append({"id": char_id, "displayID": 10 + char_id - 1000, "name": name + "'s Signature", "cost": 600,
                      "rareItem": True, "dunkAbility": 0.05, "stealAbility": 0.05, "speedAbility": 0.05})
    balls = []
    for i in range(18):
        bid = 1000 + i
        balls.append({"id": bid, "displayID": i + 1, "name": "Ball %d" % (i + 1), "cost": 0 if i == 0 else 150 + 50 * i,
                      "level": i // 4, "rareItem": bid >= 1016,
                      "shooting2PtAbility": round(0.01 * (i % 6), 2), "shooting3PtAbility": round(0.01 * (i % 5), 2)})
    dunks = [{"id": 1000 + i, "displayID": i + 1, "name": n, "cost": 0 if i == 0 else 500 + 250 * i, "level": i,
              "dunkMat": "materials/store/Dunks/%d.json" % (1000 + i)}  # written by tools/make_store_art.py
             for i, n in enumerate(DUNKS)]

    controls()
    hud()
    workshop()
    curve("ShootHeight", [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]])
    curve("BlockHeight", [[0, 0, 0, 4], [0.45, 1, 0, 0], [1, 0, -3.6, 0]])
    curve("DunkSpeed", [[0, 1], [1, 1]])
    curve("Turn", [[0, 0, 0, 2], [1, 1, 0, 0]])
    curve("StunBackwards", [[0, 1, 0, 0], [1, 0, -2, 0]])
    curve("ExponentialDropoff", [[0, 1, -3, -3], [1, 0.05, 0, 0]])
    curve("DribbleAnimation", [[0, 1, 0, 0], [0.5, 0, 0, 0], [1, 1, 0, 0]])
    curve("PassHeight", [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]])
    curve("PassSpeed", [[0, 0, 1, 1], [1, 1, 1, 1]])
    curve("ShotDifficulty", [[0, 0], [0.5, 0.2], [1, 0.5], [2, 1]])
    curve("StealLikelyhood", [[0, 0.05, 0.5, 0.5], [1, 0.55, 0.5, 0.5]])
    curve("DunkPowerIncrease", [[0, 0.6, 0.8, 0.8], [1, 1.4, 0.8, 0.8]])
    # Sampled at the level / 20 (0..1): a straight rise from 1 at level 0 to 3 at level 20.
    curve("LevelingDifficulty", [[0, 1, 2, 2], [1, 3, 2, 2]])

    write("templates/CharacterManager.json", {
        "name": "CharacterManager",
        "components": [{
            "type": "CharacterManager",
            "playerPrefabs": [{"template": "Player-%d" % c[0]} for c in chars],
            "teams": teams, "shoes": shoes, "balls": balls, "dunks": dunks,
            "dunkJumpClip": "sounds/player-jump.wav",
            "stunCrumb": {"clip": "sounds/player-stun.wav", "volume": 1, "pitch": 1},
            "slowMoCrumb": {"clip": "sounds/slowmo.wav", "volume": 0.8, "pitch": 1},
            "speedRange": {"min": 18, "max": 28},
            "shootingAccuracyRange": {"min": -0.1, "max": 0.1},
            "dunkPowerIncreaseCurve": "curves/DunkPowerIncrease.json",
            "levelingDifficultyCurve": "curves/LevelingDifficulty.json",
        }],
    })
    snd = lambda n: "sounds/player-%s.wav" % n
    write("templates/PlayerManager.json", {
        "name": "PlayerManager",
        "components": [{
            "type": "PlayerManager",
            "blockClip": snd("slap"), "passClip": snd("slap"), "stealClips": [snd("slap"), snd("grunt")],
            "startMoveClip": snd("step"), "endMoveClips": [snd("step")], "dunkClips": [snd("grunt")],
            "shootClips": [snd("grunt")], "footstepClips": [snd("step")], "jumpClips": [snd("jump")],
            "landClips": [snd("land")], "catchClips": [snd("slap")], "grabBallFromRackClip": snd("slap"),
            "loseBallClip": snd("grunt"), "cheerClip": snd("taunt"), "clapClips": [snd("slap")],
            "tauntClips": [snd("taunt")], "yesTauntClips": [snd("taunt")], "pointTauntClips": [snd("taunt")],
            "fistTauntClips": [snd("grunt")],
        }],
    })
    write("templates/AnimationManager.json", {
        "name": "AnimationManager",
        "components": [{
            "type": "AnimationManager",
            "shootAnimationLength": 1, "blockAnimationLength": 1, "jumpBallAnimationLength": 1,
            "shootJumpHeight": 5.2, "blockJumpHeight": 6.5,
            "shootHeightCurve": "curves/ShootHeight.json", "blockHeightCurve": "curves/BlockHeight.json",
            "dunkSpeedCurve": "curves/DunkSpeed.json", "turnCurve": "curves/Turn.json",
            "stunBackwardsCurve": "curves/StunBackwards.json",
            "exponentialDropoffCurve": "curves/ExponentialDropoff.json",
            "dribbleAnimationCurve": "curves/DribbleAnimation.json", "passHeightCurve": "curves/PassHeight.json",
            "passSpeedCurve": "curves/PassSpeed.json", "shotDifficultyCurve": "curves/ShotDifficulty.json",
            "stealLikelyhoodCurve": "curves/StealLikelyhood.json",
            "perfectShotTime": 0.8, "maxShotOffset": 0.15, "maxShotTime": 1.2,
        }],
    })


if __name__ == "__main__":
    main()
