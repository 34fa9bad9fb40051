#!/usr/bin/env python3
"""Writes the menus' content: the store (frame, the four tabs, unlock panels, attribute panel, stand), the
two dialogs with their manager, the reward window and its reward templates, the level screen, the
title scene "Hangar" (built on "Court Base" and the first dressing, so run tools/make_court.py
first), and their materials.

The store sits on the interface camera's plane (the HUD rig's height) so the interface camera of
templates/HUD.json shows it; its buttons are on the interface layer.

Run from the repository root: python3 tools/make_menus.py
"""
import copy
import json
import math
import os

# The HUD tool writes content the same way: share its writers.
from make_hud import ROOT, THINNED, button_colours, caption_colour, obj, ref, write
# The store's art (tools/make_store_art.py): the tile card, the shoe silhouette, the lock icon.
from make_store_art import (COIN_TEX, LOCK_TEX, SCRATCH_TEX, SHOE_FRONT_TILE, SHOE_TILE, SPARKLE, TILE_FACE, button_material,
                            star_tex)
# The medal behind a high-score row's star and the board's page dots (tools/make_screen_art.py).
from make_screen_art import BADGE_MAT, PAGE_DOTS_MAT

LAYER_UI = 5
LAYER_BUTTONS = 30  # buttons in the court, picked through the main camera
UI_Y = 500.0           # the interface camera's rig height (tools/make_hud.py)
TEXT = "MiddleCenter"
TILES = 9
BALL_TILE_SCALE = 0.6  # a ball tile's own scale (see balls_tab)
# Dialogs stand 2.5 in front of the interface camera (which templates/HUD.json puts at (0, UI_Y,
# -10)): nearer than every menu, store tile and HUD panel, so they draw over them, and behind the
# fades and wipes (1 in front), which cover everything.
DIALOG_FROM_CAMERA = (0, 0, 2.5)
# A UIButton's colours replace its material's colour: a plain dark button keeps its own, darker
# while pressed, faded while it takes no input. (Buttons with a picture take the white default.)
DARK_BUTTON = ["#0E1A2BD8", "#070D16D8", "#0E1A2B80"]


# The colour of each plain (untextured) material written here, by path.
PLAIN_COLOURS = {}


def material(name, color, queue=3000, texture=None):
    properties = {"_Color": color}
    if texture:
        properties["_MainTex"] = texture
    else:
        PLAIN_COLOURS["materials/menus/%s.json" % name] = color
    write("materials/menus/%s.json" % name,
          {"shader": "Unlit/Transparent", "renderQueue": queue, "properties": properties})
    return "materials/menus/%s.json" % name


def text_material(name, color):
    """A text colour for labels: the glyphs come from the atlas of the font the label draws with."""
    write("materials/menus/%s.json" % name,
          {"shader": "GUI/Text Shader", "renderQueue": 3000, "properties": {"_Color": color}})
    return "materials/menus/%s.json" % name


def level_bar_material(name, color):
    """The level bar's fill: the mask's horizontal offset runs from 0.49 (empty) to 0 (full), as
    the dunk meter's does (the mask of tools/make_players.py covers the left half, read at half scale)."""
    write("materials/menus/%s.json" % name, {
        "shader": "Unlit/Alpha Mask", "renderQueue": 3001,
        "properties": {"_MainColor": color, "_AlphaTex": "textures/controls/meter-mask.png"},
        "scales": {"_AlphaTex": [0.5, 1]}})
    return "materials/menus/%s.json" % name


def quad(name, mat, position=(0, 0, 0), scale=(1, 1, 1), extra=None, children=None, hidden=False):
    renderer = {"type": "MeshRenderer", "materials": [mat]}
    if hidden:
        renderer["enabled"] = False
    comps = [{"type": "MeshFilter", "mesh": "Quad"}, renderer]
    return obj(name, position, scale, comps + (extra or []), children, layer=LAYER_UI)


def label(name, size, position=(0, 0, -0.05), text="", color="#FFFFFF", hidden=False):
    renderer = {"type": "MeshRenderer", "enabled": False} if hidden else {"type": "MeshRenderer"}
    return obj(name, position, layer=LAYER_UI, components=[
        {"type": "MeshFilter"}, renderer,
        {"type": "TextMesh", "characterSize": size, "anchor": TEXT, "alignment": "Center", "text": text,
         "color": color}])


def button(name, mat, position, scale, target, message, kind="UIButton", text=None, extra=None, colors=None):
    # A plain button keeps its own colour; one with a picture takes the white default.
    own = PLAIN_COLOURS.get(mat)
    if not colors:
        colors = button_colours(own) if own else ["#FFFFFF", "#808080", "#606060"]
    b = {"type": kind, "target": target, "messageName": message, "colors": colors}
    caption = caption_colour(own) if own else "#FFFFFF"
    children = None
    if text:
        # The caption undoes the button's own scale, so its letters keep their shape on a wide button.
        caption_label = label("Label", 0.12, (0, 0, -0.05), text, color=caption)
        caption_label["scale"] = [round(1.0 / scale[0], 4), round(1.0 / scale[1], 4), 1]
        children = [caption_label]
    return quad(name, mat, position, scale, [{"type": "BoxCollider", "size": [1, 1, 0.2]}, b] + (extra or []),
                children)


def materials():
    return {
        "panel": material("Panel", "#0E1A2BD8"),
        "tile": material("Tile", "#FFFFFF"),
        "button": material("Button", "#F2A007"),
        "toggle": material("Toggle", "#FFFFFF"),
        "lock": material("Lock", "#C8CCD4", texture=LOCK_TEX),
        "goldLock": material("GoldLock", "#F2C230", texture=LOCK_TEX),
        "coin": material("Coin", "#FFFFFF", texture=COIN_TEX),
        # The star pictures carry their own colours (tools/make_store_art.py).
        "star": material("Star", "#FFFFFF", texture=star_tex("Star")),
        "halfStar": material("HalfStar", "#FFFFFF", texture=star_tex("HalfStar")),
        "noStar": material("NoStar", "#FFFFFF", texture=star_tex("NoStar")),
        "blueStar": material("BlueStar", "#FFFFFF", texture=star_tex("BlueStar")),
        "blueHalfStar": material("BlueHalfStar", "#FFFFFF", texture=star_tex("BlueHalfStar")),
        "completedBlueStar": material("CompletedBlueStar", "#FFFFFF", texture=star_tex("CompletedBlueStar")),
        "coating": material("Coating", "#FFFFFF", texture=SCRATCH_TEX),
        "bar": level_bar_material("LevelBar", "#4FC3F7"),
        "bar glow": level_bar_material("LevelBarGlow", "#4FC3F760"),
        "bar track": material("LevelBarTrack", "#24344C"),
    }


# Store (buttons whose target is "." send to the store frame, the template's root) -----------------------------------------------------------------------------------------

def team_tile(m, k):
    """Tile k of the teams tab (row-major 3 x 3, named so that name order is list order)."""
    x, y = grid(k)
    path = "Teams/Tile %d" % (k + 1)
    return quad("Tile %d" % (k + 1), TILE_FACE, (x, y, 0), (1.4, 1.4, 1), [
        {"type": "BoxCollider", "size": [1, 1, 0.2]},
        {"type": "UIButton", "target": "Teams", "messageName": "ItemPressed", "colors": ["#808080", "#808080"]},
        {"type": "FloatingTeam", "lockTransform": path + "/Lock", "logoTransform": path + "/Logo"}],
        children=[quad("Logo", m["tile"], (0, 0, -0.02), (0.86, 0.86, 1)), lock(m)])


def lock(m):
    """The lock icon in the tile's lower right corner; the tabs pick its plain or gold material."""
    return quad("Lock", m["lock"], (0.33, -0.33, -0.04), (0.3, 0.3, 1))


def grid(k):
    return -6.0 + (k % 3) * 1.6, 2.0 - (k // 3) * 1.6


def tile_button(tab):
    return [{"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "UIButton", "target": tab, "messageName": "ItemPressed", "colors": ["#FFFFFF", "#808080"]}]


def shoes_tab(m):
    tiles = []
    for k in range(TILES):
        x, y = grid(k)
        path = "Shoes/Group/Tile %d" % (k + 1)
        # A sneaker seen from the side crossed with the same one seen from its toe, both coloured by
        # the pair's own texture, so a pair turning about its upright axis shows at every angle. The
        # quads' centres stay on the axis, in front of the card: transparent quads are drawn far to
        # near by their centres' distance from the camera, so a centre that swung behind the card
        # would put the pair under it.
        shoe = [quad("Shoe", SHOE_TILE, scale=(0.9, 0.9, 1)),
                dict(quad("Shoe Front", SHOE_FRONT_TILE, scale=(0.9, 0.9, 1)), rotation=[0, 90, 0])]
        tiles.append(quad("Tile %d" % (k + 1), TILE_FACE, (x, y, 0), (1.4, 1.4, 1), tile_button("Shoes") + [
            {"type": "FloatingShoe", "lockTransform": path + "/Lock", "shoesTransform": path + "/Shoes"}],
            children=[obj("Shoes", (0, 0.04, -0.03), children=shoe), lock(m)]))
    return obj("Shoes", components=[{"type": "ShoesScreen", "shoesGroupTransform": "Shoes/Group",
                                     "defaultScreen": ref("Shoes/Owned", "UIButton")}],
               children=[obj("Group", children=tiles), owned(m, "Shoes")])


def owned(m, tab):
    return button("Owned", m["panel"], (-4.4, -3.4, 0), (2.4, 0.6, 1), tab, "DefaultPressed", text="OWNED",
                  colors=DARK_BUTTON)


def balls_tab(m):
    tiles = []
    for k in range(TILES):
        x, y = grid(k)
        path = "Balls/Group/Tile %d" % (k + 1)
        # The tab parents each tile's ball to the tile at 1.4 times the ball's own size, so the tile
        # object is scaled down to hold a ball of about 0.9 units; its card and lock are children
        # scaled back up, the lock in front of the ball.
        s, size = BALL_TILE_SCALE, 1.4 / BALL_TILE_SCALE
        tiles.append(obj("Tile %d" % (k + 1), (x, y, 0), (s, s, s), [
            {"type": "BoxCollider", "size": [size, size, 0.2]},
            # No press tint: a button tints its whole subtree, and a ball drawn in its material's
            # colour would turn grey, then white.
            {"type": "UIButton", "target": "Balls", "messageName": "ItemPressed"},
            {"type": "FloatingBall", "lockTransform": path + "/Lock"}], children=[
            quad("Face", TILE_FACE, (0, 0, 0.6 / s), (size, size, 1)),
            quad("Lock", m["lock"], (0.33 * size, -0.33 * size, -0.7 / s), (0.3 * size, 0.3 * size, 1))],
            layer=LAYER_UI))
    return obj("Balls", components=[{"type": "BallsScreen", "ballsGroupTransform": "Balls/Group",
                                     "defaultScreen": ref("Balls/Owned", "UIButton")}],
               children=[obj("Group", children=tiles), owned(m, "Balls")])


def dunks_tab(m):
    tiles = []
    for k in range(TILES):
        x, y = grid(k)
        tiles.append(quad("Tile %d" % (k + 1), TILE_FACE, (x, y, 0), (1.4, 1.4, 1), tile_button("Dunks") + [
            {"type": "FloatingItem"}],
            children=[quad("Logo", m["tile"], (0, 0, -0.02), (0.86, 0.86, 1)), lock(m)]))
    return obj("Dunks", components=[{"type": "DunkScreen", "dunkGroupTransform": "Dunks/Group",
                                     "fireParticlesTransform": "Dunks/Flames", "dunkLogoTransform": "Dunks/Big Logo",
                                     "dunkName": ref("Dunks/Dunk Name", "TextMesh")}],
               children=[obj("Group", children=tiles), quad("Big Logo", m["tile"], (2.5, 0.5, 0), (3, 3, 1)),
                         obj("Flames", (2.5, -1.6, 0.05), scale=[21, 32, 32]),
                         label("Dunk Name", 0.2, (2.5, -1.6, -0.05))])


def unlock_panel(m, name, kind):
    comps = {"type": kind, "unlockButton": ref(name + "/Unlock Button", "UIButton"),
             "costTransform": name + "/Cost", "requiresTransform": name + "/Requires",
             "costText": ref(name + "/Cost/Cost Text", "TextMesh"),
             "requiresText": ref(name + "/Requires/Requires Text", "TextMesh")}
    return obj(name, (-4.4, -3.4, 0), components=[comps], children=[
        obj("Cost", children=[quad("Coin", m["coin"], (-1.4, 0, 0), (0.4, 0.4, 1)),
                              label("Cost Text", 0.14, (-0.5, 0, -0.05))]),
        obj("Requires", children=[label("Requires Text", 0.14, (-0.8, 0, -0.05))]),
        button("Unlock Button", button_material("Unlock"), (1.2, 0, 0), (1.4, 0.6, 1), ".", "BuyPressed")])


def attribute_panel(m):
    rows = []
    for k, name in enumerate(["2PT", "3PT", "DUNK", "STEAL", "SPEED"]):
        stars = [quad("Star %d" % d, m["noStar"], (0.2 + d * 0.45, 0, 0), (0.38, 0.38, 1)) for d in range(5)]
        rows.append(obj("Row %d" % k, (0, 1.1 - k * 0.55, 0), children=[label("Name", 0.1, (-0.8, 0, -0.05), name)]
                        + stars))
    return obj("Attributes", (4.6, 0.75, 0), components=[{
        "type": "AttributeScreen",
        "starMaterial": m["star"], "halfStarMaterial": m["halfStar"], "noStarMaterial": m["noStar"],
        "blueStarMat": m["blueStar"], "blueHalfStarMat": m["blueHalfStar"],
        "completedBlueStarMat": m["completedBlueStar"],
        "attributeTransforms": ["Attributes/Row %d" % k for k in range(5)],
        "nameText": ref("Attributes/Player Name", "TextMesh")}],
        # The name stands left of the info button, clear of the coin counter above the star rows.
        children=[label("Player Name", 0.14, (-2.7, 1.8, -0.05)),
                  # Collapses and expands the rows.
                  button("Info", m["button"], (-1.3, 1.8, 0), (0.9, 0.45, 1), "Attributes", "InfoPressed",
                         text="INFO")] + rows)


# The store is laid out for a 16:9 window and shrinks on narrower ones (UIScaler on its root); the
# header keeps its distance from the top of the screen (so it stays above the coin counter) and
# shrinks with the rest.
STORE_HEADER_Y = 4.2


def store(m):
    header = obj("Header", (0, STORE_HEADER_Y, 0), components=[{"type": "Header"}, {
        "type": "UIAnchor", "anchorSide": "ScreenTop", "locked": True, "offset": round(5.0 - STORE_HEADER_Y, 3)}],
        children=[
        # Transparent quads draw far to near by their centres' distance from the camera: the plate
        # sits far enough behind that the arrow buttons at its ends still count as nearer.
        quad("Plate", m["panel"], (0, 0, 0.4), (6, 0.9, 1)),
        label("Header Text", 0.2, text="TEAMS"),
        button("Previous Category", button_material("ArrowLeft"), (-2.6, 0, 0), (0.6, 0.6, 1), ".",
               "PreviousCategoryPressed"),
        button("Next Category", button_material("ArrowRight"), (2.6, 0, 0), (0.6, 0.6, 1), ".",
               "NextCategoryPressed"),
        quad("Big Heads", m["button"], (5.6, 0, 0), (1.8, 0.6, 1), [
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "UIToggleButton", "target": ".", "messageName": "ToggleBigHeadsPressed"}],
            children=[dict(label("Big Heads Text", 0.12, (0, 0, -0.05), "BIG HEADS OFF", color="#0E1A2B"),
                           scale=[round(1 / 1.8, 4), round(1 / 0.6, 4), 1])])])
    # The page row stands on a plate of its own: its white label reads whatever of the court (at
    # 4:3 and 5:4 the backboard) stands behind it.
    subheader = obj("Subheader", (-4.4, 3.35, 0), components=[{"type": "UIScreen"}], children=[
        quad("Plate", m["panel"], (0, 0, 0.4), (4, 0.7, 1)),
        label("Subheader Text", 0.14),
        button("Previous Page", button_material("ArrowLeft"), (-1.6, 0, 0), (0.5, 0.5, 1), ".",
               "PreviousGroupPressed"),
        button("Next Page", button_material("ArrowRight"), (1.6, 0, 0), (0.5, 0.5, 1), ".",
               "NextGroupPressed")])
    # The switch button trades the stand player for its teammate (the team's other character).
    switch = button("Switch", m["button"], (0, -3.4, 0), (2.6, 0.6, 1), "Teams", "SwitchPressed",
                    text="SWITCH PLAYER")
    teams = obj("Teams", components=[{"type": "TeamsScreen", "switchButton": ref("Teams/Switch", "UIButton"),
                                      "infoButton": ref("Attributes/Info", "UIButton")}],
                children=[team_tile(m, k) for k in range(TILES)] + [switch])
    tabs = [teams, shoes_tab(m), balls_tab(m), dunks_tab(m)]
    board = {"type": "Playerboard",
             "teamsScreen": ref("Teams", "TeamsScreen"), "shoesScreen": ref("Shoes", "ShoesScreen"),
             "ballsScreen": ref("Balls", "BallsScreen"), "dunkScreen": ref("Dunks", "DunkScreen"),
             "header": ref("Header", "Header"), "subheader": ref("Subheader", "UIScreen"),
             "headerText": ref("Header/Header Text", "TextMesh"),
             "subheaderText": ref("Subheader/Subheader Text", "TextMesh"),
             "bigHeadsButton": ref("Header/Big Heads", "UIToggleButton"),
             "bigHeadsText": ref("Header/Big Heads/Big Heads Text", "TextMesh"),
             "storeClip": "sounds/store.wav"}
    root = obj("Store", (0, UI_Y, 2), components=[board, {"type": "UIScaler"}], children=[
        header, subheader] + tabs + [unlock_panel(m, "Unlock Panel", "UnlockScreen"),
                                     unlock_panel(m, "Unlock Dunk Panel", "UnlockDunkScreen"),
                                     attribute_panel(m),
                                     obj("Stand", components=[{"type": "StoreManager", "lockMat": m["lock"],
                                                               "goldLockMat": m["goldLock"]}])])
    write("templates/Store.json", root)


# Dialogs ---------------------------------------------------------------------------------------

def dialog(m, name, buttons):
    texts = ["Panel/%s/Label" % b for b in buttons]
    # The plate sits far enough behind its buttons that they count as nearer to the camera (the
    # far-to-near order of transparent quads goes by their centres' distance).
    kids = [quad("Plate", m["panel"], (0, 0, 0.5), (7, 4, 1)),
            label("Title", 0.2, (0, 1.4, -0.05)), label("Body", 0.12, (0, 0.3, -0.05))]
    for k, b in enumerate(buttons):
        x = 0 if len(buttons) == 1 else (-1.6 if k == 0 else 1.6)
        # The caption undoes the button's scale: under the wide button it would stretch past its edges.
        caption = label("Label", 0.12, (0, 0, -0.05), color=caption_colour(PLAIN_COLOURS[m["button"]]))
        caption["scale"] = [round(1 / 2.2, 4), round(1 / 0.7, 4), 1]
        kids.append(quad(b, m["button"], (x, -1.2, -0.02), (2.2, 0.7, 1), [
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "DialogButton", "text": "Panel/%s/Label" % b}],
            children=[caption]))
    # The manager places a dialog at its template's position from the interface camera, and the
    # dialog turns itself half a turn about y when shown: the panel is turned back so it faces
    # the camera the way it is written here.
    return obj(name, DIALOG_FROM_CAMERA, components=[{
        "type": "Dialog", "titleText": ref("Panel/Title", "TextMesh"), "bodyText": ref("Panel/Body", "TextMesh"),
        "buttonText": [ref(t, "TextMesh") for t in texts], "dialogTransform": "Panel",
        "slideInCurve": [[0, 0], [1, 1]]}], children=[obj("Panel", rotation=[0, 180, 0], children=kids)])


def dialogs(m):
    write("templates/OneButtonDialog.json", dialog(m, "One Button Dialog", ["Button 1"]))
    write("templates/TwoButtonDialog.json", dialog(m, "Two Button Dialog", ["Button 1", "Cancel Button"]))
    write("templates/DialogManager.json", obj("DialogManager", components=[{
        "type": "DialogManager",
        "oneButtonDialogPrefab": {"template": "OneButtonDialog", "component": "Dialog"},
        "twoButtonDialogPrefab": {"template": "TwoButtonDialog", "component": "Dialog"}}]))


# Reward window and level screen -----------------------------------------------------------------

def face_the_camera(child):
    """A reward turns itself by Euler (90, 180, 0) when it is set (a half turn, its own inverse):
    each part carries the same turn, its position turned too, so it faces the camera after that."""
    child = copy.deepcopy(child)
    x, y, z = child.get("position", [0, 0, 0])
    child["position"] = [round(-x, 4), round(-z, 4), round(-y, 4)]
    child["rotation"] = [90, 180, 0]
    return child


def reward_template(m, name, kind, children=None, extra=None):
    comp = {"type": "ScratchReward", "rewardType": kind}
    comp.update(extra or {})
    children = [face_the_camera(c) for c in children] if children else None
    write("templates/%s.json" % name, obj(name, components=[comp], children=children))
    return {"template": name, "component": "ScratchReward"}


# A card is 1.8 units wide with its coating vertices 0.18 apart: a fingertip of a sixth of the card
# (a little under two vertex rows each side) clears a band of three rows per stroke, so three strokes
# across a card scratch it off. The squared radius is the card's brush size.
SCRATCH_BRUSH_RADIUS = 0.3


def shoe_reward():
    """The pair as the store's shoe tiles draw it (the silhouette coloured by the pair's texture), in
    the card's middle just behind its coating. The reward places itself at (-0.1, 0.45, -0.8) turned by
    Euler (101, 180, 0), a half turn and so its own inverse: "shoes" carries the same turn and the
    offset back through it."""
    a = math.radians(101)
    x, y, z = 0.1, -0.45, 0.8 + SLOT_REWARD_Z  # from the reward's place back to the slot's middle
    y, z = y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)
    shoes = obj("shoes", [-x, y, -z], [1, 1, 1], children=[quad("Object", SHOE_TILE, scale=(1.3, 1.3, 1))],
                rotation=[101, 180, 0])
    write("templates/ShoeReward.json", obj("ShoeReward", components=[{"type": "ScratchReward", "rewardType": "Shoes"}],
                                           children=[shoes]))
    return {"template": "ShoeReward", "component": "ScratchReward"}


# Rewards stand just behind their card's coating (at -0.1 in the slot), the card's back further in.
SLOT_REWARD_Z = 0.02
CARD_BACK_Z = 0.06


def reward_screen(m):
    """The scratch-off window: three cards over their reward slots and the continue button."""
    coin = [quad("Coin", m["coin"], (0, 0, 0.02), (0.6, 0.6, 1)), label("Amount", 0.14, (0, -0.5, -0.05))]
    templates = {
        "coinReward": reward_template(m, "CoinReward", "Coins", coin, {"text": ref("Amount", "TextMesh")}),
        "coinRewardHigh": reward_template(m, "CoinRewardHigh", "Coins", coin, {"text": ref("Amount", "TextMesh")}),
        "teamReward": reward_template(m, "TeamReward", "Team", [quad("Quad", m["tile"], scale=(0.8, 0.8, 1))]),
        "dunkReward": reward_template(m, "DunkReward", "Dunk", [quad("Quad", m["tile"], scale=(0.8, 0.8, 1))]),
        "ballReward": reward_template(m, "BallReward", "Ball"),
        "shoeReward": shoe_reward(),
    }
    cards, slots = [], []
    for k in range(3):
        x = -2.4 + 2.4 * k
        cards.append(obj("Card %d" % (k + 1), (x, 0, -0.1), rotation=[-90, 0, 0], scale=[0.18, 0.18, 0.18],
                         layer=LAYER_UI, components=[
            {"type": "MeshFilter", "mesh": "Plane"}, {"type": "MeshRenderer", "materials": [m["coating"]]},
            {"type": "BoxCollider", "size": [10.4, 0.01, 10.4]},
            {"type": "AudioSource", "clip": "sounds/scratch.wav", "loop": True, "playOnAwake": False},
            {"type": "ScratchOffItem", "meshFilter": ref("Window/Card %d" % (k + 1), "MeshFilter"),
             "brushSize": SCRATCH_BRUSH_RADIUS ** 2}]))
        slots.append(obj("Slot %d" % (k + 1), (x, 0, 0)))
        # The card's face under its coating: a scratched card shows its reward on it, not the court.
        slots.append(quad("Card Back %d" % (k + 1), TILE_FACE, (x, 0, CARD_BACK_Z), (1.8, 1.8, 1)))
    window = obj("Window", children=[quad("Plate", m["panel"], (0, 0, 0.1), (8, 4.5, 1)),
                                     label("Title", 0.2, (0, 1.8, -0.05), "SCRATCH A CARD!")] + slots + cards + [
        button("Continue", m["button"], (0, -1.8, -0.1), (2, 0.6, 1), ".", "ContinuePressed", text="CONTINUE")])
    comp = {"type": "RewardScreen", "continueButton": ref("Window/Continue", "UIButton"),
            "presentWinningsClip": "sounds/coin.wav",
            "scratchOffItems": [ref("Window/Card %d" % (k + 1), "ScratchOffItem") for k in range(3)],
            "rewardTransforms": ["Window/Slot %d" % (k + 1) for k in range(3)],
            "windowTransform": "Window", "slideInCurve": [[0, 0], [1, 1]],
            "inputBlocker": ref("Blocker", "BoxCollider")}
    comp.update(templates)
    write("templates/RewardScreen.json", obj("RewardScreen", (0, UI_Y, 0.5), components=[comp], children=[
        obj("Blocker", (0, 0, 0.5), layer=2, components=[{"type": "BoxCollider", "size": [40, 20, 0.1]}]), window]))


def leveling_screen(m):
    write("templates/LevelingScreen.json", obj("LevelingScreen", (0, UI_Y, 0.8), components=[
        {"type": "LevelingScreen", "continueButton": ref("Continue", "UIButton"),
         "headerText": ref("Header", "TextMesh"), "levelText": ref("Level", "TextMesh"),
         "headerBar": "Bar", "headerBarBlurred": "Bar Blurred",
         "challengeCompleted": {"clip": "sounds/swish.wav", "volume": 1},
         "completedParticles": [ref("Completed Particles/" + name, "ParticleSystem") for name, _, _, _ in SPARKS]},
        {"type": "AudioSource", "clip": "sounds/tick.wav", "loop": True, "playOnAwake": False}], children=[
        quad("Plate", m["panel"], (0, 0, 0.1), (7, 3, 1)),
        label("Header", 0.2, (0, 1, -0.05), "LEVEL PROGRESS"), label("Level", 0.16, (0, 0.4, -0.05), "LEVEL 1"),
        quad("Track", m["bar track"], (0, -0.2, 0.04), (5.2, 0.5, 1)),
        quad("Bar", m["bar"], (0, -0.2, 0), (5, 0.4, 1)), quad("Bar Blurred", m["bar glow"], (0, -0.2, 0.02), (5.2, 0.5, 1)),
        button("Continue", m["button"], (0, -1, -0.1), (2, 0.6, 1), ".", "ContinuePressed", text="CONTINUE"),
        won_particles("Completed Particles")]))


def scoreboard(m):
    """The Hotspots high-score board, right of the results and of the title's Hotspots menu: the
    Local and Friends tabs, four rows (the latest local name editable), page arrows and dots, and the
    sign-in and platform-leaderboard buttons. Every renderer starts off; the board shows them."""
    rows = []
    for r in range(4):
        name = label("Name", 0.15, (-0.45, 0, -0.05), hidden=True)
        name["components"] += [{"type": "BoxCollider", "size": [2.2, 0.45, 0.2], "enabled": False},
                               {"type": "UIEditableText", "target": ".", "messageName": "ScoreNameEdited"}]
        rows.append(obj("Row %d" % (r + 1), (0, 0.9 - r * 0.65, 0), children=[
            quad("Icon", BADGE_MAT, (-1.6, 0, 0), (0.42, 0.42, 1), hidden=True),
            quad("Overlay", m["star"], (-1.6, 0, -0.02), (0.24, 0.24, 1), hidden=True),
            name, label("Score", 0.15, (1.35, 0, -0.05), hidden=True)]))
    # A tab is its caption: the board colours the chosen one white and the others grey.
    tabs = [obj(n, (-1.05 + 2.1 * k, 0, -0.05), layer=LAYER_UI, components=[
        {"type": "BoxCollider", "size": [1.9, 0.5, 0.2]},
        {"type": "UIButton", "target": ".", "messageName": msg, "colors": ["#FFFFFF", "#808080", "#606060"]}],
        children=[label("Label", 0.14, text=n.upper(), hidden=True)])
        for k, (n, msg) in enumerate([("Local", "Category1Pressed"), ("Friends", "Category2Pressed")])]
    tabs.append(obj("Unused"))
    native = button("Leaderboard", m["button"], (1.2, -2.0, -0.05), (1.6, 0.45, 1), "Leaderboard", "ButtonPressed",
                    text="ALL", extra=[{"type": "ShowGameCenterButton"}])
    others = [button("Sign In", m["button"], (0, 0, -0.05), (2.4, 0.5, 1), ".", "FacebookLoginPressed", text="SIGN IN"),
              native,
              button("Previous", m["button"], (-1.7, -2.0, -0.05), (0.5, 0.45, 1), ".", "PreviousPagePressed", text="<"),
              button("Next", m["button"], (-0.4, -2.0, -0.05), (0.5, 0.45, 1), ".", "NextPagePressed", text=">")]
    for b in others:
        b["components"][1]["enabled"] = False
        b["children"][0]["components"][1]["enabled"] = False
    # Right of the Hotspots results (end_game_screen): both whole on 16:9 and, scaled down, on 4:3.
    write("templates/Scoreboard.json", obj("Scoreboard", BOARD_AT, layer=LAYER_UI, components=[{
        "type": "Scoreboard",
        "scoreEntries": [{"score": ref("Row %d/Score" % r, "TextMesh"), "playerName": ref("Row %d/Name" % r, "TextMesh"),
                          "icon": ref("Row %d/Icon" % r, "MeshRenderer"),
                          "iconOverlay": ref("Row %d/Overlay" % r, "MeshRenderer"),
                          "editableText": ref("Row %d/Name" % r, "UIEditableText")} for r in range(1, 5)],
        "tabTransforms": ["Tabs/Local", "Tabs/Friends", "Tabs/Unused"], "pagesTransform": "Pages",
        "loadingRenderer": ref("Loading", "MeshRenderer"), "offlineRenderer": ref("Offline", "MeshRenderer"),
        "signInButton": ref("Sign In", "UIButton"), "showNativeLeaderboard": ref("Leaderboard", "UIButton"),
        "leftArrowButton": ref("Previous", "UIButton"), "rightArrowButton": ref("Next", "UIButton"),
        "slideInCurve": [[0, 0], [1, 1]],
        # The newest local score stands out in bold gold; the other rows keep the default face in white.
        "altFontMat": text_material("BoardTextLatest", "#FFC83D"),
        "altFont": "fonts/DejaVuSans-Bold.ttf"}, {"type": "UIScaler"}], children=[
        # Drawn before the rows' text, wherever the sort by distance would put it.
        quad("Plate", material("BoardPanel", "#0E1A2BD8", 2990), (0, 0, 0.1), (4.4, 5.2, 1), hidden=True),
        label("Title", 0.16, (0, 2.25, -0.05), "HIGH SCORES", hidden=True),
        obj("Tabs", (0, 1.65, 0), children=tabs)] + rows + [
        obj("Pages", (0.75, -2.0, 0), children=[quad("Dots", PAGE_DOTS_MAT, scale=(0.6, 0.15, 1), hidden=True)]),
        quad("Loading", m["tile"], (0, -0.3, 0), (0.4, 0.4, 1), hidden=True),
        quad("Offline", m["lock"], (0, -0.3, 0), (0.4, 0.4, 1), hidden=True)] + others))


def level_completed_dialog(m):
    """The mission-level dialog: a plate and its done button, hidden; nothing in the game opens it."""
    done = button("Done", m["button"], (0, -0.8, -0.05), (2.2, 0.6, 1), ".", "DonePressed", text="DONE")
    done["components"][1]["enabled"] = False
    done["children"][0]["components"][1]["enabled"] = False
    write("templates/MissionLevelCompletedUI.json", obj("Level Completed", (0, UI_Y, 0.65), components=[
        {"type": "MissionLevelCompletedUI"}], children=[quad("Plate", m["panel"], (0, 0, 0.1), (5, 3, 1), hidden=True),
                                                        done]))


# Screens of a game: pause, statistics, the end-of-game results and the missions card ----------------
# Written as templates: "Court Base" carries them at the root, the title scene puts the statistics
# and missions screens under "Menus". Their parts start hidden; the screens show them.

def hidden(name, size, position=(0, 0, -0.05), text=""):
    return label(name, size, position, text, hidden=True)


def pause_screen(m):
    names = [("Resume", "ResumeButtonPressed"), ("Retry", "RetryButtonPressed"), ("Stats", "StatsButtonPressed"),
             ("Quit", "QuitButtonPressed")]
    buttons = [button(n, m["button"], (0, 0.9 - k * 0.8, -0.05), (3, 0.6, 1), ".", msg, text=n.upper())
               for k, (n, msg) in enumerate(names)]
    write("templates/PauseScreen.json", obj("Pause", (0, UI_Y, 0.6), components=[{"type": "PauseScreen"}], children=[
        quad("Plate", m["panel"], (0, 0, 0.1), (5, 4.6, 1), hidden=True),
        hidden("Title", 0.22, (0, 1.8, -0.05), "PAUSED")] + buttons))


def stats_screen(m):
    # The lines keep a gap of a line's height above the buttons.
    lines = [hidden(n, 0.14, (0, 0.55 - k * 0.45, -0.05)) for k, n in enumerate(["Shots", "Shots 2", "Blocks", "Steals"])]
    subheader = obj("Subheader", (0, 1.3, 0), children=[
        hidden("Text", 0.16, (0, 0, -0.05), "ALL-TIME"),
        button("Previous", m["button"], (-2, 0, -0.05), (0.5, 0.5, 1), ".", "PreviousTypePressed", text="<"),
        button("Next", m["button"], (2, 0, -0.05), (0.5, 0.5, 1), ".", "NextTypePressed", text=">")])
    write("templates/StatsScreen.json", obj("Stats", (0, UI_Y, 0.4), components=[{
        "type": "StatsScreen", "shotsText": ref("Shots", "TextMesh"), "shots2Text": ref("Shots 2", "TextMesh"),
        "blocksText": ref("Blocks", "TextMesh"), "stealsText": ref("Steals", "TextMesh"),
        "subheaderText": ref("Subheader/Text", "TextMesh"), "resetButton": ref("Reset", "UIButton"),
        "subheaderArrows": [ref("Subheader/Previous", "UIButton"), ref("Subheader/Next", "UIButton")]}],
        children=[quad("Plate", m["panel"], (0, 0, 0.1), (7, 4.4, 1), hidden=True),
                  hidden("Title", 0.2, (0, 1.85, -0.05), "STATISTICS"), subheader] + lines + [
                  button("Reset", m["button"], (-1.4, -1.6, -0.05), (2, 0.6, 1), ".", "ResetPressed", text="RESET"),
                  button("Done", m["button"], (1.4, -1.6, -0.05), (2, 0.6, 1), ".", "DonePressed", text="DONE")]))


def coins_earned(m):
    return obj("Coins Earned", (0, -0.6, 0), children=[quad("Coin", m["coin"], (-0.6, 0, 0), (0.4, 0.4, 1)),
                                                      hidden("Item", 0.16, (0.2, 0, -0.05), "0")])


# The Hotspots results stand left of centre and the high-score board right of it, a gap between
# them; both roots shrink on screens narrower than 3:2 (UIScaler), so the pair fits 4:3 too.
RESULTS_AT = (-2.2, -0.5, 0)    # the Hotspots panel in the end screen: below the coin counter
RESULTS_SIZE = (7.2, 5)
BOARD_AT = (4.1, UI_Y - 0.3, 0.9)


def end_game_screen(m):
    arcade = screen("Arcade", (0, 0, 0), [
        quad("Plate", m["panel"], (0, 0, 0.2), (9, 5, 1)),
        obj("Score", (0, 0.9, 0), children=[hidden("Left Score", 0.3, (-1.6, 0, -0.05), "0"),
                                            hidden("Right Score", 0.3, (1.6, 0, -0.05), "0")]),
        quad("Left Logo", m["tile"], (-3.4, 0.9, 0), (1.2, 1.2, 1)), quad("Right Logo", m["tile"], (3.4, 0.9, 0), (1.2, 1.2, 1)),
        hidden("Result Text", 0.24, (0, 1.9, -0.05), "YOU WON!"), coins_earned(m),
        button("Continue", m["button"], (0, -1.8, -0.05), (2.4, 0.6, 1), ".", "ContinueButtonPressed",
               text="CONTINUE")])
    challenges = screen("Challenges", RESULTS_AT, [
        quad("Plate", m["panel"], (0, 0, 0.2), RESULTS_SIZE + (1,)),
        obj("Score", (0, 0.9, 0), children=[hidden("Score Text", 0.3, (0, 0, -0.05), "0")]), coins_earned(m),
        button("Replay", m["button"], (-2.3, -1.8, -0.05), (2.0, 0.6, 1), ".", "ReplayButtonPressed", text="REPLAY"),
        button("Stats", m["button"], (0, -1.8, -0.05), (2.0, 0.6, 1), ".", "StatsButtonPressed", text="STATS"),
        button("Quit", m["button"], (2.3, -1.8, -0.05), (2.0, 0.6, 1), ".", "QuitButtonPressed", text="QUIT")])
    side = lambda name, x: obj(name, (x, 0, 0), children=[hidden("Score Text", 0.26, (0, 0, -0.05), "0 pts"),
                                                        hidden("Name", 0.14, (0, -0.5, -0.05))])
    # The online results hide the shared backdrop: their own plate keeps the white texts off the floor.
    online = screen("Online", (0, 0, 0), [
        quad("Plate", m["panel"], (0, 0.1, 0.2), (9, 5, 1)),
        obj("Header", (0, 0.9, 0), children=[side("Left Score", -2.2), side("Right Score", 2.2),
                                             hidden("Header Text", 0.24, (0, 1, -0.05))]),
        button("Rematch", m["button"], (-2.6, -1.8, -0.05), (2.4, 0.6, 1), ".", "ReplayButtonPressed",
               text="REMATCH"),
        button("New Opponent", m["button"], (0, -1.8, -0.05), (2.4, 0.6, 1), ".", "NewOpponentButtonPressed",
               text="NEW OPPONENT"),
        button("Quit", m["button"], (2.6, -1.8, -0.05), (2.2, 0.6, 1), ".", "QuitButtonPressed", text="QUIT"),
        button("Watch Replay", m["button"], (0, -1.0, -0.05), (2.4, 0.5, 1), ".", "WatchReplayPressed",
               text="REPLAY")])
    # The high-score burst rises from the Hotspots panel's corners.
    burst = won_particles()
    burst["position"] = [RESULTS_AT[0], RESULTS_AT[1], -0.3]
    write("templates/EndGameScreen.json", obj("End Game", (0, UI_Y, 1.2), components=[{
        "type": "EndGameScreen", "challengesTransform": "Challenges", "arcadeTransform": "Arcade",
        "hotspotsOnlineTransform": "Online", "backgroundTransform": "Background",
        "leftTeamIcon": ref("Arcade/Left Logo", "MeshRenderer"), "rightTeamIcon": ref("Arcade/Right Logo", "MeshRenderer"),
        "headerTransform": "Online/Header", "headerText": ref("Online/Header/Header Text", "TextMesh"),
        "endScreenClip": "sounds/end-screen.wav",
        "rematchButton": ref("Online/Rematch", "UIButton"), "watchReplayButton": ref("Online/Watch Replay", "UIButton"),
        "rematchButtonText": ref("Online/Rematch/Label", "TextMesh"),
        "arcadeScreen": ref("Arcade", "UIScreen"), "challengesScreen": ref("Challenges", "UIScreen"),
        "hotspotsMultiplayerScreen": ref("Online", "UIScreen"),
        "wonParticles": [ref("Won Particles/" + name, "ParticleSystem") for name, _, _, _ in SPARKS]},
        {"type": "UIScaler"}], children=[
        # The backdrop dims the whole court (drawn first); each panel carries its own plate.
        quad("Background", material("ResultsDim", "#0E1A2B70", 2980), (0, 0, 0.3), (40, 14, 1), hidden=True),
        arcade, challenges, online, burst]))


# The new-high-score burst: sparkles thrown up from both lower corners and the middle, falling back.
SPARKS = [("Left", (-3.6, -2.2, 0), -22, "#FFD23A"), ("Right", (3.6, -2.2, 0), 22, "#4FC3F7"),
          ("Middle", (0, -2.4, 0), 0, "#FF6FB0")]


def won_particles(group="Won Particles"):
    """The sparkle burst of a new high score (and of a level-up): three systems named as in SPARKS."""
    systems = [obj(name, position, rotation=[0, 0, tilt], layer=LAYER_UI, components=[{
        "type": "ParticleSystem", "materials": [SPARKLE], "playOnAwake": False, "loop": False, "duration": 1.2,
        "emissionRate": 50, "maxParticles": 90, "startLifetime": 1.6, "startSpeed": 6.5, "startSize": 0.28,
        "startColor": colour, "gravityModifier": 0.55, "spread": 0.45, "randomSeed": k + 1}, THINNED])
        for k, (name, position, tilt, colour) in enumerate(SPARKS)]
    return obj(group, (0, 0, -0.3), children=systems)


def missions_screen(m):
    icons = [quad("Icon %d" % (k + 1), m["star"], (-0.8 + 0.8 * k, 0.3, 0), (0.5, 0.5, 1)) for k in range(3)]
    full = obj("Full", children=[hidden("Header", 0.2, (0, 1.5, -0.05), "NEXT CHALLENGE"),
                                 hidden("Level", 0.16, (0, 1, -0.05), "LEVEL 1:"),
                                 hidden("Description", 0.13, (0, -0.4, -0.05), "Score 250 points in Hotspots")] + icons + [
        button("Continue", m["button"], (0, -1.4, -0.05), (2.4, 0.6, 1), ".", "DonePressed", text="CONTINUE")])
    compact = obj("Compact", (0, 3.8, 0), children=[hidden("Description", 0.12, (0, 0, -0.05), "Score 250 points in Hotspots")])
    write("templates/MissionsScreen.json", obj("Missions", (0, UI_Y, 0.7), components=[{
        "type": "MissionsScreen", "fullTransform": "Full", "compactTransform": "Compact",
        "levelText": ref("Full/Level", "TextMesh"), "headerText": ref("Full/Header", "TextMesh"),
        "descriptionText": [ref("Full/Description", "TextMesh"), ref("Compact/Description", "TextMesh")],
        "levelIcons": [ref("Full/Icon %d" % (k + 1), "MeshRenderer") for k in range(3)],
        "sunburstTransform": "Sunburst", "backgroundTransform": "Background", "allCompletedTransform": "All Completed",
        "continueButton": ref("Full/Continue", "UIButton"),
        "levelIconTex": [star_tex("Star")] * 3, "finishedTex": star_tex("CompletedBlueStar")}], children=[
        quad("Background", m["panel"], (0, 0, 0.2), (6, 4, 1), hidden=True),
        quad("Sunburst", m["star"], (0, 1.5, 0.15), (2, 2, 1), hidden=True),
        obj("All Completed", children=[hidden("Text", 0.16, (0, 0, -0.05), "ALL CHALLENGES COMPLETE")]),
        full, compact]))


def game_screens(m):
    pause_screen(m)
    stats_screen(m)
    end_game_screen(m)
    missions_screen(m)
    scoreboard(m)
    level_completed_dialog(m)


# The title scene -------------------------------------------------------------------------------

# The title's menus are laid out for a 16:9 window (the interface camera sees ORTHO = 5 units up and
# down, so 5 x 16 / 9 to either side). Objects near a side edge carry a relative layout anchor at the
# same fraction of the width, so a narrower window (4:3) brings them in rather than cutting them off.
DESIGN_HALF_WIDTH = 5.0 * 16 / 9


def side_anchor(x):
    """A relative UIAnchor that puts an object at world x on a 16:9 window, on the same side and at
    the same fraction of the width on any other."""
    if x < 0:
        return {"type": "UIAnchor", "anchorSide": "ScreenLeft",
                "offset": round((DESIGN_HALF_WIDTH + x) / (2 * DESIGN_HALF_WIDTH) * 100, 3)}
    return {"type": "UIAnchor", "anchorSide": "ScreenRight",
            "offset": round((DESIGN_HALF_WIDTH - x) / (2 * DESIGN_HALF_WIDTH) * 100, 3)}


def anchored(o):
    """o with a side anchor at its own x."""
    o["components"].append(side_anchor(o["position"][0]))
    return o


def screen(name, position, children, kind="UIScreen", extra=None):
    comp = {"type": kind}
    comp.update(extra or {})
    return obj(name, position, components=[comp], children=children)


def menu_buttons(m, names, target="Title"):
    out = []
    for k, (text, message) in enumerate(names):
        out.append(button(text, m["button"], (0, 1.6 - k * 0.75, 0), (3.2, 0.6, 1), target, message, text=text.upper()))
    return out


def widgets(m):
    """The main menu's widget group: the rewarded-video box and its time-left label."""
    return anchored(obj("Widgets", (5.6, -3.2, 0), components=[{
        "type": "TitleWidgets", "rewardButton": ref("3D Menus/Widgets/Reward Box", "UIButton"),
        "rewardTimeLeft": ref("3D Menus/Widgets/Time Left", "TextMesh")}], children=[
        button("Reward Box", m["button"], (0, 0, 0), (2.6, 0.7, 1), "3D Menus/Widgets", "WatchVideoPressed",
               text="FREE REWARD"),
        label("Time Left", 0.12, (0, -0.6, -0.05))]))


# The store pages the link buttons open (this game's, and two other products of the maker).
STORE_PAGE = "https://play.google.com/store/apps/details?id="
LINKS = {"rateUs": STORE_PAGE + "com.qzv.courtside", "quennet": STORE_PAGE + "com.qzv.quennet",
         "marrowick": STORE_PAGE + "com.qzv.marrowick&hl=en"}


def link_buttons(m):
    """The more-games screen's store-page buttons: each sends "ButtonPressed" to its own link component."""
    out = []
    for k, (name, kind) in enumerate([("Rate Us", "RateUsButton"), ("Quennet", "GameLinkButton"),
                                      ("Marrowick", "MarrowickButton")]):
        b = button(name, m["button"], (-2.2 + k * 2.2, -0.4, 0), (2, 0.6, 1), "Menus/More Games/" + name,
                   "ButtonPressed", text=name.upper())
        b["components"].append({"type": kind})
        out.append(b)
    return out


def connecting_banner(m):
    """The online flow's searching and connecting banner, above the menus, hidden until the flow shows it."""
    return obj("Connecting UI", (0, UI_Y + 3.4, -0.5), components=[{
        "type": "ConnectingUI", "mainText": ref("Connecting UI/Text", "TextMesh")}], children=[
        quad("Plate", m["panel"], (0, 0, 0.1), (7, 0.8, 1)), label("Text", 0.14)])


def back_button(m):
    """The way back to the main menu from the sub-menus, the store and an online room: top left, inside a
    4:3 screen, left of the store's subheader."""
    return anchored(button("Back Button", m["button"], (-6.0, UI_Y + 4.3, 0), (1.4, 0.6, 1), "Back Button", "Back",
                           kind="BackButton", text="BACK"))


def basket_sign(m):
    """The sign under the right basket, shown with the main menu only: a tap opens the Hotspots menu. It
    stands in the court on the buttons' layer (picked through the main camera); its collider is a
    trigger, so balls and players pass through it."""
    sign = button("Hotspots Sign", m["button"], (-3.0, 1.6, 0), (4.0, 1.2, 1), "Title", "HotspotsPressed",
                  text="HOTSPOTS")
    sign["layer"] = LAYER_BUTTONS
    sign["components"][2]["isTrigger"] = True
    sign["children"][0]["layer"] = LAYER_BUTTONS
    # Seen from across the court, not up close as the menus' buttons are: the caption fills the plate.
    next(c for c in sign["children"][0]["components"] if c["type"] == "TextMesh")["characterSize"] = 0.36
    return sign


def waiting_marker():
    """The waiting-for-opponent line under the connecting banner: one text renderer, switched off at start."""
    marker = label("Waiting For Opponent", 0.12, (0, UI_Y + 2.7, -0.5), "WAITING FOR OPPONENT...")
    marker["components"].append({"type": "WaitingForOpponentUI"})
    return marker


def prop_material(name, color):
    """A lit, solid material for a prop standing in the court (the menus' own are flat and see-through)."""
    write("materials/menus/%s.json" % name, {"shader": "Toon/Basic", "properties": {"_Color": color}})
    return "materials/menus/%s.json" % name


def boombox():
    """The prop in the title character's hand (court units: the character stands about 6 tall): a dark
    box with two speakers, a tape deck between them and a carrying handle. The hand's turn (Boombox)
    holds the root's +y toward the title camera and its -z up, so the model inside turns to match:
    speakers on the side the camera sees, handle on top."""
    body = prop_material("BoomboxBody", "#2B2F38")
    grille = prop_material("BoomboxGrille", "#9AA3B0")
    cone = prop_material("BoomboxCone", "#15181E")
    deck = prop_material("BoomboxDeck", "#F2A007")

    def part(name, primitive, mat, position, scale, rotation=None):
        keys = {"rotation": rotation} if rotation else {}
        return obj(name, position, scale, [{"type": "MeshFilter", "mesh": primitive},
                                           {"type": "MeshRenderer", "materials": [mat]}], **keys)

    def speaker(name, x):
        # A cylinder's axis is its up: turned to point out of the front face.
        return part(name, "Cylinder", grille, (x, -0.03, 0.2), (0.42, 0.03, 0.42), [90, 0, 0])

    model = obj("Model", rotation=[-90, 0, 0], children=[
        part("Body", "Cube", body, (0, 0, 0), (1.2, 0.7, 0.4)),
        speaker("Left Speaker", -0.36), speaker("Right Speaker", 0.36),
        part("Left Cone", "Cylinder", cone, (-0.36, -0.03, 0.23), (0.2, 0.02, 0.2), [90, 0, 0]),
        part("Right Cone", "Cylinder", cone, (0.36, -0.03, 0.23), (0.2, 0.02, 0.2), [90, 0, 0]),
        part("Deck", "Cube", deck, (0, 0.08, 0.2), (0.22, 0.2, 0.04)),
        part("Handle", "Cube", grille, (0, 0.5, 0), (0.9, 0.07, 0.1)),
        part("Left Post", "Cube", grille, (-0.42, 0.41, 0), (0.07, 0.18, 0.1)),
        part("Right Post", "Cube", grille, (0.42, 0.41, 0), (0.07, 0.18, 0.1)),
        # A burst of sparks when the boombox is tapped, rising from its top.
        obj("Notes", (0, 0.8, 0), components=[{
            "type": "ParticleSystem", "materials": [SPARKLE], "playOnAwake": False, "loop": False, "duration": 0.5,
            "emissionRate": 40, "maxParticles": 30, "startLifetime": 1.0, "startSpeed": 2.5, "startSize": 0.25,
            "startColor": "#FFD23A", "gravityModifier": -0.1, "spread": 0.5, "randomSeed": 7}, THINNED])])
    return obj("Boombox", components=[
        {"type": "Boombox", "particleSystems": [ref("Boombox/Model/Notes", "ParticleSystem")]}], children=[model])


def hangar(m):
    """The title scene: the "Court Base" objects with the first dressing, the inactive game manager,
    the interface rig, the menus, the store, progression and the title controller."""
    base = json.load(open(os.path.join(ROOT, "scenes/Court Base.json")))["objects"]
    dressing = json.load(open(os.path.join(ROOT, "scenes/Court-1000.json")))["objects"]
    # The title keeps its own interface, statistics and missions screens (under "Menus") and coin balance;
    # the team-match screens come along (the title menu shows the map before the first match).
    kept_elsewhere = ("Global Managers", "HUD", "Stats", "Missions", "Progression")
    objects = [o for o in base if o["name"] not in kept_elsewhere]
    managers = next(o for o in objects if o["name"] == "Managers")
    game = [c for c in managers["components"] if c["type"] == "GameManager"]
    for c in game:
        c.pop("autoLaunch", None)
        # A quit from a game here goes back to this scene's title rather than loading "Hangar" again.
        c["titleManager"] = "Title"
    managers["components"] = [c for c in managers["components"] if c["type"] != "GameManager"]
    objects += dressing
    objects.append(obj("Game Manager", active=False, components=game))
    # The high-score board beside the Hotspots menu is wide and slides about its own resting place: a
    # parent keeps it a fixed distance from the right edge, so a narrower window shows it whole.
    at = next(k for k, o in enumerate(objects) if o["name"] == "Scoreboard")
    board = dict(objects[at], position=[0, 0, 0])
    objects[at] = obj("Scoreboard Anchor", (6.6, UI_Y, 0.9), components=[{
        "type": "UIAnchor", "anchorSide": "ScreenRight", "locked": True,
        "offset": round(DESIGN_HALF_WIDTH - 6.6, 3)}], children=[board])
    basket = next(o for o in objects if o["name"] == "Right Basket")
    basket.setdefault("children", []).append(basket_sign(m))
    # The title tilts the view a few degrees with the device's sideways tilt: an object of the rig
    # between the rig (which the game camera moves) and the main camera (which sways and shakes).
    rig = next(o for o in objects if o["name"] == "Camera Rig")
    # Only the camera tilts: the rig's other children (the input blocker) stay where the rig has them.
    cameras = [c for c in rig["children"] if c["name"] == "Main Camera"]
    others = [c for c in rig["children"] if c["name"] != "Main Camera"]
    rig["children"] = [obj("Tilt", components=[{"type": "CameraAcceleratedTilt"}], children=cameras)] + others
    for c in rig["components"]:
        if c["type"] == "GameCamera":
            c["acceleratedTilt"] = ref("Camera Rig/Tilt", "CameraAcceleratedTilt")
    # What a game in this scene needs beside the court, unless "Court Base" has it already.
    names = {o["name"] for o in objects}
    for name, template in (("HUD", "HUD"), ("Controls", "Controls"), ("Dunk Bars", "DunkBars")):
        if name not in names:
            objects.append(obj(name, template=template))
    # "Court Base" carries its camera rig (game camera and utilities); a bare root camera gets them here.
    camera = next((o for o in objects if o["name"] == "Main Camera"), None)
    kinds = {c["type"] for c in camera["components"]} if camera else {"CameraUtilities", "GameCamera"}
    if "CameraUtilities" not in kinds:
        camera["components"].append({"type": "CameraUtilities", "cameraTransform": "Main Camera"})
    if "GameCamera" not in kinds:
        camera["components"].append({"type": "GameCamera"})

    main = anchored(screen("Main", (-5.2, 0, 0), menu_buttons(m, [("Singleplayer", "SingleplayerPressed"),
                                                           ("Multiplayer", "MultiplayerPressed"),
                                                           ("Hotspots", "HotspotsPressed"),
                                                           ("Store", "RosterPressed"),
                                                           ("Scores", "ScoresPressed"),
                                                           ("Settings", "SettingsPressed"),
                                                           ("More Games", "MoreInfoPressed")])))
    # The on and off pictures show as they are (white button colours): dark captions on light green
    # and on light grey.
    toggles = [button(n, m["toggle"] if k < 3 else m["button"], (0, 1.2 - k * 0.75, 0), (3.2, 0.6, 1), "Menus/Settings",
                      msg, text=n.upper())
               for k, (n, msg) in enumerate([("Music", "MusicPressed"), ("Miss Hints", "MissHintsPressed"),
                                             ("Float Joystick", "FloatJoystickPressed"),
                                             ("Tutorial", "PlayTutorialPressed"), ("Done", "DonePressed")])]
    menus = obj("Menus", (0, UI_Y, 0), children=[
        anchored(screen("Arcade", (-5.2, 0, 0), menu_buttons(m, [("Team Match", "TeamMatchPressed"),
                                                                 ("Practice", "PracticePressed")]))),
        anchored(screen("Multiplayer", (-5.2, 0, 0), menu_buttons(m, [("Shootout", "ShootoutPressed")]))),
        anchored(screen("Hotspots", (-5.2, 0, 0), menu_buttons(m, [("Play Hotspots", "PlayHotspotsPressed")]))),
        obj("Stats", (0, 0, 0.4), template="StatsScreen"),
        screen("Settings", (0, 0, 0), [quad("Plate", m["panel"], (0, 0, 0.1), (4, 4.5, 1))] + toggles,
               kind="SettingsScreen", extra={
                   "toggles": [ref("Menus/Settings/%s" % n, "MeshRenderer") for n in ("Music", "Miss Hints", "Float Joystick")],
                   "toggleTex": ["textures/menus/ToggleOn.png", "textures/menus/ToggleOff.png"],
                   "controllerCameraPrefab": {"template": "Controls"}}),
        screen("More Games", (0, 0, 0), [quad("Plate", m["panel"], (0, 0, 0.1), (7, 3, 1)),
                                         label("Title", 0.2, (0, 0.8, -0.05), "MORE GAMES")] + link_buttons(m)),
        obj("Missions", (0, 0, 0.7), template="MissionsScreen"),
        obj("Store", (0, 0, 2), template="Store"),
    ])
    # The store template's own height is the interface plane: as a child of the menus it sits at zero.
    objects += [
        obj("DialogManager", template="DialogManager"),
        obj("3D Menus", (0, UI_Y, 0), children=[main, widgets(m)]),
        connecting_banner(m),
        waiting_marker(),
        menus,
        obj("Progression", components=[{"type": "CurrencyManager"}]),
        boombox(),
        back_button(m),
        obj("Title", components=[{"type": "TitleManager", "gameManager": "Game Manager", "boombox": "Boombox",
                                  "backButton": "Back Button",
                                  "widgetsScreen": ref("3D Menus/Widgets", "TitleWidgets")}]),
    ]
    write("scenes/Hangar.json", {"objects": objects})


def toggle_textures():
    import struct
    import zlib

    def png(rel, rgb):
        raw = b"".join(b"\x00" + bytes(rgb) * 4 for _ in range(4))

        def chunk(t, d):
            return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    png("textures/menus/ToggleOn.png", (110, 210, 110))
    png("textures/menus/ToggleOff.png", (160, 160, 160))


def main():
    write("settings/links.json", LINKS)
    m = materials()
    store(m)
    dialogs(m)
    reward_screen(m)
    leveling_screen(m)
    game_screens(m)
    toggle_textures()
    hangar(m)


if __name__ == "__main__":
    main()
