#!/usr/bin/env python3
"""Writes the menus' content: the store (frame, teams tab, unlock panels, attribute panel, stand), the
two dialogs with their manager, and their materials.

The store sits on the interface camera's plane (the HUD rig's height) so the interface camera of
templates/HUD.json shows it; its buttons are on the interface layer.

Run from the repository root: python3 tools/make_menus.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

LAYER_UI = 5
UI_Y = 500.0           # the interface camera's rig height (tools/make_hud.py)
TEXT = "MiddleCenter"
TILES = 9


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def obj(name, position=None, scale=None, components=None, children=None, **keys):
    o = {"name": name}
    o.update(keys)
    if position is not None:
        o["position"] = [round(x, 4) for x in position]
    if scale is not None:
        o["scale"] = [round(x, 4) for x in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path, component):
    return {"object": path, "component": component}


def material(name, color, queue=3000):
    write("materials/menus/%s.json" % name,
          {"shader": "Unlit/Transparent", "renderQueue": queue, "properties": {"_Color": color}})
    return "materials/menus/%s.json" % name


def quad(name, mat, position=(0, 0, 0), scale=(1, 1, 1), extra=None, children=None):
    comps = [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "materials": [mat]}]
    return obj(name, position, scale, comps + (extra or []), children, layer=LAYER_UI)


def label(name, size, position=(0, 0, -0.05), text="", color="#FFFFFF"):
    return obj(name, position, layer=LAYER_UI, components=[
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "TextMesh", "characterSize": size, "anchor": TEXT, "alignment": "Center", "text": text,
         "color": color}])


def button(name, mat, position, scale, target, message, kind="UIButton", text=None, extra=None):
    b = {"type": kind, "target": target, "messageName": message, "colors": ["#FFFFFF", "#808080", "#606060"]}
    children = [label("Label", 0.12, (0, 0, -0.05), text)] if text else None
    return quad(name, mat, position, scale, [{"type": "BoxCollider", "size": [1, 1, 0.2]}, b] + (extra or []),
                children)


def materials():
    return {
        "panel": material("Panel", "#0E1A2BD8"),
        "tile": material("Tile", "#FFFFFF"),
        "button": material("Button", "#F2A007"),
        "lock": material("Lock", "#C8CCD4"),
        "goldLock": material("GoldLock", "#F2C230"),
        "coin": material("Coin", "#F5C542"),
        "star": material("Star", "#F5C542"),
        "halfStar": material("HalfStar", "#A88A3A"),
        "noStar": material("NoStar", "#3A3F4A"),
        "blueStar": material("BlueStar", "#3FA9F5"),
        "blueHalfStar": material("BlueHalfStar", "#2A6F9F"),
        "completedBlueStar": material("CompletedBlueStar", "#9AC8A0"),
    }


# Store (buttons whose target is "." send to the store frame, the template's root) -----------------------------------------------------------------------------------------

def team_tile(m, k):
    """Tile k of the teams tab (row-major 3 x 3, named so that name order is list order)."""
    x, y = -6.0 + (k % 3) * 1.6, 2.0 - (k // 3) * 1.6
    path = "Teams/Tile %d" % (k + 1)
    return quad("Tile %d" % (k + 1), m["tile"], (x, y, 0), (1.4, 1.4, 1), [
        {"type": "BoxCollider", "size": [1, 1, 0.2]},
        {"type": "UIButton", "target": "Teams", "messageName": "ItemPressed", "colors": ["#808080", "#808080"]},
        {"type": "FloatingTeam", "lockTransform": path + "/Lock", "logoTransform": path + "/Logo"}],
        children=[quad("Logo", m["tile"], (0, 0, -0.02), (0.8, 0.8, 1)),
                  quad("Lock", m["lock"], (0.32, -0.32, -0.04), (0.3, 0.3, 1))])


def unlock_panel(m, name, kind):
    comps = {"type": kind, "unlockButton": ref(name + "/Unlock Button", "UIButton"),
             "costTransform": name + "/Cost", "requiresTransform": name + "/Requires",
             "costText": ref(name + "/Cost/Cost Text", "TextMesh"),
             "requiresText": ref(name + "/Requires/Requires Text", "TextMesh")}
    return obj(name, (-4.4, -3.4, 0), components=[comps], children=[
        obj("Cost", children=[quad("Coin", m["coin"], (-1.4, 0, 0), (0.4, 0.4, 1)),
                              label("Cost Text", 0.14, (-0.5, 0, -0.05))]),
        obj("Requires", children=[label("Requires Text", 0.14, (-0.8, 0, -0.05))]),
        button("Unlock Button", m["button"], (1.2, 0, 0), (1.4, 0.6, 1), ".", "BuyPressed", text="UNLOCK")])


def attribute_panel(m):
    rows = []
    for k, name in enumerate(["2PT", "3PT", "DUNK", "STEAL", "SPEED"]):
        stars = [quad("Star %d" % d, m["noStar"], (0.2 + d * 0.45, 0, 0), (0.38, 0.38, 1)) for d in range(5)]
        rows.append(obj("Row %d" % k, (0, 1.2 - k * 0.55, 0), children=[label("Name", 0.1, (-0.8, 0, -0.05), name)]
                        + stars))
    return obj("Attributes", (4.6, 0.75, 0), components=[{
        "type": "AttributeScreen",
        "starMaterial": m["star"], "halfStarMaterial": m["halfStar"], "noStarMaterial": m["noStar"],
        "blueStarMat": m["blueStar"], "blueHalfStarMat": m["blueHalfStar"],
        "completedBlueStarMat": m["completedBlueStar"],
        "attributeTransforms": ["Attributes/Row %d" % k for k in range(5)],
        "nameText": ref("Attributes/Player Name", "TextMesh")}],
        children=[label("Player Name", 0.14, (0.8, 1.8, -0.05))] + rows)


def store(m):
    header = obj("Header", (0, 4.2, 0), components=[{"type": "UIScreen"}], children=[
        quad("Plate", m["panel"], (0, 0, 0.05), (6, 0.9, 1)),
        label("Header Text", 0.2, text="TEAMS"),
        button("Previous Category", m["button"], (-2.6, 0, 0), (0.6, 0.6, 1), ".", "PreviousCategoryPressed", text="<"),
        button("Next Category", m["button"], (2.6, 0, 0), (0.6, 0.6, 1), ".", "NextCategoryPressed", text=">"),
        quad("Big Heads", m["button"], (5.6, 0, 0), (1.8, 0.6, 1), [
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "UIToggleButton", "target": ".", "messageName": "ToggleBigHeadsPressed"}],
            children=[label("Big Heads Text", 0.1, (0, 0, -0.05), "BIG HEADS OFF")])])
    subheader = obj("Subheader", (-4.4, 3.35, 0), components=[{"type": "UIScreen"}], children=[
        label("Subheader Text", 0.14),
        button("Previous Page", m["button"], (-1.6, 0, 0), (0.5, 0.5, 1), ".", "PreviousGroupPressed", text="<"),
        button("Next Page", m["button"], (1.6, 0, 0), (0.5, 0.5, 1), ".", "NextGroupPressed", text=">")])
    teams = obj("Teams", components=[{"type": "TeamsScreen"}], children=[team_tile(m, k) for k in range(TILES)])
    tabs = [teams] + [obj(n, components=[{"type": "StoreScreen"}]) for n in ("Shoes", "Balls", "Dunks")]
    board = {"type": "Playerboard",
             "teamsScreen": ref("Teams", "TeamsScreen"), "shoesScreen": ref("Shoes", "StoreScreen"),
             "ballsScreen": ref("Balls", "StoreScreen"), "dunkScreen": ref("Dunks", "StoreScreen"),
             "header": ref("Header", "UIScreen"), "subheader": ref("Subheader", "UIScreen"),
             "headerText": ref("Header/Header Text", "TextMesh"),
             "subheaderText": ref("Subheader/Subheader Text", "TextMesh"),
             "bigHeadsButton": ref("Header/Big Heads", "UIToggleButton"),
             "bigHeadsText": ref("Header/Big Heads/Big Heads Text", "TextMesh"),
             "storeClip": "sounds/title.wav"}
    root = obj("Store", (0, UI_Y, 2), components=[board], children=[
        header, subheader] + tabs + [unlock_panel(m, "Unlock Panel", "UnlockScreen"),
                                     unlock_panel(m, "Unlock Dunk Panel", "UnlockDunkScreen"),
                                     attribute_panel(m),
                                     obj("Stand", components=[{"type": "StoreManager", "lockMat": m["lock"],
                                                               "goldLockMat": m["goldLock"]}])])
    write("templates/Store.json", root)


# Dialogs ---------------------------------------------------------------------------------------

def dialog(m, name, buttons):
    texts = ["Panel/%s/Label" % b for b in buttons]
    kids = [quad("Plate", m["panel"], (0, 0, 0.05), (7, 4, 1)),
            label("Title", 0.2, (0, 1.4, -0.05)), label("Body", 0.12, (0, 0.3, -0.05))]
    for k, b in enumerate(buttons):
        x = 0 if len(buttons) == 1 else (-1.6 if k == 0 else 1.6)
        kids.append(quad(b, m["button"], (x, -1.2, -0.02), (2.2, 0.7, 1), [
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "DialogButton", "text": "Panel/%s/Label" % b}],
            children=[label("Label", 0.12, (0, 0, -0.05))]))
    return obj(name, (0, UI_Y, 1), components=[{
        "type": "Dialog", "titleText": ref("Panel/Title", "TextMesh"), "bodyText": ref("Panel/Body", "TextMesh"),
        "buttonText": [ref(t, "TextMesh") for t in texts], "dialogTransform": "Panel",
        "slideInCurve": [[0, 0], [1, 1]]}], children=[obj("Panel", children=kids)])


def dialogs(m):
    write("templates/OneButtonDialog.json", dialog(m, "One Button Dialog", ["Button 1"]))
    write("templates/TwoButtonDialog.json", dialog(m, "Two Button Dialog", ["Button 1", "Cancel Button"]))
    write("templates/DialogManager.json", obj("DialogManager", components=[{
        "type": "DialogManager",
        "oneButtonDialogPrefab": {"template": "OneButtonDialog", "component": "Dialog"},
        "twoButtonDialogPrefab": {"template": "TwoButtonDialog", "component": "Dialog"}}]))


def main():
    m = materials()
    store(m)
    dialogs(m)


if __name__ == "__main__":
    main()
