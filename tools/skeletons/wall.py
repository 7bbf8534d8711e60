#!/usr/bin/env python3
"""Generates assets/skeletons/wall.json: one wall segment, a barricade of sandbags between two
timber posts with a steel plate, 0.64 wide and 1.6 tall on its origin. Three skins are its three
pictures, chosen by health: "whole", "damaged" (torn bags, holes, a loose plank) and "broken"
(a low heap of rubble and a snapped post). The slot "shadow" is its ground shadow."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import Skeleton, out_path  # noqa: E402

OUT = out_path('wall.json')
BAG, BAG_DARK, BAG_TORN = '#b89c6a', '#94794e', '#7a6442'
WOOD, WOOD_DARK, STEEL, RIVET = '#6f4a2a', '#4e331c', '#6f7984', '#a9b2bb'
HOLE, CRACK = '#2b231b', '#3b3024'

sk = Skeleton()
sk.bone('root')
sk.slot('shadow', 'root', 'shadow')
sk.poly('shadow', 'shadow', [(-0.42, -0.04), (0.42, -0.04), (0.36, 0.06), (-0.36, 0.06)],
        '#00000059')

ROWS, ROW_H, BAG_W = 11, 0.145, 0.23


def bag(w, h):
    x, y = w / 2, h / 2
    c = min(w, h) * 0.3
    return [(-x + c, -y), (x - c, -y), (x, -y + c), (x, y - c), (x - c, y), (-x + c, y),
            (-x, y - c), (-x, -y + c)]


bags = []
for row in range(ROWS):
    shift = 0.0 if row % 2 == 0 else BAG_W / 2
    x = -0.3 + shift - BAG_W / 2 + BAG_W / 2
    cols = []
    xs = [-0.2 + shift, 0.03 + shift, 0.26 + shift] if row % 2 == 0 else [-0.26, -0.08, 0.14]
    for col, cx in enumerate(xs):
        if cx > 0.24:
            cx = 0.22
        cols.append((row, col, cx, 0.075 + row * ROW_H))
    bags.extend(cols)

for row, col, cx, cy in bags:
    sk.slot('bag_%d_%d' % (row, col), 'root', 'bag_%d_%d' % (row, col))
for name in ('post_left', 'post_right', 'plank', 'plate', 'rivets', 'holes', 'cracks',
             'rubble', 'wire'):
    sk.slot(name, 'root', name)

rng = random.Random(7)
for skin in ('whole', 'damaged', 'broken'):
    for row, col, cx, cy in bags:
        slot = 'bag_%d_%d' % (row, col)
        w, h = BAG_W - 0.01, ROW_H + 0.01
        tilt = rng.uniform(-3, 3)
        color = BAG if (row + col) % 3 else BAG_DARK
        if skin == 'damaged' and (row == 10 or (row, col) in ((9, 1), (6, 2), (5, 0), (8, 2))):
            continue
        if skin == 'damaged' and (row * 3 + col) % 4 == 1:
            color = BAG_TORN
            tilt += rng.uniform(-10, 10)
        if skin == 'broken':
            if row > 3 or (row == 3 and col != 1) or (row == 2 and col == 2):
                continue
            color = BAG_TORN if (row + col) % 2 else BAG_DARK
            tilt += rng.uniform(-18, 18)
            cy -= 0.01 * row
        sk.poly(slot, slot, bag(w, h), color, (cx, cy), tilt, skin=skin)

    top = {'whole': 1.6, 'damaged': 1.52, 'broken': 0.72}[skin]
    if skin == 'broken':
        sk.poly('post_left', 'post_left', [(-0.33, 0.0), (-0.25, 0.0), (-0.25, 0.62), (-0.28, 0.7),
                                           (-0.3, 0.6), (-0.33, 0.66)], WOOD_DARK, skin=skin)
        sk.poly('post_right', 'post_right', [(0.25, 0.0), (0.33, 0.0), (0.33, 0.35), (0.3, 0.42),
                                             (0.27, 0.33), (0.25, 0.38)], WOOD_DARK, skin=skin)
        sk.poly('plank', 'plank', [(-0.05, 0.0), (0.45, 0.06), (0.44, 0.12), (-0.06, 0.06)], WOOD,
                skin=skin)
        sk.poly('rubble', 'rubble', [(-0.4, 0.0), (0.42, 0.0), (0.36, 0.09), (0.1, 0.14),
                                     (-0.2, 0.11), (-0.38, 0.07)], '#5c5348', skin=skin)
        sk.poly('holes', 'holes', [(-0.1, 0.45), (0.05, 0.5), (0.12, 0.42), (0.0, 0.38)], HOLE,
                skin=skin)
        continue
    sk.rect('post_left', 'post_left', (0.08, top), WOOD, (-0.29, top / 2), skin=skin)
    if skin == 'whole':
        sk.rect('post_right', 'post_right', (0.08, top), WOOD, (0.29, top / 2), skin=skin)
        sk.rect('plank', 'plank', (0.72, 0.09), WOOD_DARK, (0, 1.12), skin=skin)
        sk.poly('plate', 'plate', [(-0.2, 0.35), (0.2, 0.35), (0.2, 0.78), (-0.2, 0.78)], STEEL,
                skin=skin)
        sk.poly('rivets', 'rivets', [(-0.17, 0.74), (-0.15, 0.74), (-0.15, 0.76), (-0.17, 0.76)],
                RIVET, skin=skin)
        sk.line('wire', 'wire', (-0.34, 1.58), (0.34, 1.58), 0.03, '#8a8f94', skin=skin)
    else:
        sk.poly('post_right', 'post_right', [(0.25, 0.0), (0.33, 0.0), (0.33, 1.05), (0.3, 1.12),
                                             (0.27, 1.02), (0.25, 1.08)], WOOD, skin=skin)
        sk.rect('plank', 'plank', (0.72, 0.09), WOOD_DARK, (0.02, 1.0), -14, skin=skin)
        sk.poly('plate', 'plate', [(-0.2, 0.35), (0.18, 0.33), (0.22, 0.6), (0.1, 0.7),
                                   (0.16, 0.78), (-0.2, 0.78)], '#5e666f', skin=skin)
        sk.poly('holes', 'holes', [(-0.02, 1.2), (0.14, 1.28), (0.2, 1.16), (0.08, 1.08)], HOLE,
                skin=skin)
        sk.poly('cracks', 'cracks', [(-0.12, 0.52), (-0.02, 0.58), (0.06, 0.5), (0.12, 0.56),
                                     (0.12, 0.53), (0.06, 0.47), (-0.02, 0.55), (-0.12, 0.49)],
                CRACK, skin=skin)
        sk.line('wire', 'wire', (-0.34, 1.5), (0.1, 1.42), 0.03, '#8a8f94', skin=skin)

sk.write(OUT)
