#!/usr/bin/env python3
"""Writes the game-flow content: the versus screen template and its materials, and the court
dressing "Court-<team>" of every team in the catalogue (each in the team's colours). Run from the
repository root after tools/make_court.py:

    tools/make_gameflow.py

The versus stage stands on the near half of the centre court (see content/README.md).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_court as court  # noqa: E402
import make_screen_art as art  # noqa: E402
from make_hud import button_colours  # noqa: E402

ROOT = court.ROOT
obj, r3, look, write = court.obj, court.r3, court.look, court.write

# ---------------------------------------------------------------- versus stage
STAGE_Z = -12.0          # the players' line, on the near side of the centre circle
POSE_X = [-8.3, -3.3, 3.3, 8.3]   # main, teammate, opponent 1, opponent 2 (online: poses 0 and 2); a 5:4 view shows the outer ones whole
EMBLEM_HEIGHT = 9.0
LAYER_UI = 5             # drawn by the interface camera (tools/make_hud.py)
INTERFACE_Y = 500.0      # the interface camera's rig height (tools/make_hud.py)
MAP_BUTTON = [0.95, 0.63, 0.03, 1]


def material(name, shader, **props):
    write("materials/gameflow/%s.json" % name, {"shader": shader, "properties": props})
    return "materials/gameflow/%s.json" % name


def quad(name, position, scale, mat, rotation=None):
    return obj(name, position, rotation=rotation, scale=scale,
               components=[{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "materials": [mat]}])


def vs_screen():
    backdrop = material("VSBackground", "Unlit/Transparent", _Color=[0, 0, 0, 1])
    # The opening tints each side's panels in its team's colour; the online end pose keeps this dim
    # slate, so the two overlapping additive panels do not wash the winner's pose out to white.
    panel = material("VSPanel", "Particles/Additive", _TintColor=[0.06, 0.07, 0.1, 0.5])
    flag = material("VSFlag", "Unlit/Transparent", _Color=[1, 1, 1, 1])
    facing = [0, 180, 0]  # toward the camera on the near side
    poses = [obj("Pose %d" % (i + 1), [x, 0, STAGE_Z], rotation=facing) for i, x in enumerate(POSE_X)]
    eye = [0, 7, STAGE_Z - 34]
    close = [0, 6, STAGE_Z - 24]
    target = [0, 5, STAGE_Z]
    views = [obj("Camera View", eye, rotation=look(eye, target)),
             obj("Camera View 2", close, rotation=look(close, target)),
             # The end pose's view: a 5:4 picture holds the outer poses' outstretched arms.
             obj("Straight On View", [0, 5, STAGE_Z - 27], rotation=look([0, 5, STAGE_Z - 27], target))]
    # Each side's panels reach from the middle past the edge of a 16:9 picture from the closer view,
    # and past the top and sides of the end pose's picture however its camera sways. Their centres
    # stay nearer every view than the backdrop's, which is drawn behind them by that distance.
    sides = []
    for side, sign in (("Left", -1), ("Right", 1)):
        sides.append(quad("%s Background 1" % side, [sign * 10.5, 9, STAGE_Z + 4], [19, 20, 1], panel, facing))
        sides.append(quad("%s Background 2" % side, [sign * 10.5, 8.5, STAGE_Z + 4.2], [21, 21, 1], panel, facing))
    # The round team logos stand square and unturned (a quad's face looks toward -z, at the stage
    # camera), below the top of the closer view's picture (about 13.7 up at their depth).
    flags = obj("Flags", [0, 10.9, STAGE_Z + 2], children=[
        quad("Left Flag", [-8, 0, 0], [4.6, 4.6, 1], flag),
        quad("Right Flag", [8, 0, 0], [4.6, 4.6, 1], flag)])
    # Text reads toward -z unturned, the way the stage camera looks at it.
    emblem = obj("VS", [0, EMBLEM_HEIGHT, STAGE_Z - 1], components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "TextMesh", "text": "VS", "characterSize": 1.6, "anchor": "MiddleCenter"}])
    screen = obj("VSScreen", components=[{
        "type": "VSScreen",
        "cameraView": "Views/Camera View", "cameraView2": "Views/Camera View 2",
        "straightOnCameraView": "Views/Straight On View",
        "background": "Background", "vsTransform": "VS",
        "arcadePlayerTransforms": ["Poses/Pose %d" % (i + 1) for i in range(4)],
        "leftBackgrounds": ["Sides/Left Background 1", "Sides/Left Background 2"],
        "rightBackgrounds": ["Sides/Right Background 1", "Sides/Right Background 2"],
        "flagContainer": "Flags",
        "flags": [{"object": "Flags/Left Flag", "component": "MeshRenderer"},
                  {"object": "Flags/Right Flag", "component": "MeshRenderer"}],
    }], children=[
        obj("Poses", children=poses),
        obj("Views", children=views),
        # Its centre stands high, so it sorts behind the side panels from every view.
        quad("Background", [0, 14, STAGE_Z + 6], [60, 36, 1], backdrop, facing),
        obj("Sides", children=sides),
        flags,
        emblem,
    ])
    write("templates/VSScreen.json", screen)


# ---------------------------------------------------------------- team-match screens
def label(name, position, text, size=0.5, centred=False):
    text_mesh = {"type": "TextMesh", "text": text, "characterSize": size, "anchor": "MiddleCenter"}
    if centred:
        text_mesh["alignment"] = "Center"  # each line of several centred on the others
    return obj(name, position, components=[{"type": "MeshFilter"}, {"type": "MeshRenderer"}, text_mesh])


def team_match_ui():
    """The pre-match screen with its map, the season-end card and its stage, out of the court's view."""
    SCREENS = "Screens"
    MAP = SCREENS + "/Team Match Screen/Map"
    catalogue = json.load(open(os.path.join(ROOT, "templates/CharacterManager.json")))
    teams = next(c for c in catalogue["components"] if c["type"] == "CharacterManager")["teams"]
    # The next opponent's logo: the map puts the team's logo texture on it.
    header = material("MapTeamHeader", "Unlit/Transparent", _Color=[1, 1, 1, 1])
    plate = material("MapPlate", "Unlit/Transparent", _Color=[0.055, 0.1, 0.17, 0.85])
    # Every team's home on the map picture (tools/make_screen_art.py), a town marker on each.
    markers = [obj(team["name"], list(art.LOCATIONS[team["name"]][0]) + [0], children=[
        quad("Town", [0, 0, -0.05], [0.7, 0.7, 1], art.TOWN_MAT)]) for team in teams]
    # A pin stands on its tip: the picture's tip lies PIN_TIP down, at the pin's own origin.
    pin_size = [1.0, 1.5, 1]
    pin = obj("Pin", children=[quad("Head", [0, pin_size[1] * (art.PIN_TIP - 0.5), -0.2], pin_size, art.PIN_MAT)])
    # The land reaches well past the markers, so the map zoomed onto any of them still fills the view.
    # The popup hangs under the pin, clear of the screen's bars, its plate behind the logo and texts.
    map_ = obj("Map", children=[
        quad("Land", [0, 0, 0.5], list(art.MAP_SIZE) + [1], art.MAP_MAT),
        obj("Locations", children=markers),
        pin,
        obj("Popup", [0, 0, -0.5], children=[quad("Plate", [0.4, -1.75, 0.05], [7.6, 2.2, 1], plate),
                                             label("Team Text", [1.0, -1.35, 0], "", 0.28),
                                             label("Location Text", [1.0, -2.15, 0], "", 0.28),
                                             quad("Team Header", [-2.4, -1.75, 0], [1.7, 1.7, 1], header)]),
    ], components=[{"type": "TeamMatchMap", "mapLocations": MAP + "/Locations", "matchPin": MAP + "/Pin",
                   "popupTransform": MAP + "/Popup"}])
    PREMATCH = SCREENS + "/Team Match Screen"
    # The player's own team logo beside the header: the screen puts the team's logo texture on it.
    our_team = material("MapOurTeam", "Unlit/Transparent", _Color=[1, 1, 1, 1])
    button_mat = material("MapButton", "Unlit/Transparent", _Color=MAP_BUTTON)
    buttons = [map_button("Play", [6.5, -8, -1], "PLAY", PREMATCH, "PlayTeamMatchPressed", button_mat),
               map_button("Back", [-6.5, -8, -1], "BACK", PREMATCH, "BackPressed", button_mat)]
    # Drawn at 0.45 of its content size: the whole map, the texts and the buttons fit the interface view.
    prematch = obj("Team Match Screen", scale=[0.45, 0.45, 0.45], components=[{
        "type": "TeamMatchScreen", "map": MAP,
        "recordText": {"object": PREMATCH + "/Record", "component": "TextMesh"},
        "headerText": {"object": PREMATCH + "/Header", "component": "TextMesh"},
        "teamMatchMap": {"object": PREMATCH + "/Map", "component": "TeamMatchMap"},
        "ourTeamRenderer": {"object": PREMATCH + "/Our Team", "component": "MeshRenderer"},
        "backButton": {"object": PREMATCH + "/Back", "component": "UIButton"},
        "slideInCurve": [[0, 0], [1, 1]]}],
        # Bars across the top and the bottom keep the header, the record and the buttons off the map.
        children=[map_, quad("Top Bar", [0, 8, -0.9], [24, 2.8, 1], plate),
                  quad("Bottom Bar", [0, -8, -0.9], [24, 2.4, 1], plate),
                  label("Record", [0, -8, -1], "0 - 0", 0.8), label("Header", [0, 8, -1], "", 0.8),
                  quad("Our Team", [-9, 8, -1], [2.4, 2.4, 1], our_team)] + buttons)
    card = obj("Team Match End Screen", [0, 0, -1], components=[{
        "type": "TeamMatchEndScreen",
        "headerText": {"object": SCREENS + "/Team Match End Screen/Header", "component": "TextMesh"},
        "recordText": {"object": SCREENS + "/Team Match End Screen/Record", "component": "TextMesh"},
        "newRecordTransform": SCREENS + "/Team Match End Screen/New Record",
        "continueButton": {"object": SCREENS + "/Team Match End Screen/Continue", "component": "UIButton"},
        # A good season sprays confetti either side of the verdict.
        "wonParticles": [{"object": SCREENS + "/Team Match End Screen/Won Particles %s" % side,
                          "component": "ParticleSystem"} for side in ("Left", "Right")]}],
        # The stage's two figures fill the view's middle, from a little under its upper third down to
        # near its foot (the interface view is 10 units high at every shape): the verdict, the
        # record and the badge stand above their heads, the button below their feet, all within the
        # width of a 5:4 view.
        children=[label("Header", [0, 3.85, 0], "", 0.55, centred=True), label("Record", [0, 2.5, 0], "", 0.4),
                  label("New Record", [0, 1.85, 0], "NEW BEST!", 0.3),
                  map_button("Continue", [0, -4.15, 0], "CONTINUE", SCREENS + "/Team Match End Screen",
                             "ContinuePressed", button_mat, size=(3.6, 1.0), text_size=0.4)] +
                 [obj("Won Particles %s" % side, [x, -1, -0.5], rotation=[0, 0, tilt], components=[
                     {"type": "ParticleSystem", "materials": ["materials/store/Sparkle.json"], "playOnAwake": False,
                      "loop": False, "duration": 1.2, "emissionRate": 50, "maxParticles": 90, "startLifetime": 1.6,
                      "startSpeed": 6.5, "startSize": 0.28, "startColor": colour, "gravityModifier": 0.55,
                      "spread": 0.45, "randomSeed": k + 1}, court.THINNED])
                  for k, (side, x, tilt, colour) in enumerate((("Left", -5, -22, "#FFD23A"),
                                                              ("Right", 5, 22, "#4FC3F7")))])
    # The close view frames the two figures in the middle of the view, room above their heads for the
    # card's texts and below their feet for its button.
    stage_eye, stage_close, stage_at = [0, 6, -30], [0, 5, -24], [0, 4.4, 0]
    scene = obj("Team Match End Scene", components=[{
        "type": "TeamMatchEndScene", "cameraView": "Stage/Team Match End Scene/Camera View",
        "cameraView2": "Stage/Team Match End Scene/Camera View 2", "leftPlayerTrans": "Stage/Team Match End Scene/Left Player",
        "rightPlayerTrans": "Stage/Team Match End Scene/Right Player", "fireworksGO": "Stage/Team Match End Scene/Fireworks"}],
        children=[obj("Camera View", stage_eye, rotation=look(stage_eye, stage_at)),
                  obj("Camera View 2", stage_close, rotation=look(stage_close, stage_at)),
                  obj("Left Player", [-3.5, 0, 0], rotation=[0, 180, 0]),
                  obj("Right Player", [3.5, 0, 0], rotation=[0, 180, 0]),
                  obj("Fireworks", [0, 12, 4], active=False, components=[
                      {"type": "ParticleSystem", "materials": ["materials/court/Flames.json"], "emissionRate": 60,
                       "startLifetime": 1.2, "startSpeed": 12, "startSize": 0.8, "spread": 60, "maxParticles": 200,
                       "loop": True}, court.THINNED])])
    # The screens stand on the interface camera's plane, behind the HUD; the stage stands on the near apron.
    screens = on_interface_layer(obj("Screens", [0, INTERFACE_Y, 2], children=[prematch, card]))
    write("templates/TeamMatchUI.json", obj("TeamMatchUI", children=[screens, obj("Stage", [0, 0, -40], children=[scene])]))


def map_button(name, position, text, target, message, mat, size=(5, 1.4), text_size=0.7):
    """A button of the pre-match screen with its label, the label unstretched by the button's size."""
    w, h = size
    return obj(name, position, scale=[w, h, 1], components=[
        {"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "materials": [mat]},
        {"type": "BoxCollider", "size": [1, 1, 0.2]},
        {"type": "UIButton", "target": target, "messageName": message, "colors": button_colours(MAP_BUTTON)}],
        children=[obj("Label", [0, 0, -0.05], scale=[round(1.0 / w, 3), round(1.0 / h, 3), 1], components=[
            {"type": "MeshFilter"}, {"type": "MeshRenderer"},
            {"type": "TextMesh", "text": text, "characterSize": text_size, "anchor": "MiddleCenter",
             "color": "#0E1A2B"}])])


def on_interface_layer(o):
    """The object and its subtree on the layer the interface camera draws."""
    o["layer"] = LAYER_UI
    for child in o.get("children", []):
        on_interface_layer(child)
    return o


# ---------------------------------------------------------------- court dressings
def shade(hex_colour, factor, toward=(0, 0, 0)):
    """The colour moved factor of the way toward another colour, as #RRGGBB."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c + (t - c) * factor) for c, t in zip((r, g, b), toward)]
    return "#%02X%02X%02X" % tuple(mix)


def dressings():
    catalogue = json.load(open(os.path.join(ROOT, "templates/CharacterManager.json")))
    teams = next(c for c in catalogue["components"] if c["type"] == "CharacterManager")["teams"]
    wood = "#C8955A"
    for team in teams:
        # Court-1000 keeps the wood and paint make_court.py gives it; the others take the team's colours.
        if team["id"] == 1000:
            continue
        floor = shade(wood, 0.18, tuple(int(team["color"][i:i + 2], 16) for i in (1, 3, 5)))
        court.dressing(team["id"], floor, team["color"])


def main():
    vs_screen()
    team_match_ui()
    dressings()


if __name__ == "__main__":
    main()
