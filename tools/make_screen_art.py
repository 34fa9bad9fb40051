#!/usr/bin/env python3
"""Writes the pictures of the pre-match map and of the high-score rows: the map's land (a stylised
continent with its two islands, each team's home in its own landscape), the town marker drawn at
every location, the match pin and the medal behind a score row's star. Small PNGs, drawn with the
store art's writer (tools/make_store_art.py).

The map's places are LOCATIONS below, in map units (the land quad's local units, x right, y up);
tools/make_gameflow.py puts each team's location marker there. Run after tools/make_players.py:

    python3 tools/make_screen_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_store_art import catalogue, mix, render, write_json, write_png  # noqa: E402

# Where each team's home lies on the map, by team name, and what land surrounds it.
LOCATIONS = {
    "Glacier Wolves": ((-3.0, 4.4), (214, 230, 240)),
    "Storm Titans": ((2.2, 3.6), (128, 132, 146)),
    "Summit Rams": ((-6.6, 2.0), (150, 130, 112)),
    "Canyon Coyotes": ((-7.2, -1.4), (206, 124, 72)),
    "Mesa Scorpions": ((-3.6, -3.1), (222, 184, 104)),
    "Prairie Bison": ((-0.4, 0.4), (172, 196, 98)),
    "Delta Gators": ((3.4, -3.4), (86, 152, 84)),
    "Bayou Herons": ((6.6, -1.6), (62, 124, 92)),
    "Harbor Hawks": ((7.6, 1.6), (118, 178, 112)),
    "Neon Phantoms": ((5.0, 3.9), (146, 118, 170)),
    "Volcano Kings": ((-10.2, -4.4), (92, 72, 70)),
    "Golden Giants": ((10.4, -4.6), (232, 202, 124)),
}
MAP_SIZE = (44.0, 26.0)   # the land quad, in map units
MAP_PIXELS = 16           # per map unit
MAP_TEX = "textures/screens/TeamMap.png"
TOWN_TEX = "textures/screens/Town.png"
PIN_TEX = "textures/screens/MatchPin.png"
BADGE_TEX = "textures/screens/ScoreBadge.png"
PAGE_DOTS_TEX = "textures/screens/PageDots.png"
PAGE_DOTS = 3             # round dots on the 4:1 picture of the high-score board's pages
PIN_TIP = 0.92            # the pin picture's tip, as a fraction of its height from the top
# Materials the screens use (tools/make_gameflow.py and tools/make_menus.py name them).
MAP_MAT = "materials/screens/TeamMap.json"
TOWN_MAT = "materials/screens/Town.json"
PIN_MAT = "materials/screens/MatchPin.json"
BADGE_MAT = "materials/screens/ScoreBadge.json"
PAGE_DOTS_MAT = "materials/screens/PageDots.json"

# The continent: an ellipse with a wavy coast, and two round islands off its southern corners.
CONTINENT = ((0.0, 0.4), (10.4, 6.0))
ISLANDS = [((-10.2, -4.4), 1.7), ((10.4, -4.6), 1.8)]
RIVER = [(2.2, 3.2), (1.4, 1.4), (1.9, -0.8), (3.0, -2.6), (3.5, -5.4)]
PEAKS = [(-7.4, 2.6), (-6.0, 2.8), (-5.4, 1.6), (-7.8, 1.2), (1.2, 4.0), (3.2, 4.1), (2.8, 2.8)]
SEA, SHALLOW, SAND = (34, 86, 140), (70, 140, 190), (226, 208, 156)


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def land_height(x, y):
    """Positive on land, falling through zero at the coast (about one unit per map unit)."""
    (cx, cy), (rx, ry) = CONTINENT
    dx, dy = (x - cx) / rx, (y - cy) / ry
    wave = 0.07 * math.sin(1.3 * x + 0.7 * y) + 0.05 * math.sin(2.3 * y - 0.9 * x + 1.0) \
        + 0.03 * math.sin(3.7 * x + 2.9 * y)
    h = (1.0 - math.sqrt(dx * dx + dy * dy) + wave) * min(rx, ry)
    for (ix, iy), r in ISLANDS:
        d = math.hypot(x - ix, y - iy)
        h = max(h, r - d + 0.15 * math.sin(3 * math.atan2(y - iy, x - ix) + ix))
    return h


def segment_distance(x, y, a, b):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x1 - t * dx, y - y1 - t * dy)


def team_map(homes):
    """The land picture: sea with a lighter shallow band and faint grid, beaches, the landscape of
    each home blended into its neighbours', mountain peaks, a river to the delta and a glow over
    the city. homes: [(x, y), colour] of every team. Pixels on the coast average four samples."""
    w, h = MAP_SIZE
    px = 1.0 / MAP_PIXELS

    def colour_at(x, y):
        ground = land_height(x, y)
        # The sea: deeper toward the picture's edge, a shallow band along every coast, a grid.
        edge = max(abs(x) / (w / 2), abs(y) / (h / 2))
        water = mix(SEA, (22, 58, 100), smooth(0.55, 1.0, edge))
        water = mix(water, SHALLOW, smooth(-1.2, 0.0, ground) * 0.8)
        grid = min(abs(x / 4.0 - round(x / 4.0)) * 4.0, abs(y / 4.0 - round(y / 4.0)) * 4.0)
        water = mix(water, (120, 170, 210), (1.0 - smooth(0.0, 0.06, grid)) * 0.25)
        if ground < -px:
            return water
        weights, acc = 0.0, [0.0, 0.0, 0.0]
        for (hx, hy), colour in homes:
            wgt = 1.0 / (1.0 + ((x - hx) ** 2 + (y - hy) ** 2) * 0.35) ** 3
            weights += wgt
            for k in range(3):
                acc[k] += colour[k] * wgt
        c = tuple(a / weights for a in acc)
        # Light from the upper left over the coast's slope, a beach and a dark rim at the sea.
        c = mix(c, (255, 250, 235), 0.12 * (1.0 - smooth(0.0, 2.5, ground)))
        c = mix(SAND, c, smooth(0.15, 0.4, ground))
        for peak in PEAKS:
            u, v = x - peak[0], y - peak[1]
            if abs(u) < 0.8 and -0.1 < v < 1.0 and abs(u) < 0.8 * (1.0 - v):
                c = mix(c, (235, 238, 244) if v > 0.6 else ((170, 160, 150) if u < 0 else (104, 96, 92)), 0.85)
        river = min(segment_distance(x, y, RIVER[k], RIVER[k + 1]) for k in range(len(RIVER) - 1))
        c = mix(c, SHALLOW, 1.0 - smooth(0.1, 0.2, river))
        city = math.hypot(x - 5.0, y - 3.9)
        c = mix(c, (226, 96, 214), 0.35 * (1.0 - smooth(0.0, 1.6, city)))
        crater = math.hypot(x + 10.2, y + 4.4)
        c = mix(c, (238, 86, 40), 1.0 - smooth(0.35, 0.5, crater))
        c = mix(c, (40, 60, 80), (1.0 - smooth(0.0, 0.1, ground)) * 0.6)
        return mix(water, c, smooth(-px / 2, px / 2, ground))

    out = []
    q = px / 4
    for row in range(int(h * MAP_PIXELS)):
        y = h / 2 - (row + 0.5) * px
        for col in range(int(w * MAP_PIXELS)):
            x = -w / 2 + (col + 0.5) * px
            if abs(land_height(x, y)) < 2 * px:
                samples = [colour_at(x + dx, y + dy) for dx in (-q, q) for dy in (-q, q)]
                c = tuple(sum(s[k] for s in samples) / 4 for k in range(3))
            else:
                c = colour_at(x, y)
            out.append(tuple(int(round(v)) for v in c) + (255,))
    return out, int(w * MAP_PIXELS), int(h * MAP_PIXELS)


def town():
    """A location's marker: a cream dot in a dark ring, with a soft shadow."""
    def shade(u, v):
        d = math.hypot(u - 0.5, v - 0.5)
        if d < 0.22:
            return (250, 238, 200, 255)
        if d < 0.34:
            return (30, 40, 58, 255)
        if d < 0.46:
            return (20, 28, 40, 120 * (0.46 - d) / 0.12)
        return (0, 0, 0, 0)
    return render(shade)


def pin():
    """The match pin: a red drop with a white centre, its tip PIN_TIP down, a shadow under the tip."""
    red, dark, light = (226, 52, 40), (150, 26, 20), (255, 128, 112)
    cx, cy, r = 1.0 / 3.0, 0.32, 0.26  # u runs 0..2/3 over the picture's width
    tip = PIN_TIP
    # The sides of the drop touch the head's circle where the lines from the tip meet it.
    reach = tip - cy
    half = math.asin(r / reach)

    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if d <= r:
            return d - r
        if cy <= v <= tip:
            angle = math.atan2(abs(u - cx), tip - v)
            if angle < half:
                return -1e-3 * (half - angle)
        return 1.0

    def shade(u, v):
        shadow = ((u - cx) / 0.16) ** 2 + ((v - tip) / 0.035) ** 2
        if inside(u, v) > 0:
            return (0, 0, 0, 90) if shadow < 1 else (0, 0, 0, 0)
        d = math.hypot(u - cx, v - cy)
        if d < 0.1:
            return (255, 250, 244, 255)
        glint = max(0.0, 1.0 - math.hypot(u - cx + 0.1, v - cy + 0.1) / 0.12)
        edge = d > r - 0.035 and v < cy + 0.05
        c = dark if edge or abs(u - cx) > (r - 0.035) * (tip - v) / reach else mix(red, light, glint * 0.7)
        return c + (255,)
    return render(shade, 64, 96)


def badge():
    """The medal behind a score row's star: a navy disc in a gold ring, lighter toward the top."""
    gold, deep = (242, 194, 48), (150, 110, 20)

    def shade(u, v):
        d = math.hypot(u - 0.5, v - 0.5)
        if d > 0.48:
            return (0, 0, 0, 0)
        if d > 0.42:
            return gold + (255,)
        if d > 0.39:
            return deep + (255,)
        return mix((52, 84, 140), (22, 36, 66), v) + (255,)
    return render(shade)


def page_dots():
    """The high-score board's page marks: PAGE_DOTS light round dots spaced along a 4:1 strip."""
    def shade(u, v):
        for k in range(PAGE_DOTS):
            if math.hypot(u - (k + 0.5) * 4.0 / PAGE_DOTS, v - 0.5) < 0.36:
                return (230, 234, 240, 255)
        return (0, 0, 0, 0)
    return render(shade, 64, 16)


def material(path, texture):
    write_json(path, {"shader": "Unlit/Transparent", "renderQueue": 3000,
                      "properties": {"_Color": "#FFFFFF", "_MainTex": texture}})


def main():
    teams = [t["name"] for t in catalogue()["teams"]]
    missing = [name for name in teams if name not in LOCATIONS]
    if missing:
        raise SystemExit("no map location for " + ", ".join(missing))
    picture, width, height = team_map([LOCATIONS[name] for name in teams])
    write_png(MAP_TEX, picture, width, height)
    write_json(MAP_MAT, {"shader": "Unlit/Texture", "properties": {"_MainTex": MAP_TEX}})
    write_png(TOWN_TEX, town())
    material(TOWN_MAT, TOWN_TEX)
    write_png(PIN_TEX, pin(), 64, 96)
    material(PIN_MAT, PIN_TEX)
    write_png(BADGE_TEX, badge())
    material(BADGE_MAT, BADGE_TEX)
    write_png(PAGE_DOTS_TEX, page_dots(), 64, 16)
    material(PAGE_DOTS_MAT, PAGE_DOTS_TEX)


if __name__ == "__main__":
    main()
