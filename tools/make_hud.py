#!/usr/bin/env python3
"""Writes the in-game HUD content: the interface camera with the header (score, clock, pause button),
the countdown, coin counter, shot box, banners and floating labels; the UI manager and its interface
sounds; the flying-text manager and its four text templates; their materials.

Run from the repository root: python3 tools/make_hud.py
"""
import json
import os

# Only the paths of the store's pictures: tools/make_store_art.py draws them after this runs.
from make_store_art import COIN_TEX

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

LAYER_UI, LAYER_BUTTONS = 5, 30
LAYER_FLYING_TEXT = 27  # drawn over the court and the interface by the main camera's "Flying Text Camera"
HUD_Y = 500.0          # the HUD rig sits far above the court, out of the main camera's view
ORTHO = 5.0            # half the interface camera's view height in world units
TEXT = "MiddleCenter"
HEADER = "Header Anchor/Header"
ANCHORS = True         # layout anchors place the header's parts on the screen's edges
THINNED = {"type": "ParticleSystemReducer"}  # beside every particle system: the low quality levels halve it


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


def quad(name, material, position=(0, 0, 0.1), scale=(1, 1, 1), layer=LAYER_UI, extra=None, children=None, hidden=False):
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if hidden:
        renderer["enabled"] = False
    comps = [{"type": "MeshFilter", "mesh": "Quad"}, renderer]
    return obj(name, position, scale, comps + (extra or []), children, layer=layer)


def label(name, size, position=(0, 0, 0), layer=LAYER_UI, text="", color="#FFFFFF", anchor=TEXT, hidden=False):
    """A text label; hidden ones start with their renderer off (widgets that only hide when asked)."""
    renderer = {"type": "MeshRenderer", "enabled": False} if hidden else {"type": "MeshRenderer"}
    return obj(name, position, layer=layer, components=[
        {"type": "MeshFilter"}, renderer,
        {"type": "TextMesh", "characterSize": size, "anchor": anchor, "alignment": "Center", "text": text,
         "color": color}])


def material(name, color, queue=3000, texture=None, shader="Unlit/Transparent"):
    properties = {"_Color": color}
    if texture:
        properties["_MainTex"] = texture
    write("materials/hud/%s.json" % name, {"shader": shader, "renderQueue": queue, "properties": properties})
    return "materials/hud/%s.json" % name


def button_colours(color):
    """A UIButton's colours replace its material's colour: its own (a "#RRGGBB[AA]" text or 0..1 list),
    darker while pressed, faded while it takes no input."""
    if isinstance(color, str):
        hexes = color.lstrip("#") + "FF"
        rgba = [int(hexes[k:k + 2], 16) / 255 for k in (0, 2, 4, 6)]
    else:
        rgba = list(color) + [1.0] * (4 - len(color))
    def text(r, g, b, a):
        return "#" + "".join("%02X" % round(min(1.0, max(0.0, c)) * 255) for c in (r, g, b, a))
    r, g, b, a = rgba
    return [text(r, g, b, a), text(r * 0.6, g * 0.6, b * 0.6, a), text(r, g, b, a * 0.5)]


def caption_colour(color):
    """Dark text on a light button, white on a dark one: the button's colours tint its caption too."""
    r, g, b = (int(button_colours(color)[0][k:k + 2], 16) for k in (1, 3, 5))
    return "#0E1A2B" if 0.299 * r + 0.587 * g + 0.114 * b > 140 else "#FFFFFF"


def anchor(side, offset):
    return [{"type": "UIAnchor", "anchorSide": side, "offset": offset}] if ANCHORS else []


def cue(clip, volume=1.0, pitch=1.0):
    return {"clip": "sounds/%s.wav" % clip, "volume": volume, "pitch": pitch}


GOLD = "#FFC500"


def materials():
    return {
        "panel": material("Panel", "#0E1A2BD0", 3000),
        "plate": material("ScorePlate", "#D8392BE6", 3000),
        "button": material("PauseButton", "#FFFFFFE0", 3000),
        # The store's coin picture; the glint adds its light (black adds none), so its fade through
        # black never darkens what is behind it.
        "coin": material("Coin", "#FFFFFF", 3000, texture=COIN_TEX),
        "glow": material("CoinGlow", "#00000000", 3010, texture="textures/store/Sparkle.png", shader="Unlit/Additive"),
        "ball": material("BallIcon", "#E8702A", 3000),
        "box": material("ShotBox", "#0E1A2BC0", 3000),
        "gold": material("Gold", GOLD, 3000),
        # The powerup spots' star pattern: the banner tints its icon white, which shows the picture.
        "powerup": material("PowerupIcon", "#FFFFFF", 3000, texture="textures/court/RingPowerup.png"),
        # A burst of gold behind a dunk's text, soft to its rim (the court's glow picture).
        "flare": material("DunkFlare", GOLD, 3000, texture="textures/court/SoftGlow.png"),
    }


def header(m):
    """The bar at the top: score on the left (where flying texts fly: 18 % in, 10 % down), the clock in
    the middle and the pause button on the right."""
    score = obj("Score", [-5.7, 0, 0], components=[
        {"type": "ScoreUI", "textMesh": ref(HEADER + "/Score/Text", "TextMesh"), "updateClip": "sounds/tick.wav"}]
        + anchor("ScreenLeft", 18),
        children=[quad("Plate", m["plate"], scale=(3.2, 1.1, 1)), label("Text", 0.55, text="0-0")], layer=LAYER_UI)
    clock = obj("Clock", [0, 0, 0], components=[{"type": "ClockUI", "textMesh": ref(HEADER + "/Clock/Text", "TextMesh")}],
                children=[quad("Plate", m["panel"], scale=(2.6, 1.1, 1)), label("Text", 0.55, text="2:30")],
                layer=LAYER_UI)
    pause = quad("Pause Button", m["button"], position=(7.9, 0, 0), scale=(0.9, 0.9, 1), layer=LAYER_BUTTONS, extra=[
        {"type": "BoxCollider", "size": [1, 1, 0.2]},
        {"type": "PauseButton", "target": HEADER + "/Pause Button", "messageName": "Pause", "colors": ["#FFFFFF", "#9AA4B0"]}] + anchor("ScreenRight", 5),
        children=[label("Icon", 0.45, position=(0, 0, -0.05), layer=LAYER_BUTTONS, text="II", color="#0E1A2B")])
    balls = obj("Balls Left", [4.8, 0, 0], layer=LAYER_UI, components=[
        {"type": "BallsLeftUI", "balls": [HEADER + "/Balls Left/Ball %d" % i for i in range(3)]}]
        + anchor("ScreenRight", 22),
        children=[quad("Ball %d" % i, m["ball"], position=(0.6 * i - 0.6, 0, 0), scale=(0.45, 0.45, 1)) for i in range(3)])
    # The anchor sits on a parent: the header slides about its own resting place below it, so a resize
    # that moves the anchor never fights the slides.
    bar = obj("Header", [0, 0, 0], layer=LAYER_UI, components=[{"type": "HeaderUI"}], children=[score, clock, pause, balls])
    return obj("Header Anchor", [0, 4.0, 0], layer=LAYER_UI, components=anchor("ScreenTop", 10), children=[bar])


def coin_counter(m):
    # Kept 15 % of the screen's width from its right edge (x 6.2 at 16:9), so a narrower screen keeps it whole.
    return obj("Coin Counter", [6.2, 2.7, 0], layer=LAYER_UI, components=[
        {"type": "CoinUI", "textMesh": ref("Coin Counter/Amount", "TextMesh"),
         "levelNum": ref("Coin Counter/Level", "TextMesh"), "coinTransform": "Coin Counter/Coin",
         "glowTransform": "Coin Counter/Coin/Glow"}] + anchor("ScreenRight", 15),
        children=[quad("Backing", m["panel"], scale=(3.0, 1.2, 1)),
                  quad("Coin", m["coin"], position=(-1.05, 0, 0.05), scale=(0.6, 0.6, 1),
                       children=[quad("Glow", m["glow"], position=(0, 0, -0.02), scale=(1.3, 1.3, 1))]),
                  label("Amount", 0.4, position=(0.25, 0.18, 0)),
                  label("Level", 0.25, position=(0.25, -0.32, 0), color="#FFC500")])


def banners(m):
    countdown = obj("Countdown", [0, 0.6, 0], layer=LAYER_UI, components=[
        {"type": "CountdownUI", "text": ref("Countdown/Text", "TextMesh"),
         "particles": ref("Countdown/Fire", "ParticleSystem"), "fireParticlesTransform": "Countdown/Fire",
         "signalCrumb": cue("tick", 0.8), "gameStartCrumb": cue("buzzer", 0.8),
         "slideInCurve": [[0, 0], [1, 1]]}],
        children=[label("Text", 1.2, text="Get Ready", hidden=True),
                  obj("Fire", [0, -0.6, 0.2], layer=LAYER_UI, components=[hud_flames(1), THINNED])])
    shot_box = obj("Shooting Box", [0, -3.0, 0], layer=LAYER_UI, components=[
        {"type": "ShootingUI", "bodyText": ref("Shooting Box/Body", "TextMesh"),
         "coinRenderer": ref("Shooting Box/Coin", "MeshRenderer")}],
        children=[quad("Box", m["box"], scale=(5.5, 0.9, 1)), label("Body", 0.4),
                  quad("Coin", m["coin"], position=(-2.4, 0, 0.05), scale=(0.5, 0.5, 1))])
    # Low enough to clear the powerup banner under the score, which a narrower screen brings inward.
    chain = obj("Chain Banner", [0, 1.7, 0], layer=LAYER_UI, components=[
        {"type": "ChainUI", "textMesh": ref("Chain Banner/Text", "TextMesh"),
         "particles": ref("Chain Banner/Flames", "ParticleSystem"), "burnClip": "sounds/flames.wav"}],
        children=[label("Text", 0.6, color="#FFC500", hidden=True),
                  obj("Flames", [0, -0.4, 0.2], layer=LAYER_UI, components=[hud_flames(2), THINNED])])
    # Under the score and anchored like it, so a narrower screen keeps the icon and the name whole.
    powerup = obj("Powerup Banner", [-5.7, 2.7, 0], layer=LAYER_UI, components=[
        {"type": "PowerupUI", "textMesh": ref("Powerup Banner/Text", "TextMesh"), "iconTransform": "Powerup Banner/Icon"}]
        + anchor("ScreenLeft", 18),
        children=[label("Text", 0.35, position=(0.4, 0, 0), hidden=True),
                  quad("Icon", m["powerup"], position=(-1.4, 0, 0.05), scale=(0.5, 0.5, 1), hidden=True)])
    # A goal-tending call is made at either basket, wherever the court camera looks: the banner is the
    # interface camera's, under the middle of the screen, clear of the controls at the corners.
    goal_tending = obj("Goal Tending", [0, -1.6, 0], layer=LAYER_UI, components=[
        {"type": "GoalTendingUI", "textMesh": ref("Goal Tending/Text", "TextMesh")}],
        children=[label("Text", 0.6, hidden=True)])
    slot = obj("Message Slot", [0, 1.2, 0], layer=LAYER_UI, components=[
        {"type": "POWManager", "text": ref("Message Slot/Text", "TextMesh"),
         "textRenderer": ref("Message Slot/Text", "MeshRenderer")}],
        children=[label("Text", 0.5, hidden=True)])
    start = obj("Start Banner", [0, 1.6, 0], layer=LAYER_UI, components=[
        {"type": "StartGameUI", "textMesh": ref("Start Banner/Text", "TextMesh")}],
        children=[quad("Backing", m["panel"], scale=(7, 1.4, 1)), label("Text", 0.8)])
    # The online versus screen's names: the left and right player, under their sides of the screen.
    names = obj("VS UI", [0, -3.6, 0], layer=LAYER_UI, components=[{"type": "UIScreen"}], children=[
        obj(side, [x, 0, 0], layer=LAYER_UI, children=[label("Name", 0.6)]) for side, x in (("Left", -4.6), ("Right", 4.6))])
    return [countdown, shot_box, chain, goal_tending, powerup, slot, start, names]


def floating_labels():
    """Labels that float over players on the court: drawn by the main camera (default layer)."""
    name = obj("Floating Player Name", [0, 0, 0], components=[
        {"type": "FloatingPlayerName", "textLine1": ref("Floating Player Name/Line 1", "TextMesh"),
         "textLine2": ref("Floating Player Name/Line 2", "TextMesh"),
         "fadeOut": ["Floating Player Name/Line 1", "Floating Player Name/Line 2"]}],
        children=[label("Line 1", 0.8, position=(0, 1.2, 0), layer=0, color="#FFC500"),
                  label("Line 2", 1.1, layer=0)])
    return [name]


def hud(m):
    camera = obj("UI Camera", [0, 0, -10], tag="UICamera", components=[
        {"type": "Camera", "orthographic": True, "orthographicSize": ORTHO, "depth": 5, "clearFlags": "Depth",
         "cullingMask": (1 << LAYER_UI) | (1 << LAYER_BUTTONS), "nearClipPlane": 0.1, "farClipPlane": 50}])
    write("templates/HUD.json", obj("HUD", [0, HUD_Y, 0], children=[camera, header(m), coin_counter(m)] + banners(m)
                                    + floating_labels()))


def transitions():
    """The fade quad and the wipe, in front of everything the interface camera draws (it stands at z =
    -10 of the rig): the quad 1 unit before the camera covers any screen; the wipe (as wide) rests left
    of the view and crosses to the marker on its right, covering the view at the midpoint."""
    def black(name):
        write("materials/hud/%s.json" % name, {"shader": "Unlit/Transparent", "renderQueue": 4000,
                                               "properties": {"_Color": "#000000FF"}})
        return "materials/hud/%s.json" % name
    wide = 4 * ORTHO * 3  # three times the width of a 2:1 screen
    fader = obj("Fader", components=[{"type": "Fader", "quad": ref("Fader/Quad", "MeshRenderer")}], children=[
        quad("Quad", black("FadeBlack"), position=(0, 0, -9), scale=(wide, 4 * ORTHO, 1), hidden=True)])
    swiper = obj("Swiper", components=[{"type": "Swiper", "blackTransform": "Swiper/Wipe", "endTransform": "Swiper/End"}],
                 children=[quad("Wipe", black("WipeBlack"), position=(-wide, 0, -9.2), scale=(wide, 4 * ORTHO, 1), hidden=True),
                           obj("End", [wide, 0, -9.2], layer=LAYER_UI)])
    # The letterbox: a bar 0.6 tall along the top and one along the bottom edge of the view, hidden
    # until shown; each waits 0.6 beyond its edge, off the view, while it slides.
    bars = obj("Black Bars", components=[{"type": "BlackBars", "topBar": "Black Bars/Top Bar",
                                          "bottomBar": "Black Bars/Bottom Bar"}], children=[
        quad("Top Bar", black("BarBlack"), position=(0, ORTHO - 0.3, -8.8), scale=(wide, 0.6, 1), hidden=True),
        quad("Bottom Bar", black("BarBlack"), position=(0, -ORTHO + 0.3, -8.8), scale=(wide, 0.6, 1), hidden=True)])
    write("templates/Transitions.json", obj("Transitions", [0, HUD_Y, 0], children=[fader, swiper, bars]))


def hud_flames(seed):
    """Flames licking up behind a banner, in HUD units (the view is 10 tall); played and stopped by the banner."""
    return {"type": "ParticleSystem", "materials": ["materials/court/Flames.json"], "playOnAwake": False, "loop": True,
            "emissionRate": 40, "maxParticles": 60, "startLifetime": 0.6, "startSpeed": 1.5, "startSize": 0.35,
            "gravityModifier": -0.2, "spread": 0.4, "randomSeed": seed}


def ui_manager():
    write("templates/UIManager.json", obj("UIManager", components=[{
        "type": "UIManager",
        "mainButtonCrumb": cue("click", 0.8), "altButtonCrumb": cue("click", 0.6, 1.2),
        "backButtonCrumb": cue("click", 0.7, 0.8), "swipeCrumb": cue("swish", 0.5), "swipeAltCrumb": cue("swish", 0.5, 1.2),
        "buyCrumb": cue("coin"), "startGame": cue("buzzer", 0.6), "showHUD": cue("swish", 0.4, 0.9),
        "showDialog": cue("click", 0.6, 0.7), "showDialogSliding": cue("swish", 0.5, 0.8),
        "storeBuyCoins": cue("coin", 0.8), "countCoinsClip": "sounds/tick.wav",
        # The title's menus and the store.
        "showMainMenu": cue("swish", 0.4, 1.1), "showArcadeMenu": cue("swish", 0.4, 1.3),
        "showShop": cue("swish", 0.5, 0.9), "storeSelectTeam": cue("click", 0.7, 1.1),
        "storeSelectBall": cue("bounce", 0.7), "storeSelectShoe": cue("player-step", 0.8),
        "storeSelectDunk": cue("flames", 0.5), "storeSwitchTeammate": cue("swish", 0.5, 1.4),
        "storeShowInfo": cue("click", 0.6, 1.4), "storeHideInfo": cue("click", 0.6)}]))


def flying_texts(m):
    """The four pooled text kinds; a name containing "FlyingText Dunk" loses its background on low quality."""
    def text(kind, main_size, second=True, background=False):
        name = "FlyingText " + kind
        children = [label("Text", main_size, layer=LAYER_FLYING_TEXT, text="2 POINTS")]
        component = {"type": "FlyingText", "textType": kind, "text": ref("Text", "TextMesh"), "fadeTransforms": ["Text"],
                     "flyClip": "sounds/swish.wav", "audioSource": ref(".", "AudioSource")}
        if second:
            children.append(label("Text 2", main_size * 0.6, position=(0, -0.9, 0), layer=LAYER_FLYING_TEXT, color="#FFC500"))
            component["text2"] = ref("Text 2", "TextMesh")
            component["fadeTransforms"].append("Text 2")
        if background:
            children.append(quad("Background", m["flare"], position=(0, 0, 0.2), layer=LAYER_FLYING_TEXT))
            component["backgroundTransform"] = "Background"
        file = name.replace(" ", "-")
        # Turned to the camera every frame (a text reads from its -z side): readable at either basket.
        write("templates/%s.json" % file,
              obj(name, components=[component, {"type": "AudioSource", "playOnAwake": False},
                                    {"type": "Billboard", "rotOffset": [0, 180, 0]}], children=children))
        return {"template": file, "component": "FlyingText"}

    write("templates/FlyingTextManager.json", obj("FlyingTextManager", components=[{
        "type": "FlyingTextManager",
        "scoreTextPrefab": text("Score", 1.4), "missTextPrefab": text("Miss", 1.0, second=False),
        "coinTextPrefab": text("Coin", 1.0, second=False), "dunkTextPrefab": text("Dunk", 1.6, background=True),
        "showRegularClip": "sounds/swish.wav", "collectCoinClip": "sounds/coin.wav", "showScoreClip": "sounds/swish.wav"}]))


def tip_dialog(m):
    """The tutorial's tip: a panel with the tip's text and a continue button, in front of the HUD."""
    # About 0.2 units a letter: 36 letters a line keep a tip inside the plate, in up to three lines.
    body = label("Body", 0.3, position=(0, 0.55, 0))
    body["components"].append({"type": "TextMeshWrapper", "lineLength": 36})
    panel = obj("Panel", [0, 0, 0], layer=LAYER_UI, children=[
        quad("Plate", m["panel"], scale=(9, 3.2, 1)),
        body,
        # The label is the button's sibling: under the scaled button it would stretch with it.
        quad("Continue", m["gold"], position=(0, -0.9, 0), scale=(2.6, 0.8, 1), extra=[
            {"type": "BoxCollider", "size": [1, 1, 0.2]},
            {"type": "UIButton", "target": ".", "messageName": "ContinuePressed",
             "colors": button_colours(GOLD)}]),
        label("Continue Label", 0.3, position=(0, -0.9, -0.05), text="CONTINUE", color="#0E1A2B")])
    write("templates/TutorialDialog.json", obj("Tutorial", [0, HUD_Y, -1], layer=LAYER_UI, components=[
        {"type": "Tutorial", "bodyText": ref("Panel/Body", "TextMesh"), "dialogTransform": "Panel",
         "slideInCurve": [[0, 0], [1, 1]]}], children=[panel]))


def main():
    m = materials()
    hud(m)
    tip_dialog(m)
    transitions()
    ui_manager()
    flying_texts(m)


if __name__ == "__main__":
    main()
