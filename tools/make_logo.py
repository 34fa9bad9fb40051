#!/usr/bin/env python3
"""Writes the opening scene's emblem: a basketball in a gold orbit over the COURTSIDE word mark, on a
transparent ground (the scene's own background shows around it), and its material.

Run from the repository root: python3 tools/make_logo.py
"""
import math

from make_store_art import mix, render, text_mask, write_json, write_png

LOGO_TEX = "textures/menus/Logo.png"
LOGO_MAT = "materials/menus/Logo.json"
WIDTH, HEIGHT = 384, 192  # 2:1, as the emblem's quad in scenes/Start.json

ORANGE, DEEP, SEAM = (240, 120, 36), (176, 68, 18), (42, 22, 14)
GOLD, AMBER, INK = (255, 214, 90), (242, 160, 7), (20, 28, 42)
BALL = (1.0, 0.36, 0.27)  # centre u, v and radius, in picture heights (u runs 0..2)
WORD, WORD_TOP, WORD_HEIGHT = "COURTSIDE", 0.7, 0.22


# Whether (u, v) falls in a lit cell of the word mark's 5 x 7 glyphs.
word_cell = text_mask(WORD, (1.0, WORD_TOP + WORD_HEIGHT / 2), WORD_HEIGHT)


def word_near(u, v, reach):
    """Whether a lit cell lies within reach of (u, v): the word's outline."""
    return any(word_cell(u + du, v + dv) for du, dv in ((reach, 0), (-reach, 0), (0, reach), (0, -reach),
                                                      (reach, reach), (-reach, -reach), (reach, -reach), (-reach, reach)))


def ball(u, v):
    """The ball, lit from the upper left, with its four seams; None outside it."""
    cx, cy, r = BALL
    x, y = (u - cx) / r, (v - cy) / r
    d = x * x + y * y
    if d > 1.0:
        return None
    if d > 0.9:
        return SEAM
    seam = 0.045
    # The upright and the level seam, and the two side seams curving towards the edge.
    side = abs(abs(x) - (0.55 + 0.3 * y * y))
    if abs(x) < seam or abs(y) < seam or side < seam:
        return SEAM
    light = max(0.0, 1.0 - math.hypot(x + 0.35, y + 0.4) / 1.1)
    return mix(mix(DEEP, ORANGE, min(1.0, 0.35 + 0.9 * (1.0 - d))), (255, 200, 140), light * 0.55)


def orbit(u, v, front):
    """The gold ring tilted around the ball: its front half passes over the ball, its back half behind."""
    cx, cy, r = BALL
    x, y = (u - cx) / (r * 1.75), (v - cy - 0.04) / (r * 0.42)
    ring = abs(math.hypot(x, y) - 1.0) < 0.07
    return ring and ((y > 0) == front)


def shade(u, v):
    if orbit(u, v, True):
        return GOLD + (255,)
    c = ball(u, v)
    if c is not None:
        return c + (255,)
    if orbit(u, v, False):
        return AMBER + (255,)
    if word_cell(u, v):
        t = (v - WORD_TOP) / WORD_HEIGHT
        return mix(GOLD, AMBER, t) + (255,)
    if word_near(u, v, 0.018):
        return INK + (255,)
    if word_cell(u - 0.012, v - 0.02):  # a drop shadow to the lower right
        return INK + (150,)
    return (0, 0, 0, 0)


def main():
    write_png(LOGO_TEX, render(shade, WIDTH, HEIGHT), WIDTH, HEIGHT)
    write_json(LOGO_MAT, {"shader": "Unlit/Transparent", "renderQueue": 3000,
                          "properties": {"_Color": "#FFFFFF", "_MainTex": LOGO_TEX}})


if __name__ == "__main__":
    main()
