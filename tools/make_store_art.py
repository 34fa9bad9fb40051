#!/usr/bin/env python3
"""Writes the store's art from the item catalogue: a logo per team (an emblem in the team's colour
with its initials), an icon per dunk with its material, the shoe tiles' silhouette mask, the tile
card, the lock, the coin, the attribute stars, the buttons with their captions and the results
screen's high-score sparkle, all small PNGs written with zlib.

The colours come from the catalogue (templates/CharacterManager.json, written by
tools/make_players.py): the team's "color", and the art goes where the catalogue points ("logoTex",
"dunkMat"). Shoe tiles colour themselves with each pair's own texture "Shoes/<id>" through the mask,
ball tiles show the ball itself. Run after tools/make_players.py and before tools/make_menus.py:

    python3 tools/make_store_art.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CATALOGUE = "templates/CharacterManager.json"
SIZE = 64
SAMPLES = 3  # per axis: edges are antialiased by supersampling

# Paths the store screens use (tools/make_menus.py imports them).
TILE_FACE = "materials/store/TileFace.json"
SHOE_TILE = "materials/store/ShoeTile.json"
SHOE_FRONT_TILE = "materials/store/ShoeFrontTile.json"
LOCK_TEX = "textures/store/Lock.png"
SPARKLE = "materials/store/Sparkle.json"
COIN_TEX = "textures/store/Coin.png"
SCRATCH_TEX = "textures/store/ScratchCoating.png"
# The attribute panel's stars: (left half, right half) of each, "gold", "blue" or "empty".
STARS = {"Star": ("gold", "gold"), "HalfStar": ("gold", "empty"), "NoStar": ("empty", "empty"),
         "BlueStar": ("blue", "blue"), "BlueHalfStar": ("blue", "empty"), "CompletedBlueStar": ("gold", "blue")}
STAR_COLOURS = {"gold": (245, 197, 66), "blue": (63, 169, 245), "empty": (78, 84, 98)}


# Store buttons with their caption drawn in: name, width, height, word, chevron direction.
BUTTONS = [("Unlock", 112, 48, "UNLOCK", 0), ("ArrowLeft", 48, 48, None, -1), ("ArrowRight", 48, 48, None, 1)]


def button_material(name):
    return "materials/store/%s.json" % name


def star_tex(name):
    return "textures/store/Stars/%s.png" % name

# 5 x 7 capitals and digits, one string of five "#"/"." per row.
GLYPHS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#", "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".#### #.... #.... #.... #.... #.... .####", "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####", "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".#### #.... #.... #.### #...# #...# .####", "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": "##### ..#.. ..#.. ..#.. ..#.. ..#.. #####", "J": "..### ...#. ...#. ...#. #..#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#", "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#", "N": "#...# ##..# #.#.# #..## #...# #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.", "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#", "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.", "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.", "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# ##.## #...#", "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..", "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.", "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####", "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.", "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": ".###. #.... #.... ####. #...# #...# .###.", "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.", "9": ".###. #...# #...# .#### ....# ....# .###.",
}


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_png(rel, pixels, size=SIZE, height=None):
    """pixels: size * height (default size) RGBA tuples, top row first."""
    width, height = size, height or size
    rows = b"".join(b"\x00" + b"".join(bytes(pixels[y * width + x]) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def luminance(c):
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255.0


def render(shade, size=SIZE, height=None):
    """Supersamples shade(u, v) -> (r, g, b, a) floats 0..255 (v down). v runs 0..1 over the height
    and u over the width in the same units, so a picture twice as wide has u 0..2."""
    out = []
    n = SAMPLES
    height = height or size
    for y in range(height):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = shade((x + (sx + 0.5) / n) / height, (y + (sy + 0.5) / n) / height)
                    # Premultiplied sums, so a colour at an edge keeps its hue.
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            if acc[3] > 0:
                px = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a)
            else:
                px = (0, 0, 0, 0)
            out.append(tuple(max(0, min(255, int(round(c)))) for c in px))
    return out


def text_mask(text, centre, height):
    """A test of (u, v) against the glyphs of text, centred at centre, height the glyphs' height."""
    cell = height / 7.0
    width = len(text) * 5 * cell + (len(text) - 1) * cell
    left, top = centre[0] - width / 2, centre[1] - height / 2

    def inside(u, v):
        gx, gy = (u - left) / cell, (v - top) / cell
        if gy < 0 or gy >= 7 or gx < 0:
            return False
        k, col = int(gx // 6), int(gx % 6)
        if k >= len(text) or col >= 5:
            return False
        rows = GLYPHS.get(text[k], "").split()
        return len(rows) == 7 and rows[int(gy)][col] == "#"
    return inside


def initials(name, most=2):
    letters = [w[0].upper() for w in name.split() if w and w[0].isalnum()]
    return "".join(letters[:most]) or "?"


# ---------------------------------------------------------------- team logos

def team_logo(colour, letters, rare):
    """A round emblem: the team's colour inside a light ring (gold for the rare teams), a darker
    band inside the ring, the initials in white, or in a dark shade when the colour is light."""
    base = rgb(colour)
    ring = (242, 194, 48) if rare else (245, 245, 245)
    band = mix(base, (0, 0, 0), 0.35)
    ink = (255, 255, 255) if luminance(base) < 0.68 else mix(base, (0, 0, 0), 0.7)
    glyphs = text_mask(letters, (0.5, 0.5), 0.34 if len(letters) < 2 else 0.3)

    def shade(u, v):
        d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
        if d > 0.48:
            return (0, 0, 0, 0)
        if d > 0.42:
            return ring + (255,)
        if d > 0.38:
            return band + (255,)
        if glyphs(u, v):
            return ink + (255,)
        # A soft highlight toward the upper left gives the disc some depth.
        light = max(0.0, 0.18 - ((u - 0.38) ** 2 + (v - 0.36) ** 2) ** 0.5 * 0.5)
        return mix(base, (255, 255, 255), light) + (255,)
    return render(shade)


# ---------------------------------------------------------------- dunk icons

def dunk_icon(index, letters):
    """A backboard and rim with the ball coming down into it along an arc that differs per dunk,
    and the dunk's initials under the net."""
    board, rim, net, ball = (235, 240, 248), (240, 110, 40), (220, 225, 235), (235, 120, 30)
    glyphs = text_mask(letters, (0.5, 0.86), 0.16)
    # The ball's place: each dunk comes at the rim from its own side and height.
    angle = [90, 35, 145, 20, 160][index % 5]
    bx = 0.5 + 0.22 * math.cos(math.radians(angle))
    by = 0.42 - 0.2 * math.sin(math.radians(angle))

    def shade(u, v):
        if glyphs(u, v):
            return (255, 255, 255, 255)
        # The hoop fills the space above the initials.
        u, v = 0.5 + (u - 0.5) / 1.35, 0.42 + (v - 0.4) / 1.35
        if (u - bx) ** 2 + (v - by) ** 2 < 0.085 ** 2:
            if abs(u - bx) < 0.012 or abs(v - by) < 0.012:
                return (60, 30, 10, 255)  # the ball's seams
            return ball + (255,)
        # The arc the ball came along: dots behind it.
        for k in range(1, 4):
            t = k * 0.06
            px = 0.5 + (0.22 + t) * math.cos(math.radians(angle))
            py = 0.42 - (0.2 + t) * math.sin(math.radians(angle))
            if (u - px) ** 2 + (v - py) ** 2 < (0.03 - k * 0.006) ** 2:
                return (255, 255, 255, 200 - k * 40)
        if 0.25 < u < 0.75 and 0.1 < v < 0.42 and (u < 0.28 or u > 0.72 or v < 0.13 or v > 0.39):
            return board + (255,)
        if 0.4 < u < 0.6 and 0.27 < v < 0.39 and (u < 0.42 or u > 0.58 or v < 0.29):
            return board + (255,)  # the square above the rim
        if 0.33 < u < 0.67 and 0.47 < v < 0.51:
            return rim + (255,)
        if 0.51 <= v < 0.7:
            t = (v - 0.51) / 0.19
            half = 0.17 - 0.06 * t
            if abs(u - 0.5) < half:
                strands = abs(((u - 0.5 + t * 0.04) * 30) % 2 - 1) < 0.25 or abs(((u - 0.5 - t * 0.04) * 30) % 2 - 1) < 0.25
                if strands:
                    return net + (230,)
        return (0, 0, 0, 0)
    return render(shade)


# ---------------------------------------------------------------- shared store pieces

def shoe_mask():
    """A sneaker seen from the side, toe to the right: only its alpha is used, so each pair's own
    texture (its colour above, a white band below) colours the upper and the sole."""
    # The pair's texture turns from its colour to white between 0.56 and 0.69 of its height: a thin
    # clear seam there keeps most of the blend off both parts.
    upper = [(0.1, 0.605), (0.1, 0.32), (0.16, 0.26), (0.3, 0.26), (0.36, 0.32), (0.5, 0.38), (0.68, 0.44),
             (0.86, 0.5), (0.93, 0.56), (0.93, 0.605)]
    sole = [(0.07, 0.635), (0.95, 0.635), (0.95, 0.72), (0.9, 0.76), (0.07, 0.76)]

    def inside(poly, u, v):
        hit = False
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[i - 1]
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def shade(u, v):
        # The collar's opening and the lace holes stay clear.
        if (u - 0.24) ** 2 / 0.006 + (v - 0.27) ** 2 / 0.002 < 1:
            return (0, 0, 0, 0)
        for k in range(3):
            if (u - (0.42 + k * 0.09)) ** 2 + (v - (0.43 + k * 0.03)) ** 2 < 0.018 ** 2:
                return (0, 0, 0, 0)
        if inside(upper, u, v) or inside(sole, u, v):
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return render(shade)


def shoe_front_mask():
    """The same sneaker seen from its toe, as wide as 0.45 of its length and on the side view's bands:
    crossed with the side view, a turning pair shows at every angle."""
    def shade(u, v):
        # The upper: a rounded toe cap under the collar; the sole a little wider.
        if 0.635 <= v <= 0.76 and abs(u - 0.5) <= 0.215 - max(v - 0.72, 0.0):
            return (255, 255, 255, 255)
        if 0.26 <= v <= 0.605:
            half = 0.2 * (((v - 0.26) / 0.12) ** 0.5 if v < 0.38 else 1.0)
            if abs(u - 0.5) <= max(half, 0.08):
                return (255, 255, 255, 255)
        return (0, 0, 0, 0)
    return render(shade)


def tile_face():
    """The store tile: a rounded card, light at its edge, a little lighter toward the top."""
    def shade(u, v):
        r, e = 0.12, 0.04
        qx, qy = max(abs(u - 0.5) - (0.5 - r), 0.0), max(abs(v - 0.5) - (0.5 - r), 0.0)
        d = (qx * qx + qy * qy) ** 0.5 - r  # negative inside the rounded square
        if d > 0:
            return (0, 0, 0, 0)
        if d > -e:
            return (120, 150, 190, 255)
        return mix((52, 72, 104), (30, 42, 64), v) + (255,)
    return render(shade)


def lock_icon():
    """A padlock in white, tinted by the lock materials (plain and gold)."""
    def shade(u, v):
        body = 0.22 < u < 0.78 and 0.45 < v < 0.9
        d = ((u - 0.5) ** 2 + (v - 0.45) ** 2) ** 0.5
        shackle = v < 0.47 and 0.15 < d < 0.24
        keyhole = (u - 0.5) ** 2 + (v - 0.62) ** 2 < 0.05 ** 2 or (abs(u - 0.5) < 0.022 and 0.62 < v < 0.78)
        if body and not keyhole:
            return (255, 255, 255, 255)
        if shackle:
            return (230, 230, 230, 255)
        return (0, 0, 0, 0)
    return render(shade)


def sparkle(size):
    """A four-pointed star with a soft glow, white: each particle system tints it."""
    def shade(u, v):
        x, y = abs(u - 0.5) * 2, abs(v - 0.5) * 2
        star = (x ** 0.5 + y ** 0.5) < 0.95
        glow = max(0.0, 1.0 - (x * x + y * y) ** 0.5) ** 2
        a = 255 if star else 255 * glow * 0.7
        return (255, 255, 255, a)
    return render(shade, size)


def star(left, right):
    """A five-pointed star, its left and right halves filled in their own colours, with a thin
    darker edge so an empty star still shows its shape."""
    outer, inner, cx, cy = 0.48, 0.2, 0.5, 0.53
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.radians(-90 + k * 36)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def edge_distance(u, v):
        best = 1.0
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)))
            best = min(best, ((u - x1 - t * dx) ** 2 + (v - y1 - t * dy) ** 2) ** 0.5)
        return best

    def inside(u, v):
        hit = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def shade(u, v):
        if not inside(u, v):
            return (0, 0, 0, 0)
        fill = STAR_COLOURS[left if u < 0.5 else right]
        if edge_distance(u, v) < 0.035:
            return mix(fill, (0, 0, 0), 0.35) + (255,)
        return fill + (255,)
    return render(shade)


def coin():
    """A gold coin: a darker rim, a raised inner ring and a light glint."""
    gold, dark, light = (245, 197, 66), (184, 128, 24), (255, 236, 160)

    def shade(u, v):
        d = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
        if d > 0.48:
            return (0, 0, 0, 0)
        if d > 0.42 or 0.3 < d < 0.34:
            return dark + (255,)
        glint = max(0.0, 1.0 - (((u - 0.36) ** 2 + (v - 0.34) ** 2) ** 0.5) / 0.14)
        return mix(gold, light, glint) + (255,)
    return render(shade)


def scratch_coating():
    """The scratch card's silver coating: diagonal sheen bands and a row of gold diamonds across the
    middle (the same from every side, as the card's mapping may turn it)."""
    silver, light, gold = (150, 156, 168), (196, 202, 212), (242, 193, 46)

    def shade(u, v):
        band = (u + v) * 6.0 % 1.0
        c = light if band < 0.35 else silver
        for cx in (0.25, 0.5, 0.75):
            if abs(u - cx) + abs(v - 0.5) < 0.09:
                c = gold
        edge = min(u, v, 1 - u, 1 - v)
        if edge < 0.04:
            c = (110, 116, 128)
        return c + (255,)
    return render(shade)


def button_face(width, height, word=None, arrow=0):
    """An orange button with rounded corners and a white word or chevron (arrow -1 left, +1 right).
    Baked in because a label under a scaled button would stretch with it."""
    face, edge = (242, 160, 7), (196, 118, 4)
    aspect = width / height
    glyphs = text_mask(word, (aspect / 2, 0.5), 0.42) if word else None

    def chevron(u, v):
        x, y = (u - aspect / 2) * arrow, abs(v - 0.5)
        return abs(x + y - 0.1) < 0.08 and y < 0.24

    def shade(u, v):
        r = 0.16
        qx, qy = max(abs(u - aspect / 2) - (aspect / 2 - r), 0.0), max(abs(v - 0.5) - (0.5 - r), 0.0)
        d = (qx * qx + qy * qy) ** 0.5 - r
        if d > 0:
            return (0, 0, 0, 0)
        if (glyphs and glyphs(u, v)) or (arrow and chevron(u, v)):
            return (255, 255, 255, 255)
        return (edge if d > -0.05 else face) + (255,)
    return render(shade, width, height)


def catalogue():
    with open(os.path.join(ROOT, CATALOGUE)) as f:
        for comp in json.load(f)["components"]:
            if comp.get("type") == "CharacterManager":
                return comp
    raise SystemExit(CATALOGUE + ": no CharacterManager")


def main():
    items = catalogue()
    for team in items["teams"]:
        if "logoTex" in team:
            write_png(team["logoTex"], team_logo(team.get("color", "#FFFFFF"), initials(team["name"]),
                                                  team.get("rareItem", False)))
    for k, dunk in enumerate(items["dunks"]):
        if "dunkMat" in dunk:
            tex = "textures/store/Dunks/%d.png" % dunk["id"]
            name = dunk["name"]
            write_png(tex, dunk_icon(k, initials(name, 3) if " " in name else name[:3].upper()))
            write_json(dunk["dunkMat"], {"shader": "Unlit/Transparent", "renderQueue": 3000,
                                         "properties": {"_Color": "#FFFFFF", "_MainTex": tex}})
    write_png("textures/store/ShoeMask.png", shoe_mask())
    write_json(SHOE_TILE, {"shader": "Unlit/Alpha Mask", "renderQueue": 3000,
                           "properties": {"_MainColor": "#FFFFFF", "_AlphaTex": "textures/store/ShoeMask.png"}})
    write_png("textures/store/ShoeFrontMask.png", shoe_front_mask())
    write_json(SHOE_FRONT_TILE, {"shader": "Unlit/Alpha Mask", "renderQueue": 3000,
                                 "properties": {"_MainColor": "#FFFFFF", "_AlphaTex": "textures/store/ShoeFrontMask.png"}})
    write_png("textures/store/TileFace.png", tile_face())
    write_json(TILE_FACE, {"shader": "Unlit/Transparent", "renderQueue": 3000,
                           "properties": {"_Color": "#FFFFFF", "_MainTex": "textures/store/TileFace.png"}})
    write_png(LOCK_TEX, lock_icon())
    write_png(COIN_TEX, coin())
    write_png(SCRATCH_TEX, scratch_coating())
    for name, width, height, word, arrow in BUTTONS:
        tex = "textures/store/%s.png" % name
        write_png(tex, button_face(width, height, word, arrow), width, height)
        write_json(button_material(name), {"shader": "Unlit/Transparent", "renderQueue": 3000,
                                           "properties": {"_Color": "#FFFFFF", "_MainTex": tex}})
    for name, (left, right) in STARS.items():
        write_png(star_tex(name), star(left, right))
    write_png("textures/store/Sparkle.png", sparkle(32), 32)
    write_json(SPARKLE, {"shader": "Particles/Additive", "renderQueue": 3100,
                         "properties": {"_TintColor": [1, 1, 1, 1], "_MainTex": "textures/store/Sparkle.png"}})


if __name__ == "__main__":
    main()
