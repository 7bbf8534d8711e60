#!/usr/bin/env python3
"""Generates assets/skeletons/zombie3.json: the flyer, a rotten carrion bird with ragged dark
wings, a bald pink head, a red eye and a hooked beak. It hovers about 0.8 above its ground
point and faces left; it lies on the ground, wings splayed, after "dead1A"."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from skel import Rig, out_path  # noqa: E402

OUT = out_path('zombie3.json')
FEATHER, FEATHER_FAR, TIP, BONE = '#2e2438', '#221a2a', '#4d3d5c', '#d8d0c0'
SKIN, EYE, BEAK = '#c79a9a', '#ff3b2f', '#c9a23a'
BODY_Y = 0.78

sk = Rig()
sk.bone('root')
sk.bone('ref_origin', 'root')
sk.bone('body', 'root', (0, BODY_Y))
sk.bone('ref_chest', 'body', (-0.04, 0.0))
sk.bone('ref_shoulder_left', 'body', (-0.08, 0.07))
sk.bone('ref_shoulder_right', 'body', (0.06, 0.07))
sk.bone('wing_back', 'body', (0.02, 0.07), 55, 0.5)
sk.bone('tail', 'body', (0.17, 0.0), -8, 0.2)
sk.bone('leg_back', 'body', (0.03, -0.08), -80, 0.16)
sk.bone('leg_front', 'body', (-0.04, -0.08), -95, 0.16)
sk.bone('neck', 'body', (-0.16, 0.05), 20, 0.1)
sk.bone('head', 'neck', (0.08, 0), -20, 0.12)
sk.bone('ref_head', 'head', (-0.03, 0.02))
sk.bone('ref_overhead', 'head', (0.0, 0.3))
sk.bone('off_fire', 'head', (-0.2, -0.03))
sk.bone('wing_front', 'body', (-0.01, 0.06), 70, 0.55)

WING = [(0.0, 0.05), (0.2, 0.06), (0.42, 0.04), (0.55, 0.0), (0.5, -0.04), (0.52, -0.07),
        (0.42, -0.08), (0.44, -0.12), (0.33, -0.11), (0.34, -0.16), (0.22, -0.13), (0.2, -0.18),
        (0.1, -0.12), (0.0, -0.06)]

sk.slot('wing_back', 'wing_back', 'wing_back')
sk.poly('wing_back', 'wing_back', WING, FEATHER_FAR)
sk.slot('tail', 'tail', 'tail')
sk.poly('tail', 'tail', [(0, 0.04), (0.2, 0.07), (0.24, 0.0), (0.19, -0.03), (0.22, -0.07),
                         (0, -0.04)], FEATHER)
for leg in ('leg_back', 'leg_front'):
    sk.slot(leg, leg, leg)
    sk.line(leg, leg, (0, 0), (0.15, 0), 0.025, '#8a7a52')
    sk.slot(leg + '_claw', leg, leg + '_claw')
    sk.poly(leg + '_claw', leg + '_claw', [(0.13, -0.05), (0.2, -0.04), (0.18, 0.0), (0.21, 0.05),
                                           (0.14, 0.04)], '#6a5a3a')
sk.slot('body', 'body', 'body')
sk.poly('body', 'body', [(-0.2, 0.02), (-0.12, 0.1), (0.05, 0.11), (0.18, 0.05), (0.2, -0.02),
                         (0.1, -0.09), (-0.08, -0.1), (-0.18, -0.05)], FEATHER)
sk.slot('ribs', 'body', 'ribs')
sk.poly('ribs', 'ribs', [(-0.1, -0.02), (0.04, -0.01), (0.06, -0.08), (-0.08, -0.09)], '#6e2a2a')
sk.slot('rib_lines', 'body', 'rib_lines')
sk.line('rib_lines', 'rib_lines', (-0.06, -0.02), (-0.05, -0.085), 0.014, BONE)
sk.slot('rib_lines2', 'body', 'rib_lines2')
sk.line('rib_lines2', 'rib_lines2', (-0.01, -0.015), (0.0, -0.085), 0.014, BONE)
sk.slot('neck', 'neck', 'neck')
sk.rect('neck', 'neck', (0.12, 0.05), SKIN, (0.04, 0))
sk.slot('ruff', 'neck', 'ruff')
sk.poly('ruff', 'ruff', [(0.06, 0.06), (0.13, 0.04), (0.15, -0.05), (0.07, -0.06), (0.1, 0.0)],
        TIP)
sk.slot('skull', 'head', 'skull')
sk.circle('skull', 'skull', 0.065, SKIN, (0.0, 0.0), 14)
sk.slot('beak', 'head', 'beak')
sk.poly('beak', 'beak', [(-0.05, 0.03), (-0.19, 0.0), (-0.21, -0.04), (-0.17, -0.03),
                         (-0.05, -0.02)], BEAK)
sk.poly('beak', 'beak_open', [(-0.05, 0.03), (-0.19, 0.03), (-0.21, -0.0), (-0.12, 0.0),
                              (-0.19, -0.07), (-0.05, -0.03)], BEAK)
sk.slot('eye', 'head', 'eye')
sk.circle('eye', 'eye', 0.02, EYE, (-0.025, 0.015), 8)
sk.poly('eye', 'eye_shut', [(-0.045, 0.01), (-0.005, 0.012), (-0.005, 0.02), (-0.045, 0.02)],
        '#5a2020')
sk.slot('wing_front', 'wing_front', 'wing_front')
sk.poly('wing_front', 'wing_front', WING, FEATHER)
sk.slot('wing_tip', 'wing_front', 'wing_tip')
sk.poly('wing_tip', 'wing_tip', [(0.3, 0.05), (0.42, 0.04), (0.55, 0.0), (0.5, -0.04),
                                 (0.52, -0.07), (0.42, -0.08), (0.38, -0.02)], TIP)
sk.slot('wing_bone', 'wing_front', 'wing_bone')
sk.line('wing_bone', 'wing_bone', (0.03, 0.02), (0.3, 0.03), 0.016, BONE)
sk.slot('off_fire', 'off_fire', 'off_fire')
sk.point('off_fire', 'off_fire')


def flap(name, duration, swing, bob, n=8):
    """Wings beat between raised (up and a little forward) and down-back; the body rises on the
    downstroke; the far wing lags a little behind the near one."""
    a = sk.anim(name, duration)
    frames = []
    for i in range(n + 1):
        p = i / n
        c = math.cos(2 * math.pi * p)
        lag = math.cos(2 * math.pi * p - 0.5)
        frames.append((duration * p, {
            'wing_front': 60 + swing * c, 'wing_back': 50 + 0.8 * swing * lag,
            'body': (0, BODY_Y + bob * math.sin(2 * math.pi * p)),
            'tail': -8 + 6 * c, 'neck': 20 + 5 * math.sin(2 * math.pi * p),
            'leg_front': -95 + 6 * c, 'leg_back': -80 + 6 * c}))
    return sk.keyed(a, frames)


flap('fly1', 0.5, 80, 0.04)
flap('fly2', 0.8, 55, 0.06)

a = sk.anim('peck', 0.7)
sk.keyed(a, [(0, {'neck': 20, 'head': -20, 'body': (0, BODY_Y, 0), 'wing_front': 70}),
             (0.25, {'neck': 60, 'head': -10, 'body': (0.06, BODY_Y + 0.06, -8),
                     'wing_front': 120}),
             (0.35, {'neck': -10, 'head': -30, 'body': (-0.12, BODY_Y - 0.08, 14),
                     'wing_front': 20}),
             (0.5, {'neck': -5, 'head': -25, 'body': (-0.1, BODY_Y - 0.06, 10), 'wing_front': 40}),
             (0.7, {'neck': 20, 'head': -20, 'body': (0, BODY_Y, 0), 'wing_front': 70})])
a.att('beak', [(0.2, 'beak_open'), (0.36, 'beak'), (0.5, 'beak_open'), (0.6, 'beak')])
a.cue('attack_point', 0.35)


def jolt(name, duration, depth):
    a = sk.anim(name, duration)
    sk.keyed(a, [(0, {'body': (0, BODY_Y, 0), 'neck': 20, 'wing_front': 70, 'wing_back': 55}),
                 (duration * 0.25, {'body': (0.08 * depth, BODY_Y + 0.03, -15 * depth),
                                    'neck': 20 + 30 * depth, 'wing_front': 70 + 60 * depth,
                                    'wing_back': 55 + 50 * depth}),
                 (duration, {'body': (0, BODY_Y, 0), 'neck': 20, 'wing_front': 70,
                             'wing_back': 55})])
    a.att('eye', [(0, 'eye_shut'), (duration * 0.6, 'eye')])
    return a


jolt('hit', 0.35, 1.0)
jolt('critical', 0.6, 1.6)

a = sk.anim('stun', 1.0)
sk.keyed(a, [(0, {'body': (0, BODY_Y - 0.12, 10), 'neck': -20, 'wing_front': 10, 'wing_back': 0}),
             (0.5, {'body': (0.03, BODY_Y - 0.16, 4), 'neck': -35, 'wing_front': 25,
                    'wing_back': 15}),
             (1.0, {'body': (0, BODY_Y - 0.12, 10), 'neck': -20, 'wing_front': 10,
                    'wing_back': 0})])
a.att('eye', [(0, 'eye_shut')])

a = sk.anim('dead1A', 1.2)
ground = 0.27
sk.keyed(a, [(0, {'body': (0, BODY_Y, 0), 'neck': 20, 'wing_front': 70, 'wing_back': 55,
                  'leg_front': -95, 'leg_back': -80, 'tail': -8}),
             (0.2, {'body': (0.06, BODY_Y + 0.08, -20), 'neck': 70, 'wing_front': 140,
                    'wing_back': 120}),
             (0.7, {'body': (0.12, ground + 0.06, -160), 'neck': 40, 'wing_front': 200,
                    'wing_back': 250, 'leg_front': -60, 'leg_back': -40}),
             (0.85, {'body': (0.13, ground + 0.02, -178), 'neck': 10, 'wing_front': 178,
                     'wing_back': 330, 'leg_front': -40, 'leg_back': -30, 'tail': 0}),
             (1.2, {'body': (0.13, ground, -180), 'neck': 0, 'wing_front': 180, 'wing_back': 360,
                    'leg_front': -40, 'leg_back': -30, 'tail': 0})])
a.att('eye', [(0.7, 'eye_shut')])
a.att('beak', [(0.1, 'beak_open')])

sk.write(OUT)
